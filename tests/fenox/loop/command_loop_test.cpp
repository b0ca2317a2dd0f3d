// The command loop: the walk in both directions with its banners, the prefixes and the
// directory refusals, the loop's own answers, and the commands of an empty table.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/fenox/fenox_test_support.h"
#include "tests/fenox/fenox_texts.h"

namespace {

using namespace fenox_test;

// The prompt leaves the cursor between its brackets, so a key's echo starts with its letter and a
// new ']' that overwrite the blank and the old bracket. That is why every answer expected below
// opens in the form "X]".
const std::string kExit = Out("X] eXit\n");
const std::string kBackwards = Out("     -------------Backwards------------\n");
const std::string kForewards = Out("     -------------Forewards------------\n");
// The totals follow from the sample files: 10000 + 500 + 3000 + 1 = 13501 bytes and 10 + 1 + 3 + 1
// = 15K. SRC counts as a file but adds no size. The constant is built from kTitleLines during
// static initialization, so the header that defines kTitleLines must stay included above.
const std::string kStart = kTitleLines + TotalsLines(5, 13501, 15, "C:\\WORK\\");

// The sample entry at `place` of the name order, with its prompt.
std::string At(int place) { return EntryLine(place, kSampleEntries[place]) + kBracket; }

// FENOX started without its help page in C:\WORK over the sample directory.
struct LoopFenox : Fenox {
  // The base constructor has already started DOS at the disk's root, so DOS is started again here
  // with WORK as the current directory. The directory "void" lies beside WORK and therefore stays
  // out of the listing and its totals.
  LoopFenox() {
    MakeSampleDirectory(disk, "work");
    disk.MakeDirectory("void");
    StartDos("C=", "work");
  }
  // Runs with `keys` typed at the prompts (an X is added) and returns what the loop printed
  // after the banner.
  std::string LoopOutput(const std::string& keys, const std::string& arguments = "-?") {
    // Keys that a test queued on the machine beforehand come first, then `keys`, then the X that
    // ends the run. Run gives -1 if the program returns without ending itself, so 0 also proves a
    // regular exit.
    machine.TypeWhenAsked(keys + "x");
    EXPECT_EQ(Run({arguments}), 0);
    const std::string& out = machine.stdoutBytes;
    EXPECT_EQ(out.substr(0, kStart.size()), kStart);
    // substr throws when its start lies past the end, so output shorter than the banner is handed
    // back whole and the test fails on a readable difference.
    return out.size() < kStart.size() ? out : out.substr(kStart.size());
  }
};

// The same session is run twice, once all typed and once with two pastes, and both must print the
// same. The pasted "dy" may thus leave no trace at all, while the pasted name must reach the
// jump's line prompt complete.
TEST(PasteTest, APasteAtTheCommandPromptRunsNoCommandAndALinePromptTakesItWhole) {
  LoopFenox typed;
  const std::string expected = typed.LoopOutput("  jZERO.DAT\r");
  // "dy" pasted on README.TXT would delete it if its keys counted as typed.
  LoopFenox pasted;
  // The order of these calls is the order in which the program meets the input: two blanks to
  // reach README.TXT, the paste at its prompt, then the jump and its name. LoopOutput adds the
  // carriage return and the X.
  pasted.machine.TypeWhenAsked("  ");
  pasted.machine.Paste("dy");
  pasted.machine.TypeWhenAsked("j");
  pasted.machine.Paste("ZERO.DAT");
  EXPECT_EQ(pasted.LoopOutput("\r"), expected);
  // Checked on the disk as well, since equal output alone would not prove that the file was kept.
  EXPECT_TRUE(pasted.disk.Exists("work/readme.txt"));
}

TEST(WalkTest, GoesForwardWithBlankAndCarriageReturn) {
  LoopFenox fenox;
  EXPECT_EQ(fenox.LoopOutput(" \r"), At(0) + Out("\n") + At(1) + Out("\n") + At(2) + kExit);
}

// Five blanks on five entries: the first four step to ZERO.DAT, and the fifth wraps to BIG.BIN,
// which shows as a second newline.
TEST(WalkTest, WrapsFromTheLastEntryToTheFirstWithAnExtraNewline) {
  LoopFenox fenox;
  EXPECT_EQ(fenox.LoopOutput("     "),
            At(0) + Out("\n") + At(1) + Out("\n") + At(2) + Out("\n") + At(3) + Out("\n") + At(4) + Out("\n\n") +
                At(0) + kExit);
}

// The step from the first entry to the last is a wrap too, so its extra newline comes before the
// banner that announces the new direction.
TEST(WalkTest, GoesBackFromTheFirstEntryToTheLastAndAnnouncesTheDirection) {
  LoopFenox fenox;
  EXPECT_EQ(fenox.LoopOutput("b"), At(0) + Out("B]ack\n\n") + kBackwards + At(4) + kExit);
}

// Three steps back go from place 0 to 4, 3 and 2, and only the first prints the banner because the
// direction does not change again. The blank then turns the walk and moves on to place 3.
TEST(WalkTest, TakesBackspaceAsBAndAnnouncesTheTurnForwards) {
  LoopFenox fenox;
  EXPECT_EQ(fenox.LoopOutput("\b\bB "), At(0) + Out("B]ack\n\n") + kBackwards + At(4) + Out("B]ack\n") + At(3) +
                                            Out("B]ack\n") + At(2) + Out("\n") + kForewards + At(3) + kExit);
}

// Both steps go backwards, and without the help page between them the second would print no
// banner, as the test above shows.
TEST(WalkTest, AnnouncesBackwardsAgainAfterACommandThatPrintedMuch) {
  LoopFenox fenox;
  EXPECT_EQ(fenox.LoopOutput("b?b"), At(0) + Out("B]ack\n\n") + kBackwards + At(4) + Out("?\n") + kTitleLines +
                                         kMainHelpPage + TotalsLines(5, 13501, 15, "C:\\WORK\\") + At(4) +
                                         Out("B]ack\n") + kBackwards + At(3) + kExit);
}

// The three keys leave no echo and no fresh prompt: the blank's newline follows directly on the
// first prompt.
TEST(WalkTest, DoesNothingForCtrlQCtrlSAndDeleteAndReadsTheNextKeyAtOnce) {
  LoopFenox fenox;
  EXPECT_EQ(fenox.LoopOutput("\x11\x13\x7f "), At(0) + Out("\n") + At(1) + kExit);
}

// Shared by the refusal, illegal command and empty table tests. Both members are C strings, so a
// zero key cannot be given here; `afterPrompt` is written with plain '\n' and goes through Out
// before it is compared.
struct RefusalCase {
  const char* keys;
  const char* afterPrompt;  // what follows the prompt of the entry that stays current
};

// GoogleTest finds this by the argument's type, so it must stay in the type's namespace. Without
// it the parameter would be printed as raw bytes, pointers included; PrintToString also escapes
// control keys such as "\x13".
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << ::testing::PrintToString(std::string(c.keys)); }

class PrefixRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PrefixRefusalTest, RefusesAKeyThatThePrefixDoesNotAllow) {
  LoopFenox fenox;
  EXPECT_EQ(fenox.LoopOutput(GetParam().keys), At(0) + Out(GetParam().afterPrompt) + At(0) + kExit)
      << GetParam().keys;
}

// An accepted prefix is echoed and the bracket reopened with two backspaces, so the next key lands
// in the same place. In "@-~" both '@' and '-' are taken as prefixes and only '~' is refused.
// Ctrl-S, ignored at a bare prompt, is refused after a prefix and echoed as a blank.
INSTANTIATE_TEST_SUITE_P(
    Keys, PrefixRefusalTest,
    ::testing::Values(RefusalCase{"-+", "- ]\b\b+] \aIllegal option with switch\n"},
                      RefusalCase{"-x", "- ]\b\bX] \aIllegal option with switch\n"},
                      RefusalCase{"+c", "+ ]\b\bC] \aIllegal option with switch\n"},
                      RefusalCase{"+W", "+ ]\b\bW] \aIllegal option with switch\n"},
                      RefusalCase{"~n", "~ ]\b\bN] \aIllegal option with switch\n"},
                      RefusalCase{"-\x13", "- ]\b\b ] \aIllegal option with switch\n"},
                      RefusalCase{"@-~", "@ ]\b\b- ]\b\b~] \aIllegal option with switch\n"}));

class DirectoryRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// The directory SRC is the fourth entry.
TEST_P(DirectoryRefusalTest, RefusesAFileCommandOnADirectory) {
  LoopFenox fenox;
  // Three blanks lead to place 3, and after the refusal the same entry must be shown again, not
  // the next one.
  EXPECT_EQ(fenox.LoopOutput(std::string("   ") + GetParam().keys),
            At(0) + Out("\n") + At(1) + Out("\n") + At(2) + Out("\n") + At(3) + Out(GetParam().afterPrompt) + At(3) +
                kExit)
      << GetParam().keys;
}

// Commands behind a prefix get the same answer as bare ones, after the prefix has had its own
// echo. A small letter is echoed as a capital, so "c" and "R" look alike on the screen.
INSTANTIATE_TEST_SUITE_P(
    Keys, DirectoryRefusalTest,
    ::testing::Values(RefusalCase{"c", "C] \aIllegal option for subdirectory\n"},
                      RefusalCase{"d", "D] \aIllegal option for subdirectory\n"},
                      RefusalCase{"h", "H] \aIllegal option for subdirectory\n"},
                      RefusalCase{"n", "N] \aIllegal option for subdirectory\n"},
                      RefusalCase{"R", "R] \aIllegal option for subdirectory\n"},
                      RefusalCase{"t", "T] \aIllegal option for subdirectory\n"},
                      RefusalCase{"u", "U] \aIllegal option for subdirectory\n"},
                      RefusalCase{"v", "V] \aIllegal option for subdirectory\n"},
                      RefusalCase{"-c", "- ]\b\bC] \aIllegal option for subdirectory\n"},
                      RefusalCase{"-h", "- ]\b\bH] \aIllegal option for subdirectory\n"},
                      RefusalCase{"-v", "- ]\b\bV] \aIllegal option for subdirectory\n"},
                      RefusalCase{"-n", "- ]\b\bN] \aIllegal option for subdirectory\n"},
                      RefusalCase{"+n", "+ ]\b\bN] \aIllegal option for subdirectory\n"}));

class IllegalCommandTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(IllegalCommandTest, SaysSoAndShowsTheEntryAgain) {
  LoopFenox fenox;
  EXPECT_EQ(fenox.LoopOutput(GetParam().keys), At(0) + Out(GetParam().afterPrompt) + At(0) + kExit);
}

// This answer has no bell, unlike the two refusals above. Control keys are echoed as a blank, and
// a line feed is an illegal command although a carriage return steps forward.
INSTANTIATE_TEST_SUITE_P(Keys, IllegalCommandTest,
                         ::testing::Values(RefusalCase{"k", "K] Illegal command\n"},
                                           RefusalCase{"G", "G] Illegal command\n"},
                                           RefusalCase{"1", "1] Illegal command\n"},
                                           RefusalCase{"\x01", " ] Illegal command\n"},
                                           RefusalCase{"\n", " ] Illegal command\n"},
                                           RefusalCase{"o", "O] Illegal command\n"},
                                           RefusalCase{"q", "Q] Illegal command\n"}));

// Two extended keys give four refusals: each zero is echoed as a blank, and the scan code that
// follows is read as the letter with the same value. K and O are no commands, so the entry stays
// at place 1 throughout.
TEST(ExtendedKeyTest, HandlesTheZeroAndTheScanCodeAsTwoKeys) {
  LoopFenox fenox;
  fenox.machine.TypeWhenAsked(" ");
  fenox.machine.PressExtended(0x4B);  // left arrow: scan code 'K'
  fenox.machine.PressExtended(0x4F);  // End: scan code 'O'
  EXPECT_EQ(fenox.LoopOutput(""), At(0) + Out("\n") + At(1) + Out(" ] Illegal command\n") + At(1) +
                                      Out("K] Illegal command\n") + At(1) + Out(" ] Illegal command\n") + At(1) +
                                      Out("O] Illegal command\n") + At(1) + kExit);
}

TEST(InfoCommandTest, ShowsTheSizeAndTimeOfTheEntry) {
  LoopFenox fenox;
  EXPECT_EQ(fenox.LoopOutput("  i"),
            At(0) + Out("\n") + At(1) + Out("\n") + At(2) + Out("I]nfo:    3000 bytes  Time = 14:07\n") + At(2) + kExit);
}

// The X directly after 'j' must end the run, which shows that the refused jump asks for no name.
// LoopOutput passes a single argument, so this test runs the program itself and compares only the
// end of the output.
TEST(JumpCommandTest, OnlyWorksInNameAndExtensionOrder) {
  LoopFenox fenox;
  fenox.machine.TypeWhenAsked("jx");
  EXPECT_EQ(fenox.Run({"-?", "--d"}), 0);
  std::string out = fenox.machine.stdoutBytes;
  EXPECT_EQ(out.substr(out.size() - (Out("J]ump only works in name, ext order\n") + At(0) + kExit).size()),
            Out("J]ump only works in name, ext order\n") + At(0) + kExit);
}

// The walk stands at place 2 when the order changes. ZERO.DAT, the oldest file, then comes first
// and is numbered 1, where At(4) would number it 5. TypedLine stays outside Out because its line
// ends are already spelled out.
TEST(SortCommandTest, SortsAnewAndStartsAgainAtTheFirstEntry) {
  LoopFenox fenox;
  EXPECT_EQ(fenox.LoopOutput("  sd\r"), At(0) + Out("\n") + At(1) + Out("\n") + At(2) + "S]ort order -> " +
                                            TypedLine("d") + EntryLine(0, kSampleEntries[4]) + kBracket + kExit);
}

// Sorting by name leaves the entries as they were, yet the place and direction are still reset:
// the last 'b' wraps from the first entry and announces the turn again.
TEST(SortCommandTest, TurnsTheWalkForwardsAfterANewOrder) {
  LoopFenox fenox;
  EXPECT_EQ(fenox.LoopOutput("bsn\rb"), At(0) + Out("B]ack\n\n") + kBackwards + At(4) + "S]ort order -> " +
                                            TypedLine("n") + At(0) + Out("B]ack\n\n") + kBackwards + At(4) + kExit);
}

// With only a carriage return as the answer, the next 'b' goes from place 4 to 3 without a banner,
// so neither place nor direction was touched.
TEST(SortCommandTest, KeepsPlaceAndDirectionOnAnEmptyAnswer) {
  LoopFenox fenox;
  EXPECT_EQ(fenox.LoopOutput("bs\rb"), At(0) + Out("B]ack\n\n") + kBackwards + At(4) + "S]ort order -> " +
                                           TypedLine("") + At(4) + Out("B]ack\n") + At(3) + kExit);
}

// `page` points at one of the fixed pages and is read only when the test runs, so it must name an
// object that lives as long as the program.
struct HelpCase {
  const char* keys;
  const char* echo;
  const std::string* page;
};

void PrintTo(const HelpCase& c, std::ostream* out) { *out << ::testing::PrintToString(std::string(c.keys)); }

class HelpCommandTest : public ::testing::TestWithParam<HelpCase> {};

// The run starts with "-?", which keeps the help page out of the opening banner, but asking for it
// still shows it. The title and totals are printed around the page and the current entry does not
// change.
TEST_P(HelpCommandTest, ShowsThePageOfThePrefixWhateverMenuPrintingSays) {
  LoopFenox fenox;
  EXPECT_EQ(fenox.LoopOutput(GetParam().keys), At(0) + Out(GetParam().echo) + kTitleLines + *GetParam().page +
                                                   TotalsLines(5, 13501, 15, "C:\\WORK\\") + At(0) + kExit);
}

INSTANTIATE_TEST_SUITE_P(Keys, HelpCommandTest,
                         ::testing::Values(HelpCase{"?", "?\n", &kMainHelpPage}, HelpCase{"/", "?\n", &kMainHelpPage},
                                           HelpCase{"-?", "- ]\b\b?\n", &kMinusHelpPage},
                                           HelpCase{"+/", "+ ]\b\b?\n", &kPlusHelpPage}));

// Only the start of the answer is compared, up to the page's first two tabs; the rest of the page
// is not checked here.
TEST(HelpCommandTest, ShowsTheRightsPageAfterTheHiddenPrefix) {
  LoopFenox fenox;
  std::string out = fenox.LoopOutput("~?");
  std::string start = At(0) + Out("~ ]\b\b?\n") + kTitleLines + Out("\t\t");
  EXPECT_EQ(out.substr(0, start.size()), start);
}

// The printer must receive exactly the listing: neither the echo of "@?" before it nor the prompts
// and the step after it are copied.
TEST(PrinterTest, SendsTheNextListingToThePrinterToo) {
  LoopFenox fenox;
  std::string banner = kTitleLines + kMainHelpPage + TotalsLines(5, 13501, 15, "C:\\WORK\\");
  EXPECT_EQ(fenox.LoopOutput("@? "), At(0) + Out("@ ]\b\b?\n") + banner + At(0) + Out("\n") + At(1) + kExit);
  EXPECT_EQ(fenox.machine.printerBytes, banner);
}

// The blank uses up the '@', so the help page asked for next goes to the screen alone.
// LoopOutput's result is dropped, but its own checks of exit code and banner still apply.
TEST(PrinterTest, ReachesOnlyTheCommandOfTheSamePass) {
  LoopFenox fenox;
  fenox.LoopOutput("@ ?");
  EXPECT_EQ(fenox.machine.printerBytes, "");
}

// The plain test below does not derive from this class. They can share the name because the
// parameterized suite is registered with the prefix "Keys/".
class EmptyTableTest : public ::testing::TestWithParam<RefusalCase> {};

// A step in either direction on an empty table answers like a wrap, with two newlines, and going
// back still announces the direction. LoopFenox is not used because its banner check expects the
// sample's totals.
TEST(EmptyTableTest, ShowsNoFilesInPlaceOfAnEntry) {
  Fenox fenox;
  fenox.disk.MakeDirectory("void");
  fenox.StartDos("C=", "void");
  fenox.machine.TypeWhenAsked(" bx");
  EXPECT_EQ(fenox.Run({"-?"}), 0);
  EXPECT_EQ(fenox.machine.stdoutBytes, kTitleLines + TotalsLines(0, 0, 0, "C:\\VOID\\") + "No files. " + kBracket +
                                           Out("\n\n") + "No files. " + kBracket + Out("B]ack\n\n") + kBackwards +
                                           "No files. " + kBracket + kExit);
}

TEST_P(EmptyTableTest, AnswersNoFileForACommandOnTheCurrentEntry) {
  Fenox fenox;
  fenox.disk.MakeDirectory("void");
  fenox.StartDos("C=", "void");
  fenox.machine.TypeWhenAsked(std::string(GetParam().keys) + "x");
  EXPECT_EQ(fenox.Run({"-?"}), 0);
  EXPECT_EQ(fenox.machine.stdoutBytes, kTitleLines + TotalsLines(0, 0, 0, "C:\\VOID\\") + "No files. " + kBracket +
                                           Out(GetParam().afterPrompt) + "No files. " + kBracket + kExit)
      << GetParam().keys;
  // The commands must also leave the disk alone: the directory is still empty after the run.
  EXPECT_EQ(fenox.disk.Names("void"), std::vector<std::string>{});
}

// The prefixed forms are refused too, after the prefix's normal echo, and no line prompt opens:
// the X that follows is read as a command.
INSTANTIATE_TEST_SUITE_P(Keys, EmptyTableTest,
                         ::testing::Values(RefusalCase{"c", "C] No file\n"}, RefusalCase{"d", "D] No file\n"},
                                           RefusalCase{"h", "H] No file\n"}, RefusalCase{"i", "I] No file\n"},
                                           RefusalCase{"n", "N] No file\n"}, RefusalCase{"r", "R] No file\n"},
                                           RefusalCase{"T", "T] No file\n"}, RefusalCase{"u", "U] No file\n"},
                                           RefusalCase{"v", "V] No file\n"}, RefusalCase{"-c", "- ]\b\bC] No file\n"},
                                           RefusalCase{"-h", "- ]\b\bH] No file\n"},
                                           RefusalCase{"-V", "- ]\b\bV] No file\n"}));

}  // namespace
