// What the tests of FENOX's table and commands share: the machine with FENOX's state reset
// (FenoxState), the sample directory, hand-made entries, entry lines and tag totals.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fenox/table/file_table.h"
#include "fenox/table/sweep_state.h"
#include "platform/pc/heap.h"
#include "tests/fenox/fenox_machine.h"

namespace fenox_test {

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

}  // namespace fenox_test
