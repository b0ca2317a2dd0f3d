// The wildcard rule of W and the totals of the tagged set as entries are tagged and copied.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fenox/table/tagging.h"
#include "tests/fenox/fenox_state.h"

namespace {

using namespace fenox_test;

// Pattern and name both have the table's 12-character form, with blanks filling the short parts.
struct WildcardCase {
  std::string pattern;
  std::string name;
  bool matches;
};

void PrintTo(const WildcardCase& c, std::ostream* out) { *out << c.pattern << " on " << c.name; }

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
  EXPECT_TRUE(ExpandWildcard("?X??????.???", "ABC     .TXT", output));
  EXPECT_EQ(output, "AXC     .TXT");
}

// The pattern has 5 characters and the name 12, so no place-by-place result exists. The output is
// emptied as well, so a caller that ignores the false does not go on with an old name.
TEST(ExpandWildcardTest, GivesNothingForAPatternOfAnotherLength) {
  std::string output = "unchanged";
  EXPECT_FALSE(ExpandWildcard("*.TXT", "README  .TXT", output));
  EXPECT_EQ(output, "");
}

// Only tagged entries count, so a second T must not add A's 3 bytes again, and U on the copied B
// must not subtract 2000 that were never added. The bytes run 3, 3, 3, then 5003 with C tagged, 3
// once C is copied, and 0 at the end.
TEST(TagEntryTest, KeepsTheTotalsEqualToTheTaggedEntriesAtEveryStep) {
  FenoxState fenox;
  AddTestEntry("A       .   ", 3);
  AddTestEntry("B       .   ", 2000, 0x0A65, 0, 0x20, kCopied);
  AddTestEntry("C       .   ", 5000);
  TagEntry(kTagged, 0);
  ExpectTotalsOfTaggedEntries("T on an untagged entry");
  TagEntry(kTagged, 0);
  ExpectTotalsOfTaggedEntries("T on a tagged entry");
  TagEntry(kUntagged, 1);
  ExpectTotalsOfTaggedEntries("U on a copied entry");
  EXPECT_EQ(FileTable.entries[1]->mark, kUntagged);
  TagEntry(kTagged, 2);
  SetMark(*FileTable.entries[2], kCopied);
  ExpectTotalsOfTaggedEntries("a tagged entry copied");
  TagEntry(kUntagged, 0);
  ExpectTotalsOfTaggedEntries("U on a tagged entry");
  EXPECT_EQ(SweepState.taggedBytes, 0);
}

TEST(WildcardTagTest, TagsCopiedEntriesAndLeavesTaggedOnesAsTheyAre) {
  FenoxState fenox;
  fenox.StartDos();
  SweepState.viewedDrive = "C:";
  AddTestEntry("A       .   ", 3, 0x0A65, 0, 0x20, kCopied);
  AddTestEntry("B       .   ", 2000, 0x0A65, 0, 0x20, kTagged);
  // B enters the table already tagged, without TagEntry, so its share of the totals is set by
  // hand: 2000 bytes, rounded up to 2K.
  SweepState.taggedBytes = 2000;
  SweepState.taggedK = 2;
  fenox.machine.TypeWhenAsked("*.*\r");
  WildcardTag(' ');
  // Only A is listed and counted in the closing line, since B was tagged before. The K total adds
  // the entries' rounded sizes: 1 + 2 = 3, although 2003 bytes together would fit in 2K.
  EXPECT_EQ(fenox.machine.stdoutBytes, "W]ildcard matching ->" + TypedLine("*.*") + EntryLine(1, "C:", "A       .   ", 1, '#') +
                                           Totals("Tagging    ", "   3", "   2003") +
                                           Out("\n\t1 files tagged, using 3 bytes (1K)\n\n"));
  EXPECT_EQ(FileTable.entries[0]->mark, kTagged);
  ExpectTotalsOfTaggedEntries("after W");
}

TEST(RetagCopiedTest, TagsTheCopiedEntriesAgainWithTheirTotals) {
  FenoxState fenox;
  fenox.StartDos();
  SweepState.viewedDrive = "C:";
  AddTestEntry("A       .   ", 3, 0x0A65, 0, 0x20, kCopied);
  AddTestEntry("B       .   ", 2000, 0x0A65, 0, 0x20, kTagged);
  AddTestEntry("C       .   ", 5000, 0x0A65, 0, 0x20, kCopied);
  SweepState.taggedBytes = 2000;
  SweepState.taggedK = 2;
  RetagCopied();
  // The copied entries come in table order under their own numbers, 1 and 3, and the tagged B is
  // passed over. Each line shows the running totals: 2000 + 3 = 2003 bytes and 3K, then 7003 bytes
  // and 3 + 5 = 8K.
  EXPECT_EQ(fenox.machine.stdoutBytes, Out("\n") + EntryLine(1, "C:", "A       .   ", 1, '#') + "[" +
                                           Totals("T]agged   ", "   3", "   2003") +
                                           EntryLine(3, "C:", "C       .   ", 5, '#') + "[" +
                                           Totals("T]agged   ", "   8", "   7003") + Out("\n"));
  ExpectTotalsOfTaggedEntries("after A");
}

}  // namespace
