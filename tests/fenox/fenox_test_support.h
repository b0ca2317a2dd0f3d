// What FENOX's tests share: a scripted PC with a disk of its own, FENOX's state reset, the
// console's line ends spelled out, and whole runs of the program from a command line.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fenox/loop/startup.h"
#include "fenox/table/file_table.h"
#include "fenox/table/sweep_state.h"
#include "platform/pc/heap.h"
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
inline std::string Typed(std::string_view line) { return std::string(line) + "\r\r\n"; }

// A DOS date word and time word.
inline uint16_t DosDate(int year, int month, int day) {
  return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
}
inline uint16_t DosTime(int hour, int minute, int second = 0) {
  return static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2);
}

// A scripted PC with a temporary disk and DOS started with C: at the disk's root, and FENOX's
// state as at program start. The disk outlives the machine, which closes what DOS still holds
// open when it goes.
struct Fenox {
  pc::ScriptedDisk disk;
  pc::ScriptedMachine machine;

  explicit Fenox(pc::ScriptedOptions options = {}) : machine(options) {
    pc::ResetHeap(60 * 1024);
    SweepStateInit();
    FileTableInit();
    machine.files.LimitDiskSpace(kFixtureFreeBytes);
    StartDos();
  }
  ~Fenox() {
    FreeEntries();
    FileTable.count = 0;
  }

  // Starts DOS afresh with the drives as `drives` maps them, in `workingDirectory`.
  void StartDos(std::string_view drives = "C=", std::string_view workingDirectory = "") {
    disk.StartDos(drives, workingDirectory);
  }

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

}  // namespace fenox_test
