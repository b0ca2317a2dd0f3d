// What FENOX's tests share, level by level: a scripted PC with a disk of its own for the
// services (FenoxMachine), FENOX's state reset for the table and the commands (FenoxState),
// whole runs of the program from a command line (Fenox) and sessions with the keys a user types
// at its prompts (Session); the console's line ends and entry lines spelled out. A test links
// only the layers whose fixtures it uses.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fenox/commands/crc.h"
#include "fenox/loop/startup.h"
#include "fenox/services/console_services.h"
#include "fenox/table/file_table.h"
#include "fenox/table/sweep_state.h"
#include "platform/pc/heap.h"
#include "platform/testing/hooks.h"
#include "platform/testing/scripted_disk.h"
#include "platform/testing/scripted_machine.h"

namespace fenox_test {

// Free space that every fixture disk reports, so that the totals line is the same everywhere.
inline constexpr uint64_t kFixtureFreeBytes = 1048576;

// What PutString writes for `text`: every '\n' as LF then CR.
inline std::string Out(std::string_view text) {
  std::string bytes;
  for (char c : text) {
    if (c == '\n')
      bytes += "\n\r";
    else
      bytes.push_back(c);
  }
  return bytes;
}

// What a line typed at ReadLine leaves on standard output: its echo, DOS's CR, then CR LF.
inline std::string TypedLine(std::string_view line) { return std::string(line) + "\r\r\n"; }

// A DOS date word and time word.
inline uint16_t DosDate(int year, int month, int day) {
  return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
}
inline uint16_t DosTime(int hour, int minute, int second = 0) {
  return static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2);
}

// A scripted PC with a temporary disk and DOS started with C: at the disk's root, for FENOX's
// services: a fresh heap, the fixture's free space and a printer flag of its own. The disk
// outlives the machine, which closes what DOS still holds open when it goes.
struct FenoxMachine {
  pc::ScriptedDisk disk;
  pc::ScriptedMachine machine;
  // The console copies its output to the printer while this is on.
  bool printerOn = false;

  explicit FenoxMachine(pc::ScriptedOptions options = {}) : machine(options) {
    pc::ResetHeap(60 * 1024);
    CopyToPrinterWhile(&printerOn);
    machine.files.LimitDiskSpace(kFixtureFreeBytes);
    StartDos();
  }
  ~FenoxMachine() { CopyToPrinterWhile(nullptr); }

  // Starts DOS afresh with the drives as `drives` maps them, in `workingDirectory`.
  void StartDos(std::string_view drives = "C=", std::string_view workingDirectory = "") {
    disk.StartDos(drives, workingDirectory);
  }
};

// The machine with FENOX's state as at program start, for the table and the commands.
struct FenoxState : FenoxMachine {
  explicit FenoxState(pc::ScriptedOptions options = {}) : FenoxMachine(options) {
    SweepStateInit();
    FileTableInit();
  }
  ~FenoxState() {
    FreeEntries();
    FileTable.count = 0;
  }
};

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

// The sample directory `dir` of the whole-run tests, as FENOX lists it by name:
//   1. BIG     .BIN 04-Jul-1990    10K      (10000 bytes)
//   2. QUARTE~1.DOC 30-Nov-1986     1K      (500 bytes, host name "Quarterly Report.doc")
//   3. README  .TXT 05-Mar-1985     3K      (3000 bytes, 14:07)
//   4. SRC     .    02-Jan-1987  <Dir>      (holding MAIN.C, 100 bytes)
//   5. ZERO    .DAT 29-Feb-1984     1K      (1 byte)
// and a hidden ".profile" that FENOX never shows: 5 files, 13501 bytes, 15K.
inline void MakeSampleDirectory(const pc::ScriptedDisk& disk, const std::string& dir) {
  disk.MakeFile(dir + "/big.bin", std::string(10000, 'b'));
  disk.SetTime(dir + "/big.bin", 1990, 7, 4, 23, 59, 58);
  disk.MakeFile(dir + "/Quarterly Report.doc", std::string(500, 'q'));
  disk.SetTime(dir + "/Quarterly Report.doc", 1986, 11, 30, 9, 15, 0);
  disk.MakeFile(dir + "/readme.txt", std::string(3000, 'r'));
  disk.SetTime(dir + "/readme.txt", 1985, 3, 5, 14, 7, 0);
  disk.MakeFile(dir + "/zero.dat", "z");
  disk.SetTime(dir + "/zero.dat", 1984, 2, 29, 0, 0, 0);
  disk.MakeFile(dir + "/.profile", "hidden");
  disk.MakeFile(dir + "/src/main.c", std::string(100, 'm'));
  disk.SetTime(dir + "/src/main.c", 1988, 8, 8, 8, 8, 8);
  disk.SetTime(dir + "/src", 1987, 1, 2, 3, 4, 0);
}

// The entry lines of the sample directory on drive C:, by their place in name order.
inline const char* const kSampleEntries[] = {
    "C:BIG     .BIN 04-Jul-1990    10K :", "C:QUARTE~1.DOC 30-Nov-1986     1K :",
    "C:README  .TXT 05-Mar-1985     3K :", "C:SRC     .    02-Jan-1987  <Dir> :",
    "C:ZERO    .DAT 29-Feb-1984     1K :",
};

// An entry line with its index as the table shows it.
inline std::string EntryLine(int index, std::string_view rest) {
  std::string number = std::to_string(index + 1);
  return std::string(3 - number.size(), ' ') + number + ". " + std::string(rest);
}

// What the start-up learns before its first scan: the drive letters and the viewed directory.
inline void StartView() {
  LearnDriveLetters();
  LearnViewedDirectory();
}

// The totals as the tagged entries of the table add up.
inline void ExpectTotalsOfTaggedEntries(const char* step) {
  int64_t bytes = 0, kilobytes = 0;
  for (int i = 0; i < FileTable.count; ++i) {
    if (FileTable.entries[i]->mark != kTagged) continue;
    bytes += FileTable.entries[i]->size;
    kilobytes += FileTable.entries[i]->sizeK;
  }
  EXPECT_EQ(SweepState.taggedBytes, bytes) << step;
  EXPECT_EQ(SweepState.taggedK, kilobytes) << step;
}

// The totals line of the tagged set after `label`.
inline std::string Totals(std::string_view label, std::string_view kilobytes, std::string_view bytes) {
  return Out(std::string(label) + std::string(kilobytes) + "K (" + std::string(bytes) + " bytes) total\n");
}

// Puts a hand-made entry at the end of the table.
inline DirEntry& AddTestEntry(std::string_view name12, int32_t size, uint16_t date = 0x0A65,
                              uint16_t time = 0, uint8_t attr = 0x20, char mark = ' ') {
  auto* entry = static_cast<DirEntry*>(pc::HeapAllocate(sizeof(DirEntry)));
  SetEntryName(*entry, std::string(name12));
  entry->size = size;
  entry->sizeK = (size + 1023) / 1024;
  entry->date = date;
  entry->time = time;
  entry->attr = attr;
  entry->mark = mark;
  FileTable.entries[FileTable.count++] = entry;
  return *entry;
}

// The checksum of `bytes` from `crc` on.
inline uint16_t CrcOf(const std::string& bytes, uint16_t crc = 0) {
  return UpdateCrc(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), crc);
}

// Bytes that reach every bit of the checksum, so that a wrong step shows.
inline std::string ChecksumBytes(std::size_t count) {
  std::string bytes(count, '\0');
  uint32_t state = 12345;
  for (char& c : bytes) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 16);
  }
  return bytes;
}

// Every fixture file carries this date (at 14:06), so that entry lines read the same each run.
inline constexpr std::string_view kFixtureDate = "05-Mar-1985";

// The bracket prompt after an entry line, with the cursor between the brackets.
inline const std::string kBracket = "[ ]\b\b";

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
inline std::string Prompt(const std::string& entryLine) { return entryLine + kBracket; }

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
