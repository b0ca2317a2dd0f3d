// -Q/+Q and -O/+O: which entries a list takes, the lines of the list file, where a typed name
// puts it, and what becomes of a file already there.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "fenox/commands/output_list.h"
#include "fenox/services/disk_services.h"
#include "tests/fenox/commands/viewed_directory.h"

namespace {

using namespace fenox_test;

using Names = std::vector<std::string>;

// A.TXT tagged, B.TXT copied by a mass copy, C.TXT, README tagged, and the directory SUB.
struct ListFenox : ViewedDirectory {
  ListFenox()
      : ViewedDirectory({{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}, {"readme", "r"}, {"sub/", ""}}) {
    // One character stands for each entry in table order: '*' is tagged, '#' copied, a blank
    // neither. The five here go to A.TXT, B.TXT, C.TXT, README and SUB.
    Marks("*# * ");
  }
};

struct SelectionCase {
  // '-' selects the tagged entries and '+' those that are not tagged.
  char prefix;
  Names listed;
  std::string listFile;
};

void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.prefix; }

class ListSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(ListSelectionTest, QListsTheEntriesOfThePrefix) {
  const SelectionCase& c = GetParam();
  ListFenox fenox;
  ListTagged(c.prefix);
  EXPECT_EQ(ListedEntries(fenox.machine.stdoutBytes), c.listed) << c.prefix;
  // Listing only reads the marks. If it cleared them, a later command on the tagged files would
  // find nothing to work on.
  EXPECT_EQ(TableMarks(), "*# * ") << c.prefix;
}

// The blanks that fill a table name are dropped but its dot stays, so "README  .   " becomes
// "README." in the file.
TEST_P(ListSelectionTest, OWritesTheirNamesWithoutBlanksALineWithCrLf) {
  const SelectionCase& c = GetParam();
  ListFenox fenox;
  fenox.machine.TypeWhenAsked("list.lst\r");
  OutputList(c.prefix);
  // The name was typed in small letters and without a path. It arrives as LIST.LST in WORK, the
  // current directory of DOS in this fixture.
  EXPECT_EQ(fenox.disk.ReadBack("work/LIST.LST"), c.listFile) << c.prefix;
  EXPECT_EQ(TableMarks(), "*# * ") << c.prefix;
}

INSTANTIATE_TEST_SUITE_P(
    Prefixes, ListSelectionTest,
    ::testing::Values(SelectionCase{'-', Names{"A       .TXT", "README  .   "}, "A.TXT\r\nREADME.\r\n"},
                      // Copied entries and directories are untagged too.
                      SelectionCase{'+', Names{"B       .TXT", "C       .TXT", "SUB     .   "},
                                    "B.TXT\r\nC.TXT\r\nSUB.\r\n"}));

TEST(OutputListTest, PutsANameWithoutAPathInDosCurrentDirectoryNotTheViewedOne) {
  ListFenox fenox;
  // An ASSERT, because without the change of directory the two checks below would say nothing
  // about where a bare name goes. The viewed directory stays C:\WORK.
  ASSERT_EQ(SetDirectory("C:\\WORK\\SUB"), 0);
  // Blanks around and inside the typed name are dropped: " list . lst " is the file LIST.LST.
  fenox.machine.TypeWhenAsked(" list . lst \r");
  OutputList('-');
  EXPECT_EQ(fenox.disk.ReadBack("work/sub/LIST.LST"), "A.TXT\r\nREADME.\r\n");
  // WORK must be unchanged, which shows that the list was not written there as well.
  EXPECT_EQ(fenox.disk.Names("work"), (Names{"a.txt", "b.txt", "c.txt", "readme", "sub"}));
}

struct ExistingCase {
  const char* what;
  // The keys pressed at the Y/N question, without a carriage return: one key answers it. "qy" is a
  // refused key and then a yes.
  std::string answers;
  uint64_t diskSpace;  // 0: as the fixture has it
  std::string contents;
  std::string printed;  // after the typed name
};

void PrintTo(const ExistingCase& c, std::ostream* out) { *out << c.what; }

class ExistingListTest : public ::testing::TestWithParam<ExistingCase> {};

TEST_P(ExistingListTest, ReplacesAnExistingFileOnlyOnYesAndOnlyWhole) {
  const ExistingCase& c = GetParam();
  ListFenox fenox;
  // The old file is made before the space is limited, so the limit applies to the new list.
  // "A.TXT" with its line end takes 7 of the 10 bytes, and "README." needs 9 more, so the write
  // fails halfway.
  fenox.disk.MakeFile("work/list.lst", "old list");
  if (c.diskSpace != 0) fenox.machine.files.LimitDiskSpace(c.diskSpace);
  fenox.machine.TypeWhenAsked("list.lst\r" + c.answers);
  OutputList('-');
  EXPECT_EQ(fenox.disk.ReadBack("work/list.lst"), c.contents) << c.what;
  // The same names are expected after each answer. A partial or temporary file left behind by a
  // failed write would show here, and so would a replaced file that lost the small letters of its
  // host name.
  EXPECT_EQ(fenox.disk.Names("work"), (Names{"a.txt", "b.txt", "c.txt", "list.lst", "readme", "sub"})) << c.what;
  EXPECT_EQ(fenox.machine.stdoutBytes,
            Out("O]utput tagged to -> ") + TypedLine("list.lst") +
                Out("\aOutput file 'LIST.LST' exists.  Delete (Y/N) --> ") + Out(c.printed))
      << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ExistingListTest,
    ::testing::Values(ExistingCase{"N keeps it", "n", 0, "old list", "No - omitted\n"},
                      ExistingCase{"Y replaces it", "y", 0, "A.TXT\r\nREADME.\r\n", "Yes\n"},
                      // Another key rings the bell and is asked again.
                      ExistingCase{"Q is no answer", "qy", 0, "A.TXT\r\nREADME.\r\n", "\aYes\n"},
                      // The first line fits on the disk, the second does not.
                      ExistingCase{"Y on a full disk keeps the old list", "y", 10, "old list",
                                   "Yes\n\aError writing output file 'LIST.LST'\n\n"}));

// Each half has its own fixture, since the output is compared from its first byte. A directory is
// refused at once, without the delete question; a read-only file is refused only after the yes.
TEST(ExistingListTest, NeverTakesThePlaceOfADirectoryOrOfAFileItMayNotWrite) {
  {
    ListFenox fenox;
    fenox.machine.TypeWhenAsked("sub\r");
    OutputList('-');
    EXPECT_EQ(fenox.machine.stdoutBytes, Out("O]utput tagged to -> ") + TypedLine("sub") +
                                             Out("Error opening output file 'SUB'\n\n"));
    EXPECT_EQ(fenox.disk.Names("work"), (Names{"a.txt", "b.txt", "c.txt", "readme", "sub"}));
    // SUB must still be empty: the list may not end up inside the directory whose name was typed.
    EXPECT_EQ(fenox.disk.Names("work/sub"), Names{});
  }
  {
    ListFenox fenox;
    fenox.disk.MakeReadOnlyFile("work/list.lst", "old list");
    fenox.machine.TypeWhenAsked("list.lst\ry");
    OutputList('-');
    EXPECT_EQ(fenox.machine.stdoutBytes, Out("O]utput tagged to -> ") + TypedLine("list.lst") +
                                             Out("\aOutput file 'LIST.LST' exists.  Delete (Y/N) --> Yes\n") +
                                             Out("Error opening output file 'LIST.LST'\n\n"));
    EXPECT_EQ(fenox.disk.ReadBack("work/list.lst"), "old list");
  }
}

}  // namespace
