// The directory, disk and start-up calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "fenox/services/disk_services.h"
#include "tests/fenox/fenox_machine.h"

namespace {

using fenox_test::FenoxMachine;

// Both calls fill the one global findData, so the name is copied before FindNext overwrites it.
// Any answer other than 0 ends the loop, an error as well as the normal end.
std::set<std::string> FoundNames(const std::string& pattern) {
  std::set<std::string> names;
  for (uint16_t answer = FindFirst(pattern); answer == 0; answer = FindNext()) names.insert(findData.Name());
  return names;
}

// A read-only file is still listed, while a name with a leading dot counts as hidden and a pipe is
// left out. Names come back in capitals whatever their case on the host.
TEST(FindFirstTest, FindsFilesAndDirectoriesButNoHiddenOrSystemEntries) {
  FenoxMachine fenox;
  fenox.disk.MakeFile("plain.txt", "x");
  fenox.disk.MakeReadOnlyFile("locked.txt", "x");
  fenox.disk.MakeDirectory("sub");
  fenox.disk.MakeFile(".hidden", "x");
  fenox.disk.MakeFifo("pipe");
  fenox.StartDos();
  EXPECT_EQ(FoundNames("C:\\*.*"), (std::set<std::string>{"PLAIN.TXT", "LOCKED.TXT", "SUB"}));
}

// A name without wildcards matches one entry, so the next search answers 18, no more files.
TEST(FindFirstTest, FillsTheFindDataBlock) {
  FenoxMachine fenox;
  fenox.disk.MakeFile("five.txt", "12345");
  fenox.disk.SetTime("five.txt", 1985, 3, 5, 14, 8, 0);
  fenox.StartDos();
  ASSERT_EQ(FindFirst("C:\\FIVE.TXT"), 0);
  EXPECT_EQ(findData.Size(), 5u);
  EXPECT_EQ(findData.Date(), fenox_test::DosDate(1985, 3, 5));
  EXPECT_EQ(findData.Time(), fenox_test::DosTime(14, 8));
  EXPECT_EQ(FindNext(), 18);
}

// An existing directory with no entries gives 18, a missing one gives 3, path not found; callers
// can tell them apart.
TEST(FindFirstTest, AnswersWithTheDosErrorCode) {
  FenoxMachine fenox;
  fenox.disk.MakeDirectory("empty");
  fenox.StartDos();
  EXPECT_EQ(FindFirst("C:\\EMPTY\\*.*"), 18);
  EXPECT_EQ(FindFirst("C:\\NOWHERE\\*.*"), 3);
}

// Drives count from 1 here, so 3 is C and 4 is D. Only a root keeps its backslash, so a caller
// must not add one blindly.
TEST(GetCurrentDirTest, GivesTheDriveAndDirectoryWithoutATrailingBackslash) {
  FenoxMachine fenox;
  fenox.disk.MakeDirectory("work/deep");
  fenox.disk.MakeDirectory("other");
  fenox.StartDos("C=;D=other", "work/deep");
  std::string buffer;
  GetCurrentDir(3, buffer);
  EXPECT_EQ(buffer, "C:\\WORK\\DEEP");
  GetCurrentDir(4, buffer);
  EXPECT_EQ(buffer, "D:\\");
}

// The directory may be given relative to the current one, as SUB is.
TEST(SetDirectoryTest, ChangesTheCurrentDirectoryOrAnswersPathNotFound) {
  FenoxMachine fenox;
  fenox.disk.MakeDirectory("sub");
  fenox.StartDos();
  EXPECT_EQ(SetDirectory("C:\\NONE"), 3);
  EXPECT_EQ(SetDirectory("SUB"), 0);
  std::string buffer;
  GetCurrentDir(3, buffer);
  EXPECT_EQ(buffer, "C:\\SUB");
}

// The result is signed, so -1 must be tested for before it is used as a size.
TEST(DiskFreeTest, GivesTheFreeBytesOrMinusOneForAnInvalidDrive) {
  FenoxMachine fenox;
  fenox.StartDos();
  EXPECT_EQ(DiskFree(2), static_cast<int32_t>(fenox_test::kFixtureFreeBytes));
  EXPECT_EQ(DiskFree(1), -1);
}

// SelectDrive answers 7 although three drives are given: G is the seventh letter, and the gaps
// count too.
TEST(StartUpCallsTest, ReportTheVersionTheDefaultDriveAndTheDriveCount) {
  FenoxMachine fenox;
  fenox.disk.MakeDirectory("b");
  fenox.StartDos("B=b;C=;G=");
  EXPECT_GE(DosMajorVersion(), 2);
  EXPECT_EQ(DefaultDrive(), 2);
  EXPECT_EQ(SelectDrive(DefaultDrive()), 7);
}

}  // namespace
