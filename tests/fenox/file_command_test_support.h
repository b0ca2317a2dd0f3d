// What the tests of FENOX's file commands share: whole sessions of the program over a fixture
// disk with the keys a user types at its prompts, and the lines it prints for them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/heap.h"
#include "platform/testing/hooks.h"
#include "tests/fenox/fenox_test_support.h"

namespace fenox_test {

// Every fixture file carries this date and time, so that entry lines read the same each run.
inline constexpr std::string_view kFixtureDate = "05-Mar-1985";
inline constexpr std::string_view kFixtureTime = "14:06";

// The bracket prompt after an entry line, with the cursor between the brackets.
inline constexpr std::string_view kBracket = "[ ]\b\b";

// The line of an entry: number, drive, Name12, date, kilobytes or <Dir>, mark and ':'.
inline std::string EntryLine(int number, std::string_view drive, std::string_view name12, int sizeK, char mark = ' ',
                             std::string_view date = kFixtureDate) {
  char line[80];
  std::snprintf(line, sizeof line, "%3d. %.*s%.*s %.*s %5dK%c:", number, static_cast<int>(drive.size()), drive.data(),
                static_cast<int>(name12.size()), name12.data(), static_cast<int>(date.size()), date.data(), sizeK,
                mark);
  return line;
}

inline std::string DirectoryLine(int number, std::string_view drive, std::string_view name12, char mark = ' ',
                                 std::string_view date = kFixtureDate) {
  std::size_t sizeField = 5 + drive.size() + name12.size() + 1 + date.size() + 1;
  return EntryLine(number, drive, name12, 0, mark, date).replace(sizeField, 6, " <Dir>");
}

// The entry line followed by the bracket prompt.
inline std::string Prompt(const std::string& entryLine) { return entryLine + std::string(kBracket); }

// A FENOX session: the disk, its files, and the run from the command line to X.
struct Session : Fenox {
  Session() = default;
  explicit Session(pc::ScriptedOptions options) : Fenox(options) {}

  // A file with the fixture date, 05-Mar-1985 14:06.
  void File(std::string_view relative, std::string_view contents = {}) const {
    disk.MakeFile(relative, contents);
    disk.SetTime(relative, 1985, 3, 5, 14, 6, 0);
  }
  void Directory(std::string_view relative) const {
    disk.MakeDirectory(relative);
    disk.SetTime(relative, 1985, 3, 5, 14, 6, 0);
  }

  // Starts FENOX in `directory` with `arguments`; `keys` are typed whenever FENOX asks (they
  // must end the run, normally with x). What FENOX printed after its banner.
  std::string Run(std::string_view keys, std::vector<std::string> arguments = {"-?"},
                  std::string_view directory = "", std::string_view drives = "C=") {
    StartDos(drives, directory);
    machine.TypeWhenAsked(keys);
    EXPECT_EQ(Fenox::Run(std::move(arguments)), 0);
    EXPECT_EQ(pc::HeapInUse(), 0u) << "memory left taken at the end";
    EXPECT_EQ(FilesLeftOpen(), 0) << "host files left open at the end";
    return AfterBanner(machine.stdoutBytes);
  }

  // Just before the `occurrence`-th host call of `call`, `key` is pressed (KeyWaiting sees it
  // while FENOX works), and `later` is queued behind it to be typed when FENOX asks. The keys
  // given to Run must then end where the key comes.
  void PressDuring(pc::HostCall call, int occurrence, std::string key, std::string later) {
    machine.files.BeforeCall(
        call,
        [this, key, later] {
          machine.TypeAhead(key);
          machine.TypeWhenAsked(later);
        },
        occurrence);
  }

  // Overwrites the hidden new file of a copy under way in a directory, as another program could
  // between the copy and its verification.
  void ChangeNewFileIn(std::string_view directory, std::string_view contents) const {
    for (const std::string& name : disk.Names(directory))
      if (name.front() == '.') disk.MakeFile(std::string(directory) + "/" + name, contents);
  }

  // Host files opened or created and never closed; `refusedOpens` opens and creates that a
  // test made fail opened nothing.
  int FilesLeftOpen() const {
    return machine.files.Calls(pc::HostCall::kOpen) + machine.files.Calls(pc::HostCall::kCreate) -
           machine.files.Calls(pc::HostCall::kClose) - refusedOpens;
  }
  int refusedOpens = 0;

  // The output after the first banner's path line and its empty line.
  static std::string AfterBanner(const std::string& out) {
    std::size_t path = out.find("\t\tPath = '");
    if (path == std::string::npos) return out;
    std::string end = Out("'\n\n");
    std::size_t after = out.find(end, path);
    return after == std::string::npos ? out : out.substr(after + end.size());
  }
};

// The closing lines of a session: the entry shown again, X and its answer.
inline std::string ExitAt(const std::string& entryLine) { return Prompt(entryLine) + Out("X] eXit\n"); }

}  // namespace fenox_test
