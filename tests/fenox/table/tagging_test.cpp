// Tagging with T and U, by wildcards with W and -W, and back from the copied state with A; the
// totals of the tagged set.
#include <gtest/gtest.h>

#include <string>

#include "fenox/table/tagging.h"
#include "tests/fenox/file_command_test_support.h"

namespace {

using namespace fenox_test;

// The totals as the tagged entries of the table add up.
void ExpectTotalsOfTaggedEntries(const char* step) {
  // The sums need 64 bits, because two files at the largest size of 2147483647 bytes already pass
  // what 32 bits hold.
  int64_t bytes = 0, kilobytes = 0;
  for (int i = 0; i < FileTable.count; ++i) {
    // Copied entries are left out along with the untagged ones, since the totals cover only what
    // is tagged now.
    if (FileTable.entries[i]->mark != kTagged) continue;
    bytes += FileTable.entries[i]->size;
    kilobytes += FileTable.entries[i]->sizeK;
  }
  EXPECT_EQ(SweepState.taggedBytes, bytes) << step;
  EXPECT_EQ(SweepState.taggedK, kilobytes) << step;
}

// The numbers come in as text that is already padded, so each test spells out the column widths it
// expects.
std::string Totals(std::string_view label, std::string_view kilobytes, std::string_view bytes) {
  return Out(std::string(label) + std::string(kilobytes) + "K (" + std::string(bytes) + " bytes) total\n");
}

struct WildcardCase {
  std::string pattern;
  std::string name;
  bool matches;
};

class WildcardRuleTest : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(WildcardRuleTest, MatchesWhereEveryPlaceButTheQuestionMarksAgrees) {
  const WildcardCase& c = GetParam();
  EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " on " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, WildcardRuleTest,
    ::testing::Values(WildcardCase{"FOO     .TXT", "FOO     .TXT", true},
                      // The blanks that fill a short name must meet blanks.
                      WildcardCase{"FOO     .TXT", "FOOD    .TXT", false},
                      WildcardCase{"FOO     .TXT", "FOO     .TX ", false},
                      WildcardCase{"????????.TXT", "README  .TXT", true},
                      WildcardCase{"????????.TXT", "README  .TX ", false},
                      WildcardCase{"F???????.???", "FOOD    .   ", true},
                      WildcardCase{"F???????.???", "AFOO    .TXT", false},
                      WildcardCase{"????????.???", "SRC     .   ", true}));

TEST(ExpandWildcardTest, TakesTheNamesCharactersAtTheQuestionMarks) {
  std::string output = "unchanged";
  EXPECT_TRUE(ExpandWildcard("????????.BAK", "README  .TXT", output));
  EXPECT_EQ(output, "README  .BAK");
  // Places without a question mark keep the pattern's own character: from ABC the first and third
  // letters are taken, and the X stands in the second place.
  EXPECT_TRUE(ExpandWildcard("?X??????.???", "ABC     .TXT", output));
  EXPECT_EQ(output, "AXC     .TXT");
}

TEST(ExpandWildcardTest, GivesNothingForAPatternOfAnotherLength) {
  std::string output = "unchanged";
  // The pattern is 5 characters long and the name 12, so the places do not line up. The output is
  // emptied and does not keep its old text.
  EXPECT_FALSE(ExpandWildcard("*.TXT", "README  .TXT", output));
  EXPECT_EQ(output, "");
}

TEST(TagEntryTest, KeepsTheTotalsEqualToTheTaggedEntriesAtEveryStep) {
  Fenox fenox;
  AddTestEntry("A       .   ", 3);
  // B starts as copied, a state outside the totals, so taking its mark away later must subtract
  // nothing.
  AddTestEntry("B       .   ", 2000, 0x0A65, 0, 0x20, kCopied);
  AddTestEntry("C       .   ", 5000);
  TagEntry(kTagged, 0);
  ExpectTotalsOfTaggedEntries("T on an untagged entry");
  // Tagging the same entry again must not add its 3 bytes a second time.
  TagEntry(kTagged, 0);
  ExpectTotalsOfTaggedEntries("T on a tagged entry");
  TagEntry(kUntagged, 1);
  ExpectTotalsOfTaggedEntries("U on a copied entry");
  EXPECT_EQ(FileTable.entries[1]->mark, kUntagged);
  TagEntry(kTagged, 2);
  // SetMark has to keep the totals too: C leaves the tagged set when it becomes copied, and its
  // 5000 bytes go with it.
  SetMark(*FileTable.entries[2], kCopied);
  ExpectTotalsOfTaggedEntries("a tagged entry copied");
  TagEntry(kUntagged, 0);
  ExpectTotalsOfTaggedEntries("U on a tagged entry");
  // A was the last tagged entry, so the bytes must be back at exactly 0.
  EXPECT_EQ(SweepState.taggedBytes, 0);
}

// The sizes of 3, 2000 and 1 bytes show as 1K, 2K and 1K. The kilobyte total adds these rounded
// figures, so all three make 4K although 2004 bytes alone would round to 2K.
struct TagSession : Session {
  TagSession() {
    File("a.txt", "abc");
    File("b.txt", std::string(2000, 'b'));
    File("c.txt", "c");
  }
};

TEST(TagCommandTest, TAndUShowTheTotalsOfTheWholeTaggedSet) {
  TagSession fenox;
  // Each t or u acts on the entry shown and moves on, and after C the list starts again at A. So
  // the fourth t meets A a second time, u takes B out, and x leaves at C.
  std::string out = fenox.Run("ttttux");
  std::string a = "A       .TXT", b = "B       .TXT", c = "C       .TXT";
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", a, 1)) + Totals("T]agged   ", "   1", "      3") +
                     Prompt(EntryLine(2, "C:", b, 2)) + Totals("T]agged   ", "   3", "   2003") +
                     Prompt(EntryLine(3, "C:", c, 1)) + Totals("T]agged   ", "   4", "   2004") + Out("\n") +
                     // T on an entry already tagged changes nothing.
                     Prompt(EntryLine(1, "C:", a, 1, '*')) + Totals("T]agged   ", "   4", "   2004") +
                     Prompt(EntryLine(2, "C:", b, 2, '*')) + Totals("U]ntagged ", "   2", "      4") +
                     ExitAt(EntryLine(3, "C:", c, 1, '*')));
}

TEST(TagCommandTest, TotalsPastTheLargestSizeShowAsItAndStayExact) {
  // Two files DOS shows at 2147483647 bytes each: their sums pass what 32 bits hold.
  Session fenox;
  fenox.File("a.dat", "a");
  fenox.File("b.dat", "b");
  fenox.File("c.txt", "123");
  // DOS is made to report 3 and 5 GiB for files of one byte, and both are then shown at the
  // largest size, 2147483647.
  fenox.machine.files.ReportSizeOf("a.dat", uint64_t{3} << 30);
  fenox.machine.files.ReportSizeOf("b.dat", uint64_t{5} << 30);
  std::string out = fenox.Run("tt ux");
  std::string a = "A       .DAT", b = "B       .DAT", c = "C       .TXT";
  // Each capped size rounds up to 2097152K, and with 1K for C.TXT the three make 4194305K. The
  // kilobytes go on adding up while the byte total stops at the largest size.
  EXPECT_NE(fenox.machine.stdoutBytes.find(Out("\t3 files, using 2147483647 bytes (4194305K)")), std::string::npos)
      << fenox.machine.stdoutBytes;
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", a, 2097152)) + Totals("T]agged   ", "2097152", "2147483647") +
                     Prompt(EntryLine(2, "C:", b, 2097152)) + Totals("T]agged   ", "4194304", "2147483647") +
                     // A blank goes on from C, and wraps to the first entry with a newline.
                     Prompt(EntryLine(3, "C:", c, 1)) + Out("\n\n") +
                     // Untagging A leaves B's size exactly, not a sum that stuck at the largest.
                     Prompt(EntryLine(1, "C:", a, 2097152, '*')) + Totals("U]ntagged ", "2097152", "2147483647") +
                     ExitAt(EntryLine(2, "C:", b, 2097152, '*')));
}

// The first three names differ only in a letter that meets a filling blank, so a match that
// ignored the blanks would tag too many. OLD.BAK has 1500 bytes and counts as 2K, and the
// directory counts as 0.
struct WildcardSession : Session {
  WildcardSession() {
    File("foo.tx", "12");
    File("foo.txt", "123");
    File("food.txt", "1234");
    File("old.bak", std::string(1500, 'o'));
    Directory("sub");
  }
};

const std::string kFooTx = "FOO     .TX ", kFooTxt = "FOO     .TXT", kFoodTxt = "FOOD    .TXT", kOldBak = "OLD     .BAK",
                  kSub = "SUB     .   ";

TEST(WildcardTagTest, TagsOnlyTheExactNameWithoutWildcards) {
  WildcardSession fenox;
  std::string out = fenox.Run("wfoo.txt\rx");
  // The tagged line is number 2, yet the next prompt is for entry 1 again: W works through the
  // whole table without moving the current entry.
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", kFooTx, 1)) + "W]ildcard matching ->" + Typed("foo.txt") +
                     EntryLine(2, "C:", kFooTxt, 1) + Totals("Tagging    ", "   1", "      3") +
                     Out("\n\t1 files tagged, using 3 bytes (1K)\n\n") + ExitAt(EntryLine(1, "C:", kFooTx, 1)));
}

TEST(WildcardTagTest, StarDotStarTagsEveryEntryNotYetTaggedDirectoriesAndCopiedOnesIncluded) {
  WildcardSession fenox;
  // T tags FOO.TX first; the summary then counts only what W itself tagged.
  std::string out = fenox.Run("tw*.*\rx");
  // The running totals start from the 2 bytes that T tagged and grow to 5, 9 and 1509. The summary
  // leaves those 2 bytes out: 3, 4 and 1500 make 1507, and 1, 1 and 2 make 4K. The directory is
  // one of the four files counted and adds no size.
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", kFooTx, 1)) + Totals("T]agged   ", "   1", "      2") +
                     Prompt(EntryLine(2, "C:", kFooTxt, 1)) + "W]ildcard matching ->" + Typed("*.*") +
                     EntryLine(2, "C:", kFooTxt, 1) + Totals("Tagging    ", "   2", "      5") +
                     EntryLine(3, "C:", kFoodTxt, 1) + Totals("Tagging    ", "   3", "      9") +
                     EntryLine(4, "C:", kOldBak, 2) + Totals("Tagging    ", "   5", "   1509") +
                     DirectoryLine(5, "C:", kSub) + Totals("Tagging    ", "   5", "   1509") +
                     Out("\n\t4 files tagged, using 1507 bytes (4K)\n\n") +
                     ExitAt(EntryLine(2, "C:", kFooTxt, 1, '*')));
}

TEST(WildcardTagTest, MinusTagsTheEntriesThatDoNotMatch) {
  WildcardSession fenox;
  std::string out = fenox.Run("-w*.bak\rx");
  // The minus is echoed with a blank and a bracket, and two backspaces then let the W prompt write
  // over both, so the screen reads -W]ildcard. SUB is tagged as well, because its blank extension
  // differs from BAK.
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", kFooTx, 1)) + "- ]\b\b" + "W]ildcard not matching -> " + Typed("*.bak") +
                     EntryLine(1, "C:", kFooTx, 1) + Totals("Tagging    ", "   1", "      2") +
                     EntryLine(2, "C:", kFooTxt, 1) + Totals("Tagging    ", "   2", "      5") +
                     EntryLine(3, "C:", kFoodTxt, 1) + Totals("Tagging    ", "   3", "      9") +
                     DirectoryLine(5, "C:", kSub) + Totals("Tagging    ", "   3", "      9") +
                     Out("\n\t4 files tagged, using 9 bytes (3K)\n\n") +
                     ExitAt(EntryLine(1, "C:", kFooTx, 1, '*')));
}

TEST(WildcardTagTest, SaysWhenNothingMatchedAndRefusesAnIllegalPattern) {
  WildcardSession fenox;
  // One run gives three answers: a pattern that fits no entry, a drive letter that is not valid,
  // and an empty line. After each of them the same entry is prompted for again.
  std::string out = fenox.Run("w*.doc\rwz:*.*\rw\rx");
  std::string first = Prompt(EntryLine(1, "C:", kFooTx, 1));
  EXPECT_EQ(out, first + "W]ildcard matching ->" + Typed("*.doc") + Out("\nNo files tagged\n\n") +
                     first + "W]ildcard matching ->" + Typed("z:*.*") + Out("\aIllegal file name string\n") +
                     // An empty answer ends the command quietly.
                     first + "W]ildcard matching ->" + Typed("") + ExitAt(EntryLine(1, "C:", kFooTx, 1)));
}

TEST(WildcardTagTest, TagsCopiedEntriesAndLeavesTaggedOnesAsTheyAre) {
  Fenox fenox;
  fenox.StartDos();
  SweepState.viewedDrive = "C:";
  AddTestEntry("A       .   ", 3, 0x0A65, 0, 0x20, kCopied);
  AddTestEntry("B       .   ", 2000, 0x0A65, 0, 0x20, kTagged);
  // B was put into the table already tagged, so the totals are set by hand to agree with it before
  // W adds to them.
  SweepState.taggedBytes = 2000;
  SweepState.taggedK = 2;
  fenox.machine.TypeWhenAsked("*.*\r");
  // A blank as prefix asks for the entries that match, where a minus asks for those that do not.
  WildcardTag(' ');
  // The entry's line still shows # because it is written before the mark changes. Only A appears:
  // B is tagged already and is counted neither in the summary nor a second time in the totals.
  EXPECT_EQ(fenox.machine.stdoutBytes, "W]ildcard matching ->" + Typed("*.*") + EntryLine(1, "C:", "A       .   ", 1, '#') +
                                           Totals("Tagging    ", "   3", "   2003") +
                                           Out("\n\t1 files tagged, using 3 bytes (1K)\n\n"));
  EXPECT_EQ(FileTable.entries[0]->mark, kTagged);
  ExpectTotalsOfTaggedEntries("after W");
}

TEST(RetagCopiedTest, TagsTheCopiedEntriesAgainWithTheirTotals) {
  Fenox fenox;
  fenox.StartDos();
  SweepState.viewedDrive = "C:";
  AddTestEntry("A       .   ", 3, 0x0A65, 0, 0x20, kCopied);
  AddTestEntry("B       .   ", 2000, 0x0A65, 0, 0x20, kTagged);
  AddTestEntry("C       .   ", 5000, 0x0A65, 0, 0x20, kCopied);
  // The totals start with B alone, which is 2000 bytes and 2K.
  SweepState.taggedBytes = 2000;
  SweepState.taggedK = 2;
  RetagCopied();
  // A and C are shown with their old mark and then added to what B already counts: 2000 and 3 make
  // 2003, and 5000 more make 7003. The kilobytes go from 2 to 3 and then to 8. B is passed over
  // without a line.
  EXPECT_EQ(fenox.machine.stdoutBytes, Out("\n") + EntryLine(1, "C:", "A       .   ", 1, '#') + "[" +
                                           Totals("T]agged   ", "   3", "   2003") +
                                           EntryLine(3, "C:", "C       .   ", 5, '#') + "[" +
                                           Totals("T]agged   ", "   8", "   7003") + Out("\n"));
  ExpectTotalsOfTaggedEntries("after A");
}

}  // namespace
