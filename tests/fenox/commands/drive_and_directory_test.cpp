// F, Z, L and J: the drive and directory each one takes from what is typed, when Z asks for a new
// table, what L puts in the table and the spec, and where J lands in each order.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fenox/commands/drive_commands.h"
#include "fenox/services/disk_services.h"
#include "fenox/table/sort.h"
#include "tests/fenox/commands/viewed_directory.h"

namespace {

using namespace fenox_test;

using Names = std::vector<std::string>;

// Viewing C:\WORK\ (A.TXT, B.DOC, C.TXT, the directory SUB), with B: over the directory floppy
// (M.DOC, Z.TXT, the directory SUB with S.TXT), whose current directory is B:\SUB. DOS reports
// the drives A to E; A, D and E have no disk. Every drive has 1536 bytes free.
struct TwoDrives : ViewedDirectory {
  TwoDrives()
      : ViewedDirectory({{"a.txt", "a"}, {"b.doc", "b"}, {"c.txt", "c"}, {"sub/", ""}}, "C=;B=floppy",
                        {{"floppy/m.doc", "m"}, {"floppy/z.txt", "zz"}, {"floppy/sub/s.txt", "s"}}) {
    // A bare "b" and "b:\" have to give different answers, so the floppy's current directory is
    // moved off its root. B:\SUB holds S.TXT alone, while the root holds M.DOC, Z.TXT and SUB.
    SetDirectory("B:\\SUB");
    // 1536 bytes are one and a half K, so the expected "2K" below also shows that the K count is
    // not cut down to 1.
    machine.files.ReportDiskSize(1536, 1 << 20);
  }
};

// GetCurrentDir takes a drive number that starts at 1 for A, so 'C' gives 3. The letter must be a
// capital. The result of the call is not looked at: a caller sees only what was put in the string.
std::string CurrentDirectory(char drive) {
  std::string directory;
  GetCurrentDir(drive - 'A' + 1, directory);
  return directory;
}

struct FreeCase {
  std::string typed;
  std::string printed;  // after the typed line
};

// googletest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its
// type. PrintToString puts quotes around the typed text, which keeps the empty answer visible in
// the test's output.
void PrintTo(const FreeCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.typed); }

class FreeSpaceTest : public ::testing::TestWithParam<FreeCase> {};

TEST_P(FreeSpaceTest, ReportsTheFreeSpaceOfTheDriveTyped) {
  const FreeCase& c = GetParam();
  TwoDrives fenox;
  // The answer is queued before the command runs, because FreeSpace reads it during the call. The
  // carriage return ends the line; for the empty case it is the whole answer.
  fenox.machine.TypeWhenAsked(c.typed + "\r");
  FreeSpace();
  // The whole output is compared, not searched. For "q" and for an empty answer it must therefore
  // end with the typed line, and a message there would fail the test.
  EXPECT_EQ(fenox.machine.stdoutBytes, "F]ree space on drive ->" + TypedLine(c.typed) + Out(c.printed)) << c.typed;
}

// "b" and "B:V" both report B:\SUB\, so what follows the drive does not count. "c" reports the
// current directory C:\WORK\, but "\" reports the root C:\. A drive without a disk still gets a
// report, with -1 bytes.
INSTANTIATE_TEST_SUITE_P(
    Targets, FreeSpaceTest,
    ::testing::Values(
        FreeCase{"b", "\nFree space on drive 'B:\\SUB\\' is 1536 bytes (2K)\n\n"},
        FreeCase{"B:V", "\nFree space on drive 'B:\\SUB\\' is 1536 bytes (2K)\n\n"},
        FreeCase{"c", "\nFree space on drive 'C:\\WORK\\' is 1536 bytes (2K)\n\n"},
        FreeCase{"\\", "\nFree space on drive 'C:\\' is 1536 bytes (2K)\n\n"},
        // A drive without a disk.
        FreeCase{"a", "\nFree space on drive 'A:\\' is -1 bytes (0K)\n\n"},
        // No drive at all, and no answer.
        FreeCase{"q", ""}, FreeCase{"", ""}));

struct ChangeCase {
  const char* what;
  char viewedDrive;
  std::string typed;
  // The result expected of ChangeDirectory: true asks the caller for a new table. It is false both
  // for a refused change and for a change on a drive that is not viewed.
  bool rescan;
  std::string printed;  // after the typed line
  std::string currentOfC, currentOfB;
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.what; }

class ChangeDirectoryTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeDirectoryTest, ChangesDosCurrentDirectoryAndAsksForANewTableOnlyForTheViewedDrive) {
  const ChangeCase& c = GetParam();
  TwoDrives fenox;
  // Only the drive letter in the state is replaced. The table still holds the entries of C:\WORK,
  // which is enough here, since Z compares drives and leaves the table alone.
  SweepState.viewedDrive = std::string(1, c.viewedDrive) + ":";
  // The copy must be taken before the command runs, for the comparison in the last check.
  Names table = TableNames();
  fenox.machine.TypeWhenAsked(c.typed + "\r");
  EXPECT_EQ(ChangeDirectory(), c.rescan) << c.what;
  EXPECT_EQ(fenox.machine.stdoutBytes, "Z] Change directory -> " + TypedLine(c.typed) + Out(c.printed)) << c.what;
  // Both drives are checked in each case, so a change that lands on the wrong one is seen. With B
  // viewed, "sub" must move C to C:\WORK\SUB and leave B at B:\SUB.
  EXPECT_EQ(CurrentDirectory('C'), c.currentOfC) << c.what;
  EXPECT_EQ(CurrentDirectory('B'), c.currentOfB) << c.what;
  EXPECT_EQ(TableNames(), table) << c.what << ": the loop rebuilds the table, not Z";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ChangeDirectoryTest,
    ::testing::Values(
        ChangeCase{"no drive: the start-up drive, viewed", 'C', "sub", true, "Subdirectory changed: SUB\n\n",
                   "C:\\WORK\\SUB", "B:\\SUB"},
        ChangeCase{"the viewed drive named", 'C', "c:\\", true, "Subdirectory changed: C:\\\n\n", "C:\\", "B:\\SUB"},
        ChangeCase{"another drive named", 'C', "b:\\", false, "Subdirectory changed: B:\\\n\n", "C:\\WORK", "B:\\"},
        ChangeCase{"the viewed drive B named", 'B', "b:\\", true, "Subdirectory changed: B:\\\n\n", "C:\\WORK",
                   "B:\\"},
        ChangeCase{"no drive while B is viewed: the start-up drive C only", 'B', "sub", false,
                   "Subdirectory changed: SUB\n\n", "C:\\WORK\\SUB", "B:\\SUB"},
        ChangeCase{"a directory DOS does not find", 'C', "nope", false, "Illegal CHDIR command; no change made\n",
                   "C:\\WORK", "B:\\SUB"},
        ChangeCase{"a drive without a disk", 'C', "d:\\", false, "Illegal CHDIR command; no change made\n",
                   "C:\\WORK", "B:\\SUB"},
        ChangeCase{"no drive at all", 'C', "q:\\", false, "Illegal CHDIR command; no change made\n", "C:\\WORK",
                   "B:\\SUB"},
        ChangeCase{"an empty line", 'C', "", false, "", "C:\\WORK", "B:\\SUB"}));

struct LogCase {
  const char* what;
  std::string typed;
  // The result expected of LogNew. True means that the spec was taken, not that anything was
  // found: "g:" gives true with an empty table.
  bool tried;
  std::string spec;  // fileSpec afterwards
  Names table;
  std::string viewedPath;
};

void PrintTo(const LogCase& c, std::ostream* out) { *out << c.what; }

class LogNewTest : public ::testing::TestWithParam<LogCase> {};

// Table names have a fixed width of 12: eight places for the name, a dot and three for the
// extension, filled with blanks. The comparisons need these blanks exactly.
const Names kWorkTable{"A       .TXT", "B       .DOC", "C       .TXT", "SUB     .   "};

TEST_P(LogNewTest, BuildsTheTableOfTheSpecTypedOrLeavesEverything) {
  const LogCase& c = GetParam();
  TwoDrives fenox;
  fenox.machine.TypeWhenAsked(c.typed + "\r");
  // The state's own field is the argument, and the next check looks for the new spec in that same
  // field: typing "b" turns "*.*" into "b:*.*".
  EXPECT_EQ(LogNew(SweepState.fileSpec), c.tried) << c.what;
  EXPECT_EQ(SweepState.fileSpec, c.spec) << c.what;
  EXPECT_EQ(TableNames(), c.table) << c.what;
  EXPECT_EQ(SweepState.viewedPath, c.viewedPath) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Specs, LogNewTest,
    ::testing::Values(
        LogCase{"a drive letter alone: its current directory", "b", true, "b:*.*", Names{"S       .TXT"}, "B:\\SUB\\"},
        LogCase{"a drive alone", "B:", true, "B:*.*", Names{"S       .TXT"}, "B:\\SUB\\"},
        LogCase{"a directory of the drive", "b:\\", true, "b:\\*.*",
                Names{"M       .DOC", "SUB     .   ", "Z       .TXT"}, "B:\\"},
        LogCase{"a pattern keeps the viewed directory, as typed", "*.txt", true, "*.txt",
                Names{"A       .TXT", "C       .TXT"}, "C:\\WORK\\"},
        LogCase{"a spec that does not parse changes nothing", "1:*.*", false, "*.*", kWorkTable, "C:\\WORK\\"},
        LogCase{"a letter that is no drive of DOS's empties the table", "g:", true, "g:*.*", Names{}, "C:\\WORK\\"},
        LogCase{"an empty line changes nothing", "", false, "*.*", kWorkTable, "C:\\WORK\\"}));

// A.C, BAR.TXT, C.DOC, FOO.TXT, FOOD.TXT and ZED.TXT.
struct JumpFiles : ViewedDirectory {
  JumpFiles()
      : ViewedDirectory({{"a.c", "x"}, {"bar.txt", "x"}, {"c.doc", "x"}, {"foo.txt", "x"}, {"food.txt", "x"},
                         {"zed.txt", "x"}}) {}
};

struct JumpCase {
  char sortKey;
  std::string typed;
  std::string landing;  // the Name12 of the current entry afterwards
};

void PrintTo(const JumpCase& c, std::ostream* out) { *out << c.sortKey << " " << c.typed; }

class JumpToTest : public ::testing::TestWithParam<JumpCase> {};

TEST_P(JumpToTest, LandsOnTheFirstEntryThatDoesNotComeBeforeTheName) {
  const JumpCase& c = GetParam();
  JumpFiles fenox;
  // JumpTo searches the table in its present order, so the key must be set and the table sorted by
  // it before the jump.
  SweepState.sortKey = c.sortKey;
  SortTable();
  fenox.machine.TypeWhenAsked(c.typed + "\r");
  // The start is in the middle of the six entries, so the jump has to work in both directions: by
  // name, "a" goes back to place 0 and "zzz" on to place 5.
  int index = 2;
  ASSERT_TRUE(JumpTo(index)) << c.sortKey << " " << c.typed;
  // These two are ASSERTs because the next check reads the entry at this index; a wrong one must
  // end the test before that read.
  ASSERT_GE(index, 0);
  ASSERT_LT(index, FileTable.count);
  EXPECT_EQ(FileTable.entries[index]->name, c.landing) << c.sortKey << " " << c.typed;
}

// "Before" follows the order in force. With 'N' the table runs downwards, so ZED comes before "y"
// and FOOD is the first that does not. With 'e', "zzz.c" sorts after A.C but before C.DOC, because
// the extension C is compared before the name.
INSTANTIATE_TEST_SUITE_P(
    Orders, JumpToTest,
    ::testing::Values(JumpCase{'n', "foo.txt", "FOO     .TXT"}, JumpCase{'n', "fo", "FOO     .TXT"},
                      JumpCase{'n', "food", "FOOD    .TXT"}, JumpCase{'n', "b*", "BAR     .TXT"},
                      JumpCase{'n', "a", "A       .C  "},
                      // Beyond every entry: the last.
                      JumpCase{'n', "zzz", "ZED     .TXT"},
                      // ZED, FOOD, FOO, C.DOC, BAR, A.C.
                      JumpCase{'N', "foo.txt", "FOO     .TXT"}, JumpCase{'N', "y", "FOOD    .TXT"},
                      JumpCase{'N', "0", "A       .C  "},
                      // A.C, C.DOC, BAR, FOO, FOOD, ZED: the extension first.
                      JumpCase{'e', "*.txt", "BAR     .TXT"}, JumpCase{'e', "*.doc", "C       .DOC"},
                      JumpCase{'e', "zzz.c", "C       .DOC"}));

TEST(JumpToTest, StaysForAnEmptyLineOrANameThatDoesNotParse) {
  for (const char* typed : {"", "1:foo"}) {
    // A new fixture for each name starts with empty output, so the count of messages below belongs
    // to one jump.
    JumpFiles fenox;
    fenox.machine.TypeWhenAsked(std::string(typed) + "\r");
    int index = 2;
    EXPECT_FALSE(JumpTo(index)) << typed;
    EXPECT_EQ(index, 2) << typed;
    // An empty line is a silent way out and expects no message; "1:foo" expects the bell and the
    // message once.
    EXPECT_EQ(Occurrences(fenox.machine.stdoutBytes, Out("\aIllegal file name string\n")), *typed == '\0' ? 0 : 1)
        << typed;
  }
}

TEST(JumpToTest, LandsOnTheFirstPlaceOfAnEmptyTable) {
  JumpFiles fenox;
  FreeEntries();
  FileTable.count = 0;
  fenox.machine.TypeWhenAsked("foo\r");
  int index = 2;
  EXPECT_TRUE(JumpTo(index));
  // JumpTo returns true with index 0 although the table has no entry there. A true result
  // therefore does not promise an entry, and a caller must look at the count before reading one.
  EXPECT_EQ(index, 0);
}

}  // namespace
