// D and E: which entries leave the table and the disk, where the current entry goes, and what
// the tag totals and the marks of the entries left are afterwards.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "fenox/commands/erase.h"
#include "platform/testing/hooks.h"
#include "tests/fenox/commands/viewed_directory.h"

namespace {

using namespace fenox_test;

// A.TXT, B.TXT, the directory SUB, Y.TXT and Z.TXT, of 1, 2, 0, 3 and 4 bytes, in that order.
struct FiveEntries : ViewedDirectory {
  FiveEntries()
      : ViewedDirectory({{"a.txt", "a"}, {"b.txt", "bb"}, {"sub/", ""}, {"y.txt", "yyy"}, {"z.txt", "zzzz"}}) {}
};

// The table and the disk by the first letters of their names: "ABSYZ" at the start.
std::string TableLetters() {
  std::string letters;
  for (const std::string& name : TableNames()) letters += name[0];
  return letters;
}
std::string DiskLetters(const FiveEntries& fenox) {
  std::string letters;
  for (const std::string& name : fenox.disk.Names("work")) letters += static_cast<char>(std::toupper(name[0]));
  return letters;
}

struct DeleteCase {
  const char* what;
  int current;
  char answer;
  const char* readOnly;  // a file made read-only first, or nullptr
  bool deleted;
  std::string left;  // the table and the disk afterwards
  int currentAfter;
  std::string printed;
};

void PrintTo(const DeleteCase& c, std::ostream* out) { *out << c.what; }

class DeleteOneTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteOneTest, DeletesTheCurrentEntryOnlyOnYesAndKeepsThePlace) {
  const DeleteCase& c = GetParam();
  FiveEntries fenox;
  if (c.readOnly != nullptr) fenox.disk.MakeReadOnly(std::string("work/") + c.readOnly);
  // A and B tagged: a deleted tagged entry leaves the totals.
  fenox.Marks("**");
  fenox.machine.TypeWhenAsked(std::string(1, c.answer));
  int index = c.current;
  EXPECT_EQ(DeleteOne(index), c.deleted) << c.what;
  EXPECT_EQ(TableLetters(), c.left) << c.what;
  EXPECT_EQ(DiskLetters(fenox), c.left) << c.what;
  EXPECT_EQ(index, c.currentAfter) << c.what;
  EXPECT_EQ(fenox.machine.stdoutBytes, Out(c.printed)) << c.what;
  ExpectTotalsOfTaggedEntries(c.what);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DeleteOneTest,
    ::testing::Values(
        DeleteCase{"N keeps the file", 1, 'n', nullptr, false, "ABSYZ", 1, "No  -- deletion aborted\n"},
        DeleteCase{"Y deletes it and the entry that followed is current", 1, 'y', nullptr, true, "ASYZ", 1,
                   "YES - Deleting file-done\n"},
        DeleteCase{"Y on the last entry makes the first current, after an empty line", 4, 'y', nullptr, true,
                   "ABSY", 0, "YES - Deleting file-done\n\n"},
        DeleteCase{"Y on the first entry: the index stays 0, and the empty line comes too", 0, 'y', nullptr, true,
                   "BSYZ", 0, "YES - Deleting file-done\n\n"},
        DeleteCase{"a directory stays in the table and on the disk", 2, 'y', nullptr, false, "ABSYZ", 2,
                   "YES - Deleting file-\afailed\n"},
        DeleteCase{"a read-only file stays in the table and on the disk", 3, 'y', "y.txt", false, "ABSYZ", 3,
                   "YES - Deleting file-\afailed\n"}));

struct EraseCase {
  const char* what;
  std::string marks;  // of A, B, SUB, Y and Z before the run
  int current;
  std::string keys;   // the answers typed: T or U, Y or N for the questions, then one a file
  bool result;
  std::string left;   // the table and the disk afterwards
  std::string marksLeft;
  int currentAfter;
};

void PrintTo(const EraseCase& c, std::ostream* out) { *out << c.what; }

class EraseFilesTest : public ::testing::TestWithParam<EraseCase> {};

TEST_P(EraseFilesTest, RemovesTheSelectedEntriesThatItDeletesAndKeepsTheCurrentOne) {
  const EraseCase& c = GetParam();
  FiveEntries fenox;
  fenox.Marks(c.marks);
  fenox.machine.TypeWhenAsked(c.keys);
  int index = c.current;
  EXPECT_EQ(EraseFiles(index), c.result) << c.what;
  EXPECT_EQ(TableLetters(), c.left) << c.what;
  EXPECT_EQ(DiskLetters(fenox), c.left) << c.what;
  EXPECT_EQ(TableMarks(), c.marksLeft) << c.what;
  EXPECT_EQ(index, c.currentAfter) << c.what;
  EXPECT_EQ(fenox.machine.KeysLeft(), 0u) << c.what << ": every answer was asked for";
  ExpectTotalsOfTaggedEntries(c.what);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, EraseFilesTest,
    ::testing::Values(
        EraseCase{"T erases the tagged entries only, not the copied ones", "*#  *", 1, "tn", true, "BSY", "#  ", 0},
        EraseCase{"U erases the untagged and the copied entries; DOS keeps the directory", "*#  *", 2, "un", true,
                  "ASZ", "* *", 1},
        EraseCase{"the current entry erased: the one that followed is current", "   * ", 3, "tn", true, "ABSZ",
                  "    ", 3},
        EraseCase{"the last entry erased while current: the first is current", "    *", 4, "tn", true, "ABSY",
                  "    ", 0},
        EraseCase{"entries erased before the current one: it stays current", "**   ", 3, "tn", true, "SYZ", "   ",
                  1},
        EraseCase{"with questions, Y erases and N keeps", "** **", 4, "tyynyn", true, "BSZ", "* *", 2},
        EraseCase{"R erases this file and the rest without questions", "** **", 0, "tynr", true, "AS", "* ", 0},
        EraseCase{"A at a file stops the run and keeps what was erased", "** **", 0, "tyya", true, "BSYZ", "* **",
                  0},
        EraseCase{"T finds nothing to erase without tagged entries", "     ", 2, "tn", true, "ABSYZ", "     ", 2},
        EraseCase{"A at the first question erases nothing", "** **", 2, "a", false, "ABSYZ", "** **", 2},
        EraseCase{"A at the second question erases nothing", "** **", 2, "ta", false, "ABSYZ", "** **", 2}));

TEST(EraseFilesTest, AKeyTypedDuringARunWithoutQuestionsStopsIt) {
  FiveEntries fenox;
  // The key comes while A is deleted; it is read, and the run stops before B.
  fenox.machine.files.BeforeCall(pc::HostCall::kRemove, [&fenox] { fenox.machine.TypeAhead("k"); });
  fenox.machine.TypeWhenAsked("un");
  int index = 4;
  EXPECT_TRUE(EraseFiles(index));
  EXPECT_EQ(TableLetters(), "BSYZ");
  EXPECT_EQ(DiskLetters(fenox), "BSYZ");
  EXPECT_EQ(index, 3);
  EXPECT_EQ(fenox.machine.KeysLeft(), 0u);
  EXPECT_EQ(fenox.machine.stdoutBytes.substr(fenox.machine.stdoutBytes.size() - Out("ABORT <== Aborting\n").size()),
            Out("ABORT <== Aborting\n"));
}

}  // namespace
