// R: the name a rename gives, the entry it changes in the table (in its place, with its mark),
// its refusals; and the wildcard rename's questions, one for each matching entry.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fenox/commands/rename.h"
#include "tests/fenox/commands/viewed_directory.h"

namespace {

using namespace fenox_test;

using Names = std::vector<std::string>;

// A.TXT (tagged), B.TXT, README and the directory SUB.
struct RenameFenox : ViewedDirectory {
  // The marks given are shorter than the table. The entries after A.TXT stay unmarked, so
  // TableMarks gives "*   " for the four.
  RenameFenox() : ViewedDirectory({{"a.txt", "a"}, {"b.txt", "b"}, {"readme", "r"}, {"sub/", ""}}) { Marks("*"); }
};

// The table as it stands before a rename, and the one expected after a refusal.
const Names kBefore{"A       .TXT", "B       .TXT", "README  .   ", "SUB     .   "};

struct RenameCase {
  const char* what;
  // The index of the entry in the table: 0 is A.TXT, 1 B.TXT, 2 README and 3 SUB.
  int current;
  std::string typed;
  bool renamed;
  Names table;      // the table afterwards
  // Sorted with capitals before small letters. A renamed file gets a host name in capitals and so
  // moves to the front, while the others keep their small letters: "X.TXT" stands before "b.txt".
  Names disk;       // the host names in WORK afterwards
  std::string printed;  // after the prompt and the typed line
};

void PrintTo(const RenameCase& c, std::ostream* out) { *out << c.what; }

class RenameOneTest : public ::testing::TestWithParam<RenameCase> {};

TEST_P(RenameOneTest, ChangesTheCurrentEntryInItsPlaceOrNothing) {
  const RenameCase& c = GetParam();
  RenameFenox fenox;
  fenox.machine.TypeWhenAsked(c.typed + "\r");
  EXPECT_EQ(RenameOne(c.current), c.renamed) << c.what;
  // The table is not sorted again after a rename. A.TXT renamed to X.TXT stays at place 0, ahead
  // of B.TXT, so the indexes a caller holds still mean the same entries.
  EXPECT_EQ(TableNames(), c.table) << c.what;
  EXPECT_EQ(fenox.disk.Names("work"), c.disk) << c.what;
  EXPECT_EQ(TableMarks(), "*   ") << c.what << ": the marks stay with their entries";
  ExpectTotalsOfTaggedEntries(c.what);
  EXPECT_EQ(fenox.machine.stdoutBytes, "R]ename to or * -> " + TypedLine(c.typed) + Out(c.printed)) << c.what;
}

// There are two kinds of refusal. A name that parses but is taken, by a file or a directory, rings
// the bell and prints both full names. An empty answer or "z:x.txt" prints nothing after the typed
// line. The result is false for both.
INSTANTIATE_TEST_SUITE_P(
    Answers, RenameOneTest,
    ::testing::Values(
        RenameCase{"a new name, upper-cased", 0, "x.txt", true,
                   Names{"X       .TXT", "B       .TXT", "README  .   ", "SUB     .   "},
                   Names{"X.TXT", "b.txt", "readme", "sub"},
                   "File 'C:\\WORK\\A       .TXT' renamed to 'C:\\WORK\\X       .TXT'\n"},
        RenameCase{"a pattern keeps the entry's own characters", 2, "*.bak", true,
                   Names{"A       .TXT", "B       .TXT", "README  .BAK", "SUB     .   "},
                   Names{"README.BAK", "a.txt", "b.txt", "sub"},
                   "File 'C:\\WORK\\README  .   ' renamed to 'C:\\WORK\\README  .BAK'\n"},
        RenameCase{"a drive and a directory typed are dropped", 1, "b:\\sub\\new.txt", true,
                   Names{"A       .TXT", "NEW     .TXT", "README  .   ", "SUB     .   "},
                   Names{"NEW.TXT", "a.txt", "readme", "sub"},
                   "File 'C:\\WORK\\B       .TXT' renamed to 'C:\\WORK\\NEW     .TXT'\n"},
        RenameCase{"the name of another file is refused, and both stay", 0, "b.txt", false, kBefore,
                   Names{"a.txt", "b.txt", "readme", "sub"},
                   "\aError renaming 'C:\\WORK\\A       .TXT' to 'C:\\WORK\\B       .TXT'\n"},
        RenameCase{"the name of a directory is refused", 1, "sub", false, kBefore,
                   Names{"a.txt", "b.txt", "readme", "sub"},
                   "\aError renaming 'C:\\WORK\\B       .TXT' to 'C:\\WORK\\SUB     .   '\n"},
        RenameCase{"an empty answer does nothing", 0, "", false, kBefore, Names{"a.txt", "b.txt", "readme", "sub"},
                   ""},
        RenameCase{"a name that does not parse does nothing, silently", 0, "z:x.txt", false, kBefore,
                   Names{"a.txt", "b.txt", "readme", "sub"}, ""}));

// A.TXT, B.OLD, B.TXT, C.DOC and D.TXT.
struct WildcardFenox : ViewedDirectory {
  WildcardFenox()
      : ViewedDirectory({{"a.txt", "a"}, {"b.old", "o"}, {"b.txt", "b"}, {"c.doc", "c"}, {"d.txt", "d"}}) {}
};

// The questions asked, each as "FROM12>TO12".
Names Questions(const std::string& out) {
  // A question counts only if the middle text stands exactly 12 characters after the start, which
  // is the width of a table name. Other output that begins with the same word and quote is passed
  // over.
  Names asked;
  const std::string start = "Rename '", middle = "' to '";
  // Searching again from one character further on is enough to get past the question just found,
  // and cannot skip the next.
  for (std::size_t at = out.find(start); at != std::string::npos; at = out.find(start, at + 1)) {
    std::size_t from = at + start.size(), to = from + kName12Length + middle.size();
    if (out.compare(from + kName12Length, middle.size(), middle) == 0)
      asked.push_back(out.substr(from, kName12Length) + ">" + out.substr(to, kName12Length));
  }
  return asked;
}

TEST(RenameWildcardTest, AsksForEachMatchingEntryAndChangesTheEntriesItRenamed) {
  WildcardFenox fenox;
  // B.TXT's new name B.OLD is taken: that rename fails and the entry keeps its name.
  fenox.machine.TypeWhenAsked("*\r*.txt\r*.old\ryyn");
  // One rename that worked is enough for true, although B failed and D was declined.
  EXPECT_TRUE(RenameOne(0));
  EXPECT_EQ(Questions(fenox.machine.stdoutBytes),
            (Names{"A       .TXT>A       .OLD", "B       .TXT>B       .OLD", "D       .TXT>D       .OLD"}));
  EXPECT_EQ(TableNames(), (Names{"A       .OLD", "B       .OLD", "B       .TXT", "C       .DOC", "D       .TXT"}));
  EXPECT_EQ(fenox.disk.Names("work"), (Names{"A.OLD", "b.old", "b.txt", "c.doc", "d.txt"}));
  // The contents show that the file already named B.OLD was not overwritten by B.TXT.
  EXPECT_EQ(fenox.disk.ReadBack("work/b.old"), "o");
  EXPECT_EQ(Occurrences(fenox.machine.stdoutBytes, Out("Error in renaming\n")), 1);
}

TEST(RenameWildcardTest, AStopsAtOnceAndKeepsTheRenamesDone) {
  WildcardFenox fenox;
  // The keys after the two patterns are "y" for A.TXT and "a" for B.TXT. B.TXT keeps its name and
  // D.TXT is not asked about, so two questions are expected for three matching entries.
  fenox.machine.TypeWhenAsked("*\r*.txt\r*.new\rya");
  EXPECT_TRUE(RenameOne(0));
  EXPECT_EQ(Questions(fenox.machine.stdoutBytes), (Names{"A       .TXT>A       .NEW", "B       .TXT>B       .NEW"}));
  EXPECT_EQ(TableNames(), (Names{"A       .NEW", "B       .OLD", "B       .TXT", "C       .DOC", "D       .TXT"}));
  EXPECT_EQ(fenox.disk.Names("work"), (Names{"A.NEW", "b.old", "b.txt", "c.doc", "d.txt"}));
}

TEST(RenameWildcardTest, AsksAgainForAPatternThatDoesNotParseAndEndsAtAnEmptyOne) {
  // The first set ends at the first pattern. The second gives that pattern and ends at the one for
  // the new names. In the third "z:*.txt" is refused, "*.txt" is taken at the second asking, and
  // the empty line ends it.
  for (const char* keys : {"\r", "*.txt\r\r", "z:*.txt\r*.txt\r\r"}) {
    WildcardFenox fenox;
    fenox.machine.TypeWhenAsked(keys);
    EXPECT_FALSE(RenameWildcard()) << keys;
    EXPECT_EQ(Questions(fenox.machine.stdoutBytes), Names{}) << keys;
    EXPECT_EQ(fenox.disk.Names("work"), (Names{"a.txt", "b.old", "b.txt", "c.doc", "d.txt"})) << keys;
    // No key may be left over. This is what shows that the refused pattern was asked for again:
    // had the command ended there, the lines after it would still be waiting.
    EXPECT_EQ(fenox.machine.KeysLeft(), 0u) << keys;
  }
}

}  // namespace
