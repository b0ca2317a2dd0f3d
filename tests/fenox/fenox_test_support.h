// What FENOX's tests share, level by level: a scripted PC with a disk of its own for the
// services (fenox_machine.h), FENOX's state reset for the table and the commands
// (fenox_state.h), checksums for the commands (fenox_checksums.h), and here whole runs of the
// program from a command line (Fenox) and sessions with the keys a user types at its prompts
// (Session). A test includes, and links, only the levels it uses.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "fenox/loop/startup.h"
#include "platform/testing/hooks.h"
#include "tests/fenox/fenox_checksums.h"
#include "tests/fenox/fenox_state.h"

namespace fenox_test {

// The whole program over the machine.
struct Fenox : FenoxState {
  explicit Fenox(pc::ScriptedOptions options = {}) : FenoxState(options) {}

  // Runs FENOX with `arguments` until it ends; its exit code. `endMessage` is the line it
  // ended with on standard error, if any.
  int Run(std::vector<std::string> arguments) {
    std::vector<const char*> argv{"FENOX"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    try {
      FenoxMain(static_cast<int>(argv.size()), argv.data());
    } catch (const pc::ProgramEnded& ended) {
      endMessage = ended.message;
      return ended.code;
    }
    return -1;
  }
  std::string endMessage;
};

// A FENOX session: the disk, its files, and the run from the command line to X.
struct Session : Fenox {
  explicit Session(pc::ScriptedOptions options = {}) : Fenox(options) {}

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

  // Overwrites the new file of a copy under way in a directory, as a fault of the disk could
  // between the copy and its verification (no other program can reach it).
  void ChangeNewFileIn(std::string_view directory, std::string_view contents) const {
    for (int file : machine.files.NewFilesIn(disk.HostPath(directory))) {
      std::FILE* again = std::fopen(("/proc/self/fd/" + std::to_string(file)).c_str(), "wb");
      ASSERT_NE(again, nullptr);
      std::fwrite(contents.data(), 1, contents.size(), again);
      std::fclose(again);
    }
  }

  // Host files and directories opened or created and never closed, beside the drive roots
  // that DOS holds for the run.
  int FilesLeftOpen() const { return machine.files.OpenDescriptors() - dos::HeldDriveRoots(); }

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
