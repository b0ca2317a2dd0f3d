// R renames the current entry to a name or a pattern, or with * a set of entries by two
// patterns; a rename never replaces an existing file.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fenox/commands/rename.h"
#include "tests/fenox/fenox_test_support.h"

namespace {

using namespace fenox_test;

// Each test types a string of keys into a session and compares the complete printed output with
// one built from prompts, echoed answers and entry lines, so a missing, extra or reordered message
// fails it. It then looks at the host directory, since output alone would not show that a file had
// really moved or survived. An ordinary answer to R renames the current entry, while a lone
// asterisk leads on to two more prompts and a question for each match. Files have to be created
// under work/, the directory these sessions view.
struct RenameSession : Session {
  // This hides the base Run, so the qualified call is needed: an unqualified one would find only
  // this one-argument function and not compile.
  std::string Run(std::string_view keys) { return Session::Run(keys, {"-?"}, "work"); }
};

const std::string kRenamePrompt = "R]ename to or * -> ";

// One answer to the rename prompt with its expected result. The table form pads the name to eight
// characters and the extension to three, so README without an extension is "README  .   ".
struct RenameCase {
  std::string file;      // host name in C:\WORK
  std::string name12;    // as the table shows it
  // Holds the answer without its closing carriage return, which the test adds itself.
  std::string typed;
  std::string newName12;
  // Renamed files get upper-case host names, even where the source was lower case and the answer
  // was typed in lower case.
  std::string newHostName;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RenameCase. It shows the typed answer as the parameter's value instead of a dump of the struct's
// bytes.
void PrintTo(const RenameCase& c, std::ostream* out) { *out << ::testing::PrintToString(std::string(c.typed)); }

class RenameOneTest : public ::testing::TestWithParam<RenameCase> {};

TEST_P(RenameOneTest, RenamesInTheViewedDirectoryByNameOrPattern) {
  const RenameCase& c = GetParam();
  RenameSession fenox;
  fenox.File("work/" + c.file, "contents");
  std::string out = fenox.Run("r" + c.typed + "\rx");
  // The report gives both names in their padded form with the full path, and the exit line shows
  // the entry already under its new name and still number 1.
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", c.name12, 1)) + kRenamePrompt + TypedLine(c.typed) + "File 'C:\\WORK\\" +
                     c.name12 + "' renamed to 'C:\\WORK\\" + c.newName12 + Out("'\n") +
                     ExitAt(EntryLine(1, "C:", c.newName12, 1)))
      << c.typed;
  // Comparing the whole listing also proves that the old name is gone, which reading back the new
  // file would not.
  EXPECT_EQ(fenox.disk.Names("work"), std::vector<std::string>{c.newHostName}) << c.typed;
  EXPECT_EQ(fenox.disk.ReadBack("work/" + c.newHostName), "contents") << c.typed;
}

// In the second case '?' keeps the A, 'x' replaces the B, the first '*' supplies the C and the
// second the TXT, giving AXC.TXT. In the first case '*' keeps README and the literal extension
// fills the empty one.
INSTANTIATE_TEST_SUITE_P(
    Answers, RenameOneTest,
    ::testing::Values(RenameCase{"readme", "README  .   ", "*.bak", "README  .BAK", "README.BAK"},
                      // The '*' fills the rest of the name from the entry.
                      RenameCase{"abc.txt", "ABC     .TXT", "?x*.*", "AXC     .TXT", "AXC.TXT"},
                      // Only the name counts: nothing moves to another drive or directory.
                      RenameCase{"old.txt", "OLD     .TXT", "b:\\new.txt", "NEW     .TXT", "NEW.TXT"}));

// ABC.TXT sorts before NEW.TXT, so it is the current entry that R acts on. After the failure it is
// still current under its old name.
TEST(RenameOneTest, RenamingOntoAnExistingNameFailsAndKeepsBothFiles) {
  RenameSession fenox;
  fenox.File("work/abc.txt", "abc");
  fenox.File("work/new.txt", "new");
  std::string out = fenox.Run("rnew.txt\rx");
  std::string abc = EntryLine(1, "C:", "ABC     .TXT", 1);
  EXPECT_EQ(out, Prompt(abc) + kRenamePrompt + TypedLine("new.txt") +
                     Out("\aError renaming 'C:\\WORK\\ABC     .TXT' to 'C:\\WORK\\NEW     .TXT'\n") + ExitAt(abc));
  EXPECT_EQ(fenox.disk.ReadBack("work/abc.txt"), "abc");
  EXPECT_EQ(fenox.disk.ReadBack("work/new.txt"), "new");
}

// Both answers lead straight back to the same entry without a message. The wildcard form differs
// here, as it reports a bad pattern and asks again.
TEST(RenameOneTest, DoesNothingForAnEmptyAnswerOrANameThatDoesNotParse) {
  RenameSession fenox;
  fenox.File("work/abc.txt", "abc");
  std::string out = fenox.Run("r\rrz:new.txt\rx");
  std::string abc = EntryLine(1, "C:", "ABC     .TXT", 1);
  EXPECT_EQ(out, Prompt(abc) + kRenamePrompt + TypedLine("") + Prompt(abc) + kRenamePrompt + TypedLine("z:new.txt") + ExitAt(abc));
  EXPECT_EQ(fenox.disk.Names("work"), std::vector<std::string>{"abc.txt"});
}

// Z.TXT would sort after C.TXT, yet it keeps number 1 and the blank moves on to C.TXT as number 2.
// Sorting the table again after a rename would change both lines.
TEST(RenameOneTest, KeepsTheTableInItsOrderAfterARename) {
  RenameSession fenox;
  fenox.File("work/b.txt", "b");
  fenox.File("work/c.txt", "c");
  std::string out = fenox.Run("rz.txt\r x");
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", "B       .TXT", 1)) + kRenamePrompt + TypedLine("z.txt") +
                     Out("File 'C:\\WORK\\B       .TXT' renamed to 'C:\\WORK\\Z       .TXT'\n") +
                     Prompt(EntryLine(1, "C:", "Z       .TXT", 1)) + Out("\n") +
                     ExitAt(EntryLine(2, "C:", "C       .TXT", 1)));
}

// A.TXT, B.OLD, B.TXT, C.DOC and D.TXT.
struct WildcardRenameSession : RenameSession {
  WildcardRenameSession() {
    // Each file contains its own original name, so its contents tell which file now stands under a
    // given name.
    for (const char* name : {"a.txt", "b.old", "b.txt", "c.doc", "d.txt"}) File(std::string("work/") + name, name);
  }
};

// Builds the question only, with padded names and no path. The reply the program prints after it,
// such as "Yes  " or the abort message, is added by each test.
std::string Question(const std::string& from, const std::string& to) {
  return "Rename '" + from + "' to '" + to + "' (Y/N/A) -> ";
}

const std::string kMatchingPrompt = "Rename files matching wildcard -> ";
const std::string kToPrompt = "Rename files to                -> ";

TEST(RenameWildcardTest, AsksForEachMatchingEntryAndReportsEachOutcome) {
  WildcardRenameSession fenox;
  std::string out = fenox.Run("r*\rz:*.txt\r*.txt\r*.old\ryynx");
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", "A       .TXT", 1)) + kRenamePrompt + TypedLine("*") + kMatchingPrompt +
                     TypedLine("z:*.txt") + Out("\aIllegal file name given: Z:*.TXT\n") + kMatchingPrompt +
                     TypedLine("*.txt") + kToPrompt + TypedLine("*.old") + Question("A       .TXT", "A       .OLD") +
                     "Yes  " + Out("Done\n") + Question("B       .TXT", "B       .OLD") + "Yes  " +
                     // B.OLD exists: the rename fails and replaces nothing.
                     Out("Error in renaming\n") + Question("D       .TXT", "D       .OLD") + Out("No\n") +
                     ExitAt(EntryLine(1, "C:", "A       .OLD", 1)));
  // Only A.OLD is in upper case, because it is the one file that was renamed; the others keep the
  // host names they were created with.
  EXPECT_EQ(fenox.disk.Names("work"), (std::vector<std::string>{"A.OLD", "b.old", "b.txt", "c.doc", "d.txt"}));
  // Had B.TXT replaced this file, it would now read "b.txt".
  EXPECT_EQ(fenox.disk.ReadBack("work/b.old"), "b.old");
}

// The y renames A.TXT and the a answers the question for B.TXT. D.TXT also matches but is never
// asked about, and A.NEW is not turned back into A.TXT.
TEST(RenameWildcardTest, AStopsAtOnceAndKeepsTheRenamesDone) {
  WildcardRenameSession fenox;
  std::string out = fenox.Run("r*\r*.txt\r*.new\ryax");
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", "A       .TXT", 1)) + kRenamePrompt + TypedLine("*") + kMatchingPrompt +
                     TypedLine("*.txt") + kToPrompt + TypedLine("*.new") + Question("A       .TXT", "A       .NEW") +
                     "Yes  " + Out("Done\n") + Question("B       .TXT", "B       .NEW") +
                     Out("ABORT <== Aborting renaming\n") + ExitAt(EntryLine(1, "C:", "A       .NEW", 1)));
  EXPECT_EQ(fenox.disk.Names("work"), (std::vector<std::string>{"A.NEW", "b.old", "b.txt", "c.doc", "d.txt"}));
}

// The first pattern is valid and matches three files, but the empty second answer ends the command
// before any question, and the next key is read as a command again.
TEST(RenameWildcardTest, EndsQuietlyWhenAPatternIsLeftEmpty) {
  WildcardRenameSession fenox;
  std::string out = fenox.Run("r*\r*.txt\r\rx");
  std::string a = EntryLine(1, "C:", "A       .TXT", 1);
  EXPECT_EQ(out, Prompt(a) + kRenamePrompt + TypedLine("*") + kMatchingPrompt + TypedLine("*.txt") + kToPrompt + TypedLine("") +
                     ExitAt(a));
  EXPECT_EQ(fenox.disk.Names("work").size(), 5u);
}

}  // namespace
