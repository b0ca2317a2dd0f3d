// Whole runs from the command line: switches, the spec and its completion, the first scan,
// the banner, and the two ways the start-up refuses to run.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/testing/hooks.h"
#include "tests/fenox/fenox_test_support.h"
#include "tests/fenox/fenox_texts.h"

namespace {

using namespace fenox_test;

// FENOX started in C:\WORK over the sample directory, drive B: holding one file.
struct StartFenox : Fenox {
  // Files are made before DOS is started over them. The run begins in C:\WORK, so a spec without a
  // drive is resolved there.
  StartFenox() {
    MakeSampleDirectory(disk, "work");
    // 2048 bytes are exactly 2K, the size DriveLetterTest expects both in the totals and in the
    // entry line.
    disk.MakeFile("floppy/disk.txt", std::string(2048, 'd'));
    // A fixed time stamp keeps the date column at 01-Jan-2000 whatever day the test runs.
    disk.SetTime("floppy/disk.txt", 2000, 1, 1, 12, 0, 0);
    StartDos("B=floppy;C=", "work");
  }
};

const std::string kExit = Out("X] eXit\n");
// The K figure sums file sizes rounded up one by one: 13501 bytes as a whole would round to 14K,
// but the five files together show 15K.
const std::string kSampleTotals = TotalsLines(5, 13501, 15, "C:\\WORK\\");

// The place is a zero-based index in name order and serves both as the entry's number and as its
// index in kSampleEntries.
std::string SampleEntry(int place) { return EntryLine(place, kSampleEntries[place]); }

// The walk through every entry with blanks, from the first, and back to the first.
std::string WalkOf(const std::vector<std::string>& lines) {
  std::string walk;
  for (const std::string& line : lines) walk += line + kBracket + Out("\n");
  // Stepping past the last entry writes one extra line end before the first entry shows again. The
  // caller appends that repeated entry with the key typed at it.
  return walk + Out("\n");
}

TEST(StartUpTest, ShowsTheCurrentDirectoryByNameWithTheMainHelpPageWithoutArguments) {
  StartFenox fenox;
  fenox.machine.TypeWhenAsked("x");
  EXPECT_EQ(fenox.Run({}), 0);
  EXPECT_EQ(fenox.machine.stdoutBytes, kTitleLines + kMainHelpPage + kSampleTotals + SampleEntry(0) + kBracket + kExit);
}

TEST(StartUpTest, EndsWithExitCodeZeroAndEveryEntryReleased) {
  StartFenox fenox;
  fenox.machine.TypeWhenAsked("X");
  EXPECT_EQ(fenox.Run({}), 0);
  // Checked while the fixture is still alive, so the zero comes from the run's own clean-up and
  // not from the fixture's destructor.
  EXPECT_EQ(pc::HeapInUse(), 0u);
}

TEST(StartUpTest, WalksTheEntriesInNameOrder) {
  StartFenox fenox;
  // Five blanks step through five entries, the fifth wrapping round to the first, so the x is read
  // at entry 0 again.
  fenox.machine.TypeWhenAsked("     x");
  EXPECT_EQ(fenox.Run({"-?"}), 0);
  std::vector<std::string> lines;
  for (int i = 0; i < 5; ++i) lines.push_back(SampleEntry(i));
  EXPECT_EQ(fenox.machine.stdoutBytes, kTitleLines + kSampleTotals + WalkOf(lines) + SampleEntry(0) + kBracket + kExit);
}

TEST(StartUpTest, StartsWithoutTheHelpPageAfterOneMenuSwitchAndWithItAfterTwo) {
  StartFenox once;
  once.machine.TypeWhenAsked("x");
  EXPECT_EQ(once.Run({"-?"}), 0);
  EXPECT_EQ(once.machine.stdoutBytes, kTitleLines + kSampleTotals + SampleEntry(0) + kBracket + kExit);
}

// Both spellings flip the same setting, which starts on: -? turns the page off and -/ turns it
// back on.
TEST(StartUpTest, ShowsTheHelpPageAgainAfterASecondMenuSwitch) {
  StartFenox twice;
  twice.machine.TypeWhenAsked("x");
  EXPECT_EQ(twice.Run({"-?", "-/"}), 0);
  EXPECT_EQ(twice.machine.stdoutBytes, kTitleLines + kMainHelpPage + kSampleTotals + SampleEntry(0) + kBracket + kExit);
}

TEST(StartUpTest, LeavesThePathLineOutWithThePathSwitch) {
  StartFenox fenox;
  fenox.machine.TypeWhenAsked("x");
  EXPECT_EQ(fenox.Run({"-?", "-P"}), 0);
  // An empty path argument makes TotalsLines expect no path line; the counts stay the same.
  EXPECT_EQ(fenox.machine.stdoutBytes,
            kTitleLines + TotalsLines(5, 13501, 15, "") + SampleEntry(0) + kBracket + kExit);
}

struct OrderCase {
  std::vector<std::string> arguments;
  // places[i] is the index in kSampleEntries of the entry shown at position i. With {3, 4, 1, 2,
  // 0} the first entry shown is the fourth by name.
  std::vector<int> places;  // the name-order places of the entries as shown
};

void PrintTo(const OrderCase& c, std::ostream* out) {
  *out << (c.arguments.empty() ? "no switches" : ::testing::PrintToString(c.arguments));
}

class StartUpOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(StartUpOrderTest, SortsByTheSwitchesOrder) {
  StartFenox fenox;
  fenox.machine.TypeWhenAsked("     x");
  // The menu switch comes first in each case, so the help page stays out of the expected output.
  std::vector<std::string> arguments{"-?"};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  EXPECT_EQ(fenox.Run(arguments), 0);
  std::vector<std::string> lines;
  // The number follows the shown position and only the text follows the name order, so
  // SampleEntry(places[i]) would number the lines wrongly.
  for (int i = 0; i < 5; ++i) lines.push_back(EntryLine(i, kSampleEntries[GetParam().places[i]]));
  EXPECT_EQ(fenox.machine.stdoutBytes, kTitleLines + kSampleTotals + WalkOf(lines) + lines[0] + kBracket + kExit);
}

// Each double-dash order is the exact reverse of its single-dash one. The last case is a single
// argument holding a blank: it ends in size order, so both switches in it are read and the later
// one wins.
INSTANTIATE_TEST_SUITE_P(
    Switches, StartUpOrderTest,
    ::testing::Values(OrderCase{{"-s"}, {3, 4, 1, 2, 0}}, OrderCase{{"-S"}, {3, 4, 1, 2, 0}},
                      OrderCase{{"--s"}, {0, 2, 1, 4, 3}}, OrderCase{{"--S"}, {0, 2, 1, 4, 3}},
                      OrderCase{{"-d"}, {4, 2, 1, 3, 0}}, OrderCase{{"--d"}, {0, 3, 1, 2, 4}},
                      OrderCase{{"-e"}, {3, 0, 4, 1, 2}}, OrderCase{{"--n"}, {4, 3, 2, 1, 0}},
                      // A later switch overrides an earlier one; only two characters count.
                      OrderCase{{"-s", "-nfoo"}, {0, 1, 2, 3, 4}}, OrderCase{{"-d -s"}, {3, 4, 1, 2, 0}}));

// The directory name is completed to all its files, and the second word, readme.txt, has no effect
// on the listing.
TEST(StartUpTest, ShowsADirectoryNamedOnTheCommandLine) {
  StartFenox fenox;
  fenox.machine.TypeWhenAsked("x");
  EXPECT_EQ(fenox.Run({"-?", "src", "readme.txt"}), 0);
  EXPECT_EQ(fenox.machine.stdoutBytes, kTitleLines + TotalsLines(1, 100, 1, "C:\\WORK\\SRC\\") +
                                           EntryLine(0, "C:MAIN    .C   08-Aug-1988     1K :") + kBracket + kExit);
}

class DriveLetterTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DriveLetterTest, ShowsTheCurrentDirectoryOfTheDrive) {
  StartFenox fenox;
  fenox.machine.TypeWhenAsked("x");
  EXPECT_EQ(fenox.Run({"-?", GetParam()}), 0);
  EXPECT_EQ(fenox.machine.stdoutBytes, kTitleLines + TotalsLines(1, 2048, 2, "B:\\") +
                                           EntryLine(0, "B:DISK    .TXT 01-Jan-2000     2K :") + kBracket + kExit);
}

INSTANTIATE_TEST_SUITE_P(Specs, DriveLetterTest, ::testing::Values("b", "b:", "B:", "b:*.*"));

// An unknown switch is looked up as a path below the current directory. The failure is reported
// ahead of the title, and the run goes on in the default directory with status 0.
TEST(StartUpTest, TakesAWordThatNamesNoSwitchAsTheSpec) {
  StartFenox fenox;
  fenox.machine.TypeWhenAsked("x");
  EXPECT_EQ(fenox.Run({"-?", "-x"}), 0);
  EXPECT_EQ(fenox.machine.stdoutBytes,
            Out("Path 'C:\\WORK\\-X\\' does not exist or empty.\nUsing default directory on specified drive.\n") +
                kTitleLines + kSampleTotals + SampleEntry(0) + kBracket + kExit);
}

struct RefusedSpec {
  const char* spec;
  const char* shown;
};

void PrintTo(const RefusedSpec& c, std::ostream* out) { *out << ::testing::PrintToString(std::string(c.spec)); }

class BadSpecTest : public ::testing::TestWithParam<RefusedSpec> {};

TEST_P(BadSpecTest, EndsWithExitCodeOneAndSaysTheSpecIsNotValid) {
  StartFenox fenox;
  // No key is queued, because the refusal comes before any prompt.
  EXPECT_EQ(fenox.Run({GetParam().spec}), 1);
  EXPECT_EQ(fenox.machine.stdoutBytes,
            Out(std::string("File name string '") + GetParam().shown + "' is not a valid file string\n"));
}

INSTANTIATE_TEST_SUITE_P(Specs, BadSpecTest,
                         ::testing::Values(RefusedSpec{"q:foo", "q:foo\\*.*"}, RefusedSpec{"h:", "h:*.*"},
                                           RefusedSpec{"g:*.txt", "g:*.txt"}));

// The major version as DOS reports it, and whether FENOX runs on it (bit 7 is not part of
// the version; a reported 0 is DOS 1).
struct DosVersionCase {
  // Masking off bit 7 turns 0x81 into 1, which is refused, and 0x83 into 3, which runs.
  uint8_t major;
  bool runs;
};

void PrintTo(const DosVersionCase& c, std::ostream* out) { *out << "DOS " << static_cast<int>(c.major); }

class DosVersionTest : public ::testing::TestWithParam<DosVersionCase> {};

TEST_P(DosVersionTest, RefusesDosOneBeforeAnythingElse) {
  Fenox fenox;
  MakeSampleDirectory(fenox.disk, "work");
  // DOS is started through the disk here to pass the version under test; StartFenox would already
  // have started it in its constructor.
  fenox.disk.StartDos("C=", "work", dos::Version{GetParam().major, 0});
  // Queued for the refused versions too, so that KeysLeft can show the key was never read.
  fenox.machine.TypeWhenAsked("x");
  if (GetParam().runs) {
    EXPECT_EQ(fenox.Run({}), 0);
    EXPECT_NE(fenox.machine.stdoutBytes.find(SampleEntry(0)), std::string::npos);
  } else {
    EXPECT_EQ(fenox.Run({}), 1);
    EXPECT_EQ(fenox.machine.stdoutBytes, Out("Requires DOS 2.0 or greater\n"));
    EXPECT_EQ(fenox.machine.KeysLeft(), 1u) << "no key is read";
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, DosVersionTest,
                         ::testing::Values(DosVersionCase{1, false}, DosVersionCase{0, false},
                                           DosVersionCase{0x81, false}, DosVersionCase{2, true},
                                           DosVersionCase{0x83, true}));

TEST(StartUpTest, UsesOnlyTheDrivesAToPWhenDosReportsMore) {
  Fenox fenox;
  fenox.disk.MakeDirectory("z");
  fenox.StartDos("C=;Z=z");
  // Called directly so that the letters can be checked before the run. Z: has a directory behind
  // it, yet its spec is refused because the letters stop at P.
  LearnDriveLetters();
  EXPECT_EQ(SweepState.driveLetters, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(fenox.Run({"z:"}), 1);
  EXPECT_EQ(fenox.machine.stdoutBytes, Out("File name string 'z:*.*' is not a valid file string\n"));
}

TEST(StartUpTest, StopsAtThreeHundredEightyFourEntries) {
  Fenox fenox;
  // One file more than the limit, with numbers padded to three digits (f000 to f384) so that the
  // names have equal length.
  for (int i = 0; i < 385; ++i) fenox.disk.MakeFile("many/f" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") +
                                                    std::to_string(i) + ".dat", "x");
  fenox.StartDos("C=", "many");
  fenox.machine.TypeWhenAsked("x");
  EXPECT_EQ(fenox.Run({"-?"}), 0);
  const std::string& out = fenox.machine.stdoutBytes;
  // The scan comes before the banner, so its message stands ahead of the title lines.
  std::string expectedStart = Out("Too many files.  Terminating search.\n") + kTitleLines;
  ASSERT_EQ(out.substr(0, expectedStart.size()), expectedStart);
  // Each one-byte file counts as a full 1K, hence 384 bytes but 384K.
  EXPECT_NE(out.find(Out("\n\t384 files, using 384 bytes (384K)")), std::string::npos);
}

}  // namespace
