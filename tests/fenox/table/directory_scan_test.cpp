// The scan of a directory into the file table, its fallback and its limits.
#include <gtest/gtest.h>

#include <set>
#include <ostream>
#include <string>

#include "fenox/services/disk_services.h"
#include "fenox/table/directory_scan.h"
#include "tests/fenox/fenox_test_support.h"

namespace {

using namespace fenox_test;

std::set<std::string> TableNames() {
  std::set<std::string> names;
  for (int i = 0; i < FileTable.count; ++i) names.insert(FileTable.entries[i]->name);
  return names;
}

const DirEntry* EntryNamed(const std::string& name) {
  for (int i = 0; i < FileTable.count; ++i)
    if (name == FileTable.entries[i]->name) return FileTable.entries[i];
  return nullptr;
}

const std::string kFallbackMessages(const std::string& path) {
  return Out("Path '" + path + "' does not exist or empty.\nUsing default directory on specified drive.\n");
}

// FENOX started in C:\WORK, which holds the sample directory.
struct ScanFenox : FenoxState {
  ScanFenox() {
    MakeSampleDirectory(disk, "work");
    disk.MakeDirectory("empty");
    StartDos("C=", "work");
    StartView();
  }
};

TEST(ScanDirectoryTest, FillsTheTableWithFilesAndDirectoriesButNoHiddenOnes) {
  ScanFenox fenox;
  std::string spec = "*.*";
  ASSERT_TRUE(ScanDirectory(spec));
  EXPECT_EQ(TableNames(), (std::set<std::string>{"BIG     .BIN", "QUARTE~1.DOC", "README  .TXT", "SRC     .   ",
                                                 "ZERO    .DAT"}));
  const DirEntry* readme = EntryNamed("README  .TXT");
  ASSERT_NE(readme, nullptr);
  EXPECT_EQ(readme->size, 3000);
  EXPECT_EQ(readme->sizeK, 3);
  EXPECT_EQ(readme->date, DosDate(1985, 3, 5));
  EXPECT_EQ(readme->time, DosTime(14, 7));
  EXPECT_EQ(readme->mark, ' ');
  const DirEntry* src = EntryNamed("SRC     .   ");
  ASSERT_NE(src, nullptr);
  EXPECT_TRUE(IsDirectory(*src));
  EXPECT_EQ(src->size, 0);
  EXPECT_EQ(SweepState.viewedDrive, "C:");
  EXPECT_EQ(SweepState.viewedPath, "C:\\WORK\\");
  EXPECT_EQ(SweepState.freeBytes, static_cast<int32_t>(kFixtureFreeBytes));
  EXPECT_EQ(fenox.machine.stdoutBytes, "");
}

TEST(ScanDirectoryTest, ShowsADirectoryNamedAlone) {
  ScanFenox fenox;
  std::string spec = "src";
  ASSERT_TRUE(ScanDirectory(spec));
  EXPECT_EQ(spec, "src\\*.*");
  EXPECT_EQ(SweepState.viewedPath, "C:\\WORK\\SRC\\");
  EXPECT_EQ(TableNames(), std::set<std::string>{"MAIN    .C  "});
}

TEST(ScanDirectoryTest, KeepsOnlyTheEntriesThatMatchTheName) {
  ScanFenox fenox;
  std::string spec = "*.TXT";
  ASSERT_TRUE(ScanDirectory(spec));
  EXPECT_EQ(TableNames(), std::set<std::string>{"README  .TXT"});
}

TEST(ScanDirectoryTest, ResolvesASpecWithoutDirectoryToTheViewedDirectoryNotDosCurrentOne) {
  ScanFenox fenox;
  ASSERT_EQ(SetDirectory("C:\\WORK\\SRC"), 0);
  std::string spec = "*.*";
  ASSERT_TRUE(ScanDirectory(spec));
  EXPECT_EQ(SweepState.viewedPath, "C:\\WORK\\");
  EXPECT_EQ(FileTable.count, 5);
}

TEST(ScanDirectoryTest, TakesADriveWithoutDirectoryAsItsCurrentDirectory) {
  ScanFenox fenox;
  fenox.disk.MakeFile("floppy/sub/disk.txt", "d");
  fenox.StartDos("C=;D=floppy", "work");
  StartView();
  ASSERT_EQ(SetDirectory("D:\\SUB"), 0);
  std::string spec = "D:DISK.TXT";
  ASSERT_TRUE(ScanDirectory(spec));
  EXPECT_EQ(SweepState.viewedDrive, "D:");
  EXPECT_EQ(SweepState.viewedPath, "D:\\SUB\\");
  EXPECT_EQ(TableNames(), std::set<std::string>{"DISK    .TXT"});
}

TEST(ScanDirectoryTest, LooksInADirectoryRelativeToTheDrivesCurrentOne) {
  ScanFenox fenox;
  std::string spec = "C:SRC\\*.*";
  ASSERT_TRUE(ScanDirectory(spec));
  EXPECT_EQ(SweepState.viewedPath, "C:\\WORK\\SRC\\");
}

TEST(ScanDirectoryTest, CutsALongDirectoryNameToEightCharacters) {
  ScanFenox fenox;
  fenox.disk.MakeFile("verylong/in.txt", "x");
  std::string spec = "C:\\VERYLONGNAME\\*.*";
  ASSERT_TRUE(ScanDirectory(spec));
  EXPECT_EQ(SweepState.viewedPath, "C:\\VERYLONG\\");
  EXPECT_EQ(TableNames(), std::set<std::string>{"IN      .TXT"});
}

TEST(ScanDirectoryTest, FallsBackToTheCurrentDirectoryForAnEmptyDirectoryNamedExplicitly) {
  ScanFenox fenox;
  std::string spec = "C:\\EMPTY\\*.*";
  ASSERT_TRUE(ScanDirectory(spec));
  EXPECT_EQ(fenox.machine.stdoutBytes, kFallbackMessages("C:\\EMPTY\\"));
  EXPECT_EQ(spec, "C:\\WORK\\????????.???");
  EXPECT_EQ(SweepState.viewedPath, "C:\\WORK\\");
  EXPECT_EQ(FileTable.count, 5);
}

TEST(ScanDirectoryTest, ReportsADirectoryThatIsNotThereLikeAnEmptyOne) {
  ScanFenox fenox;
  std::string spec = "nothere\\*.TXT";
  ASSERT_TRUE(ScanDirectory(spec));
  EXPECT_EQ(fenox.machine.stdoutBytes, kFallbackMessages("C:\\WORK\\NOTHERE\\"));
  EXPECT_EQ(spec, "C:\\WORK\\????????.TXT");
  EXPECT_EQ(TableNames(), std::set<std::string>{"README  .TXT"});
}

TEST(ScanDirectoryTest, ShowsAnEmptyCurrentDirectoryWithoutAMessage) {
  ScanFenox fenox;
  ASSERT_EQ(SetDirectory("C:\\EMPTY"), 0);
  LearnViewedDirectory();
  std::string spec = "*.*";
  ASSERT_TRUE(ScanDirectory(spec));
  EXPECT_EQ(FileTable.count, 0);
  EXPECT_EQ(fenox.machine.stdoutBytes, "");
}

TEST(ScanDirectoryTest, FallsBackOnlyOnce) {
  ScanFenox fenox;
  std::string spec = "C:\\EMPTY\\*.XYZ";
  ASSERT_TRUE(ScanDirectory(spec));
  EXPECT_EQ(fenox.machine.stdoutBytes, kFallbackMessages("C:\\EMPTY\\"));
  EXPECT_EQ(FileTable.count, 0);
  EXPECT_EQ(SweepState.viewedPath, "C:\\WORK\\");
}

TEST(ScanDirectoryTest, FallsBackOnceForADriveWithoutADisk) {
  ScanFenox fenox;
  std::string spec = "b:*.*";
  ASSERT_TRUE(ScanDirectory(spec));
  EXPECT_EQ(fenox.machine.stdoutBytes, kFallbackMessages("B:\\"));
  EXPECT_EQ(FileTable.count, 0);
  EXPECT_EQ(SweepState.viewedPath, "B:\\");
}

struct RefusedCase {
  const char* what;
  const char* spec;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.what; }

class ScanRefusalTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ScanRefusalTest, RefusesTheSpecWithoutAMessage) {
  ScanFenox fenox;
  std::string spec = GetParam().spec;
  EXPECT_FALSE(ScanDirectory(spec)) << GetParam().what;
  EXPECT_EQ(fenox.machine.stdoutBytes, "") << GetParam().what;
  EXPECT_EQ(SweepState.viewedPath, "C:\\WORK\\") << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Specs, ScanRefusalTest,
    ::testing::Values(RefusedCase{"a drive beyond P", "q:*.*"},
                      RefusedCase{"a drive DOS does not report", "h:*.*"},
                      RefusedCase{"a control character in the name", "a\x01.*"},
                      RefusedCase{"a directory part beyond 67 characters",
                                  "\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\HH\\*.*"},
                      RefusedCase{"a relative directory that makes the viewed path too long",
                                  "AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\*.*"}));

TEST(ScanDirectoryTest, ListsExactlyTheTableCapacityWithoutAMessage) {
  FenoxState fenox;
  for (int i = 0; i < MaxFiles; ++i) fenox.disk.MakeFile("many/f" + std::to_string(i) + ".dat");
  fenox.StartDos("C=", "many");
  StartView();
  std::string spec = "*.*";
  ASSERT_TRUE(ScanDirectory(spec));
  EXPECT_EQ(FileTable.count, MaxFiles);
  EXPECT_EQ(fenox.machine.stdoutBytes, "");
}

TEST(ScanDirectoryTest, StopsAtTheTableCapacityWithAMessage) {
  FenoxState fenox;
  for (int i = 0; i <= MaxFiles; ++i) fenox.disk.MakeFile("many/f" + std::to_string(i) + ".dat");
  fenox.StartDos("C=", "many");
  StartView();
  std::string spec = "*.*";
  ASSERT_TRUE(ScanDirectory(spec));
  EXPECT_EQ(FileTable.count, MaxFiles);
  EXPECT_EQ(fenox.machine.stdoutBytes, Out("Too many files.  Terminating search.\n"));
}

TEST(ScanDirectoryTest, EndsTheScanLikeAFullTableWhenMemoryRunsOut) {
  FenoxState fenox;
  for (int i = 0; i < 20; ++i) fenox.disk.MakeFile("many/f" + std::to_string(i) + ".dat", "x");
  fenox.StartDos("C=", "many");
  StartView();
  pc::ResetHeap(10 * sizeof(DirEntry));
  std::string spec = "*.*";
  ASSERT_TRUE(ScanDirectory(spec));
  EXPECT_EQ(fenox.machine.stdoutBytes, Out("Too many files.  Terminating search.\n"));
  ASSERT_GT(FileTable.count, 0);
  EXPECT_LT(FileTable.count, 20);
  for (int i = 0; i < FileTable.count; ++i) {
    EXPECT_EQ(std::string(FileTable.entries[i]->name).substr(8), ".DAT");
    EXPECT_EQ(FileTable.entries[i]->size, 1);
  }
}

}  // namespace
