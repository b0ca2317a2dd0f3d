// Tagging with T and U, by wildcards with W and -W, and back from the copied state with A; the
// totals of the tagged set.
#include <gtest/gtest.h>

#include <string>

#include "tests/fenox/fenox_test_support.h"

namespace {

using namespace fenox_test;

// Sessions run over small tables of files with known sizes, and the expected output is compared as
// a whole. Two totals go side by side: the exact bytes, and kilobytes in which each file is
// rounded up by itself before adding. T and U change the totals for the current entry and move to
// the next one, while W goes through the table and leaves the current entry where it was. The
// running totals cover the whole tagged set, whoever tagged it, but the closing summary of W
// counts only its own entries.
struct TagSession : Session {
  TagSession() {
    File("a.txt", "abc");
    // 2000 bytes count as 2K, while the other two files count as 1K each despite their few bytes,
    // so a mix-up of the two totals shows.
    File("b.txt", std::string(2000, 'b'));
    File("c.txt", "c");
  }
};

// The first three keys add up to 1K and 3 bytes, 3K and 2003, then 4K and 2004. The fourth lands
// on A again, changes nothing and still moves on, so U meets B and takes off 2K and 2000 bytes,
// leaving 2K and 4.
TEST(TagCommandTest, TAndUShowTheTotalsOfTheWholeTaggedSet) {
  TagSession fenox;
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
  // Only the reported size is changed, so the test needs no files of several gigabytes on the
  // disk.
  fenox.machine.files.ReportSizeOf("a.dat", uint64_t{3} << 30);
  fenox.machine.files.ReportSizeOf("b.dat", uint64_t{5} << 30);
  std::string out = fenox.Run("tt ux");
  std::string a = "A       .DAT", b = "B       .DAT", c = "C       .TXT";
  // Each large file counts as 2147483647 bytes, or 2097152K rounded up, and C.TXT adds 3 bytes and
  // 1K. The kilobytes come to 4194305, but the bytes come to 4294967297, which would wrap to 1 in
  // 32 bits, so the largest size is shown instead.
  EXPECT_NE(fenox.machine.stdoutBytes.find(Out("\t3 files, using 2147483647 bytes (4194305K)")), std::string::npos)
      << fenox.machine.stdoutBytes;
  // If the stored sum had stopped at 2147483647 after B, taking off A's 2147483647 would leave 0.
  // The expected total is still B's full size, so the limit may apply only to what is shown.
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", a, 2097152)) + Totals("T]agged   ", "2097152", "2147483647") +
                     Prompt(EntryLine(2, "C:", b, 2097152)) + Totals("T]agged   ", "4194304", "2147483647") +
                     // A blank goes on from C, and wraps to the first entry with a newline.
                     Prompt(EntryLine(3, "C:", c, 1)) + Out("\n\n") +
                     // Untagging A leaves B's size exactly, not a sum that stuck at the largest.
                     Prompt(EntryLine(1, "C:", a, 2097152, '*')) + Totals("U]ntagged ", "2097152", "2147483647") +
                     ExitAt(EntryLine(2, "C:", b, 2097152, '*')));
}

// The first three names are near misses of one another, so a match that compared only beginnings
// would tag too many. The directory comes last in the table, as number 5.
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

// Neither FOO.TX nor FOOD.TXT may be caught by foo.txt. The current entry stays at number 1 and
// has no mark in the exit line, because W tagged another one.
TEST(WildcardTagTest, TagsOnlyTheExactNameWithoutWildcards) {
  WildcardSession fenox;
  std::string out = fenox.Run("wfoo.txt\rx");
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", kFooTx, 1)) + "W]ildcard matching ->" + TypedLine("foo.txt") +
                     EntryLine(2, "C:", kFooTxt, 1) + Totals("Tagging    ", "   1", "      3") +
                     Out("\n\t1 files tagged, using 3 bytes (1K)\n\n") + ExitAt(EntryLine(1, "C:", kFooTx, 1)));
}

TEST(WildcardTagTest, StarDotStarTagsEveryEntryNotYetTaggedDirectoriesAndCopiedOnesIncluded) {
  WildcardSession fenox;
  // T tags FOO.TX first; the summary then counts only what W itself tagged.
  std::string out = fenox.Run("tw*.*\rx");
  // The running totals start from the 1K and 2 bytes of FOO.TX and end at 5K and 1509. The summary
  // leaves that file out: 3 + 4 + 1500 is 1507 bytes, and 1 + 1 + 2 is 4K. SUB counts as one of
  // the four files but adds no size.
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", kFooTx, 1)) + Totals("T]agged   ", "   1", "      2") +
                     Prompt(EntryLine(2, "C:", kFooTxt, 1)) + "W]ildcard matching ->" + TypedLine("*.*") +
                     EntryLine(2, "C:", kFooTxt, 1) + Totals("Tagging    ", "   2", "      5") +
                     EntryLine(3, "C:", kFoodTxt, 1) + Totals("Tagging    ", "   3", "      9") +
                     EntryLine(4, "C:", kOldBak, 2) + Totals("Tagging    ", "   5", "   1509") +
                     DirectoryLine(5, "C:", kSub) + Totals("Tagging    ", "   5", "   1509") +
                     Out("\n\t4 files tagged, using 1507 bytes (4K)\n\n") +
                     ExitAt(EntryLine(2, "C:", kFooTxt, 1, '*')));
}

// OLD.BAK is the only match and so the only entry left out, which is why the listed numbers jump
// from 3 to 5. The directory does not match *.bak either, so it is tagged and counted, again
// without adding to the 9 bytes and 3K.
TEST(WildcardTagTest, MinusTagsTheEntriesThatDoNotMatch) {
  WildcardSession fenox;
  std::string out = fenox.Run("-w*.bak\rx");
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", kFooTx, 1)) + "- ]\b\b" + "W]ildcard not matching -> " + TypedLine("*.bak") +
                     EntryLine(1, "C:", kFooTx, 1) + Totals("Tagging    ", "   1", "      2") +
                     EntryLine(2, "C:", kFooTxt, 1) + Totals("Tagging    ", "   2", "      5") +
                     EntryLine(3, "C:", kFoodTxt, 1) + Totals("Tagging    ", "   3", "      9") +
                     DirectoryLine(5, "C:", kSub) + Totals("Tagging    ", "   3", "      9") +
                     Out("\n\t4 files tagged, using 9 bytes (3K)\n\n") +
                     ExitAt(EntryLine(1, "C:", kFooTx, 1, '*')));
}

// The three commands give a pattern without matches, one that is refused and an empty one. Unlike
// the wildcard rename, a refused pattern ends the command instead of asking again, so the next w
// is read as a new command.
TEST(WildcardTagTest, SaysWhenNothingMatchedAndRefusesAnIllegalPattern) {
  WildcardSession fenox;
  std::string out = fenox.Run("w*.doc\rwz:*.*\rw\rx");
  // The same prompt is expected before each command, with no tag mark, which shows that none of
  // them tagged or moved the current entry.
  std::string first = Prompt(EntryLine(1, "C:", kFooTx, 1));
  EXPECT_EQ(out, first + "W]ildcard matching ->" + TypedLine("*.doc") + Out("\nNo files tagged\n\n") +
                     first + "W]ildcard matching ->" + TypedLine("z:*.*") + Out("\aIllegal file name string\n") +
                     // An empty answer ends the command quietly.
                     first + "W]ildcard matching ->" + TypedLine("") + ExitAt(EntryLine(1, "C:", kFooTx, 1)));
}

}  // namespace
