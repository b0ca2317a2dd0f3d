// The scan of a directory into the file table, its fallback and its limits.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "fenox/services/disk_services.h"
#include "fenox/table/directory_scan.h"
#include "tests/fenox/fenox_state.h"

namespace {

using namespace fenox_test;

// A set makes the comparison independent of the order in which the scan finds entries. It also
// hides duplicates, so tests that care about the number check FileTable.count as well.
std::set<std::string> TableNames() {
  std::set<std::string> names;
  for (int i = 0; i < FileTable.count; ++i) names.insert(FileTable.entries[i]->name);
  return names;
}

// Expects the blank-filled 12-character name, such as "SRC     .   ". The result points at the
// table's own entry, not at a copy, and is null when no name matches.
const DirEntry* EntryNamed(const std::string& name) {
  for (int i = 0; i < FileTable.count; ++i)
    if (name == FileTable.entries[i]->name) return FileTable.entries[i];
  return nullptr;
}

// The path is expected in capitals and with its closing backslash, as the scan resolved it and not
// as it was typed.
const std::string kFallbackMessages(const std::string& path) {
  return Out("Path '" + path + "' does not exist or empty.\nUsing default directory on specified drive.\n");
}

// FENOX started in C:\WORK, which holds the sample directory.
struct ScanFenox : FenoxState {
  ScanFenox() {
    // The directories are made before DOS starts, because StartDos is told to begin in "work".
    // "empty" lies beside it, at C:\EMPTY, and not inside it.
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
  // The whole set is compared, so a hidden entry that slipped into the table would fail the test
  // just as a missing file would.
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

// Where a spec leads: the viewed drive and directory, the entries and the spec as completed.
struct ViewedCase {
  // A null dosCurrent leaves DOS's current directory as StartView found it, and a null completed
  // means that the spec is not compared after the scan.
  const char* what;
  const char* spec;
  const char* dosCurrent;  // DOS's current directory of a drive, set before the scan
  const char* completed;   // the spec after the scan, when it is completed
  const char* viewedDrive;
  const char* viewedPath;
  std::set<std::string> names;
};

void PrintTo(const ViewedCase& c, std::ostream* out) { *out << c.what; }

class ViewedDirectoryTest : public ::testing::TestWithParam<ViewedCase> {};

TEST_P(ViewedDirectoryTest, ScansTheDirectoryTheSpecLeadsTo) {
  const ViewedCase& c = GetParam();
  ScanFenox fenox;
  fenox.disk.MakeFile("floppy/sub/disk.txt", "d");
  fenox.disk.MakeFile("verylong/in.txt", "x");
  // DOS is started again because the fixture set up drive C alone; this time D: is mapped to the
  // "floppy" directory as well. StartView follows, so that the viewed directory belongs to the new
  // start.
  fenox.StartDos("C=;D=floppy", "work");
  StartView();
  // This comes after StartView on purpose: DOS's current directory moves while the viewed one
  // stays, which is how a case can tell which of the two a spec was resolved against.
  if (c.dosCurrent) {
    ASSERT_EQ(SetDirectory(c.dosCurrent), 0);
  }
  // ScanDirectory may rewrite the spec it is given, so it gets a string of its own: "src" comes
  // back as "src\*.*".
  std::string spec = c.spec;
  ASSERT_TRUE(ScanDirectory(spec));
  if (c.completed) {
    EXPECT_EQ(spec, c.completed);
  }
  EXPECT_EQ(SweepState.viewedDrive, c.viewedDrive);
  EXPECT_EQ(SweepState.viewedPath, c.viewedPath);
  EXPECT_EQ(TableNames(), c.names);
  EXPECT_EQ(fenox.machine.stdoutBytes, "");
}

const std::set<std::string> kWorkNames{"BIG     .BIN", "QUARTE~1.DOC", "README  .TXT", "SRC     .   ", "ZERO    .DAT"};

// A spec with neither drive nor directory uses the viewed directory: "*.*" lists C:\WORK although
// DOS stands in C:\WORK\SRC. A spec that names another drive uses that drive's current directory,
// so D:DISK.TXT is found in D:\SUB. Components are cut to eight characters before the lookup,
// which is why VERYLONGNAME reaches the directory "verylong".
INSTANTIATE_TEST_SUITE_P(
    Specs, ViewedDirectoryTest,
    ::testing::Values(
        ViewedCase{"a directory named alone", "src", nullptr, "src\\*.*", "C:", "C:\\WORK\\SRC\\", {"MAIN    .C  "}},
        ViewedCase{"only the entries that match the name", "*.TXT", nullptr, nullptr, "C:", "C:\\WORK\\",
                   {"README  .TXT"}},
        ViewedCase{"no directory is the viewed directory, not DOS's current one", "*.*", "C:\\WORK\\SRC", nullptr,
                   "C:", "C:\\WORK\\", kWorkNames},
        ViewedCase{"a drive without a directory is its current directory", "D:DISK.TXT", "D:\\SUB", nullptr, "D:",
                   "D:\\SUB\\", {"DISK    .TXT"}},
        ViewedCase{"a directory relative to the drive's current one", "C:SRC\\*.*", nullptr, nullptr, "C:",
                   "C:\\WORK\\SRC\\", {"MAIN    .C  "}},
        ViewedCase{"a long directory name cut to eight characters", "C:\\VERYLONGNAME\\*.*", nullptr, nullptr, "C:",
                   "C:\\VERYLONG\\", {"IN      .TXT"}}));

TEST(ScanDirectoryTest, FallsBackToTheCurrentDirectoryForAnEmptyDirectoryNamedExplicitly) {
  ScanFenox fenox;
  std::string spec = "C:\\EMPTY\\*.*";
  ASSERT_TRUE(ScanDirectory(spec));
  EXPECT_EQ(fenox.machine.stdoutBytes, kFallbackMessages("C:\\EMPTY\\"));
  // The fallback replaces the spec by the current directory and the expanded 8.3 pattern, so the
  // caller sees what was really scanned.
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
  // Changing DOS's directory does not move the view; without this call the scan would still list
  // C:\WORK. Afterwards the empty directory is the current one, so there is nothing else to fall
  // back to and no message.
  LearnViewedDirectory();
  std::string spec = "*.*";
  ASSERT_TRUE(ScanDirectory(spec));
  EXPECT_EQ(FileTable.count, 0);
  EXPECT_EQ(fenox.machine.stdoutBytes, "");
}

TEST(ScanDirectoryTest, FallsBackOnlyOnce) {
  ScanFenox fenox;
  // No entry in C:\WORK matches *.XYZ either, so the second scan is empty too. It must end there,
  // with one pair of messages and a table of zero entries, instead of falling back again.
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

// A refused spec differs from one that finds nothing: the result is false, nothing is printed, and
// the viewed path stays where it was.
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
  // A table filled to the last entry is no error; the message is due only when a further file
  // turns up.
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
  // The "<=" makes one file more than the table can hold.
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
  // The heap is cut to the bytes of ten entries, so twenty files cannot all get one. The test asks
  // only for a count between 1 and 19, since the exact number depends on what else the heap has to
  // hold.
  pc::ResetHeap(10 * sizeof(DirEntry));
  std::string spec = "*.*";
  ASSERT_TRUE(ScanDirectory(spec));
  EXPECT_EQ(fenox.machine.stdoutBytes, Out("Too many files.  Terminating search.\n"));
  ASSERT_GT(FileTable.count, 0);
  EXPECT_LT(FileTable.count, 20);
  // The entries stored before memory ran out must be complete: the extension begins at offset 8 of
  // the 12-character name, and each file has a size of 1.
  for (int i = 0; i < FileTable.count; ++i) {
    EXPECT_EQ(std::string(FileTable.entries[i]->name).substr(8), ".DAT");
    EXPECT_EQ(FileTable.entries[i]->size, 1);
  }
}

}  // namespace
