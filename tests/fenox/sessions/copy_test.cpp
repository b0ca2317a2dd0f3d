// C, -C, M and P: targets, the copy line, the overwrite question, verification, the source's
// time on the target, key aborts and every failure message.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fenox/commands/copy.h"
#include "fenox/commands/crc.h"
#include "fenox/services/disk_services.h"
#include "platform/testing/hooks.h"
#include "tests/fenox/fenox_test_support.h"
#include "tests/platform/platform_test_support.h"

namespace {

using namespace fenox_test;
using pc::HostCall;
using pc::HostError;

// Bytes that differ from block to block, so that a lost or repeated block shows.
std::string Pattern(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>('a' + (i / 7 + i % 13) % 26);
  return bytes;
}

// FENOX viewing C:\WORK\ with README.TXT (3000 bytes) and NOTES.TXT (5 bytes); B: is the
// directory floppy, empty.
struct CopySession : Session {
  CopySession() {
    File("work/readme.txt", Pattern(3000));
    File("work/notes.txt", "notes");
    disk.MakeDirectory("floppy");
  }
  std::string Run(std::string_view keys, std::string_view drives = "C=;B=floppy") {
    return Session::Run(keys, {"-?"}, "work", drives);
  }
};

const std::string kNotes = "NOTES   .TXT", kReadme = "README  .TXT";
std::string Notes(char mark = ' ') { return EntryLine(1, "C:", kNotes, 1, mark); }
std::string Readme(char mark = ' ') { return EntryLine(2, "C:", kReadme, 3, mark); }

TEST(CopyOneTest, CopiesToADriveVerifiesAndGivesTheTargetTheSourcesTime) {
  CopySession fenox;
  std::string out = fenox.Run(" cb:v\rx");
  EXPECT_EQ(out, Prompt(Notes()) + Out("\n") + Prompt(Readme()) + "C]opy to drive -> " + TypedLine("b:v") +
                     "Copying C:\\WORK\\README  .TXT   -> B:\\README  .TXT        :  Verifying" + Out("  Done\n") +
                     Out("\n") + ExitAt(Readme()));
  EXPECT_EQ(fenox.disk.ReadBack("floppy/readme.txt"), Pattern(3000));
  EXPECT_EQ(fenox.disk.ModifiedTime("floppy/readme.txt"), fenox.disk.ModifiedTime("work/readme.txt"));
}

TEST(CopyOneTest, CopiesToANewNameInTheViewedDirectory) {
  CopySession fenox;
  std::string out = fenox.Run("-ccopy.txt\rx");
  EXPECT_EQ(out, Prompt(Notes()) + "- ]\b\b" + "C]opy to file -> " + TypedLine("copy.txt") +
                     "Copying C:\\WORK\\NOTES   .TXT   -> C:\\WORK\\COPY    .TXT   : " + Out("  Done\n") + Out("\n") +
                     ExitAt(Notes()));
  EXPECT_EQ(fenox.disk.ReadBack("work/COPY.TXT"), "notes");
}

TEST(CopyOneTest, PutsTheArrowOnALineOfItsOwnForLongPaths) {
  CopySession fenox;
  fenox.disk.MakeDirectory("floppy/archive");
  std::string out = fenox.Run("cb:\\archive\rx");
  EXPECT_EQ(out, Prompt(Notes()) + "C]opy to drive -> " + TypedLine("b:\\archive") +
                     "Copying C:\\WORK\\NOTES   .TXT  " + Out("\n     -> ") + "B:\\ARCHIVE\\NOTES   .TXT : " +
                     Out("  Done\n") + Out("\n") + ExitAt(Notes()));
  EXPECT_EQ(fenox.disk.ReadBack("floppy/archive/notes.txt"), "notes");
}

TEST(CopyOneTest, DoesNothingForANameWithWildcardsOrAnEmptyAnswer) {
  CopySession fenox;
  std::string out = fenox.Run("-c*.bak\r-c\rc\rx");
  EXPECT_EQ(out, Prompt(Notes()) + "- ]\b\b" + "C]opy to file -> " + TypedLine("*.bak") + Prompt(Notes()) + "- ]\b\b" +
                     "C]opy to file -> " + TypedLine("") + Prompt(Notes()) + "C]opy to drive -> " + TypedLine("") +
                     ExitAt(Notes()));
  EXPECT_EQ(fenox.disk.Names("work"), (std::vector<std::string>{"notes.txt", "readme.txt"}));
}

TEST(CopyOneTest, RefusesToCopyAFileOntoItself) {
  CopySession fenox;
  std::string out = fenox.Run("c\\work\r-cnotes.txt\rx");
  EXPECT_EQ(out, Prompt(Notes()) + "C]opy to drive -> " + TypedLine("\\work") + Out("Can't copy a file to itself\n") +
                     Prompt(Notes()) + "- ]\b\b" + "C]opy to file -> " + TypedLine("notes.txt") +
                     Out("Can't copy a file to itself\n") + ExitAt(Notes()));
  EXPECT_EQ(fenox.disk.ReadBack("work/notes.txt"), "notes");
}

// P onto B:\NOTES.TXT, which exists, and then README.TXT, which does not.
struct OverwriteCase {
  char answer;
  std::string afterQuestion;  // what follows the question up to the end of the mass copy
  std::string notesOnB;
  bool readmeCopied;
  char marks[2];
};

void PrintTo(const OverwriteCase& c, std::ostream* out) { *out << "answer " << c.answer; }

class OverwriteQuestionTest : public ::testing::TestWithParam<OverwriteCase> {};

TEST_P(OverwriteQuestionTest, ShowsTheExistingTargetAndAsks) {
  const OverwriteCase& c = GetParam();
  CopySession fenox;
  fenox.disk.MakeFile("floppy/NOTES.TXT", "older notes");
  fenox.disk.SetTime("floppy/NOTES.TXT", 1990, 7, 4, 9, 30, 0);
  std::string out = fenox.Run(std::string("ttpb:\r") + c.answer + "x");
  EXPECT_EQ(out, Prompt(Notes()) + Out("T]agged      1K (      5 bytes) total\n") + Prompt(Readme()) +
                     Out("T]agged      4K (   3005 bytes) total\n") + Out("\n") + Prompt(Notes('*')) +
                     "P]rotected mass copy: to -> " + TypedLine("b:") +
                     Out("\a\nOutput file B:\\NOTES   .TXT    (04-Jul-1990 09:30 11 bytes) exists.\n") +
                     "Delete (Y/N) --> " + c.afterQuestion + ExitAt(Notes(c.marks[0])));
  EXPECT_EQ(fenox.disk.ReadBack("floppy/NOTES.TXT"), c.notesOnB);
  EXPECT_EQ(fenox.disk.Exists("floppy/readme.txt"), c.readmeCopied);
}

const std::string kReadmeCopied =
    "Copying C:\\WORK\\README  .TXT   -> B:\\README  .TXT        : " + Out("  Done\n") + Out("\n");
INSTANTIATE_TEST_SUITE_P(
    Answers, OverwriteQuestionTest,
    ::testing::Values(
        OverwriteCase{'y',
                      Out("Yes\n") + "Copying C:\\WORK\\NOTES   .TXT   -> B:\\NOTES   .TXT        : " +
                          Out("  Done\n") + kReadmeCopied,
                      "notes", true, {'#', '#'}},
        // N skips the file and still counts it as done.
        OverwriteCase{'n', Out("No - copy omitted\n") + kReadmeCopied, "older notes", true, {'#', '#'}},
        // A ends the mass copy at once.
        OverwriteCase{'a', Out("ABORT  <== Aborting copy\n"), "older notes", false, {'*', '*'}}));

TEST(MassCopyTest, ReplacesExistingFilesWithoutAQuestionAndMarksTheCopiedEntries) {
  CopySession fenox;
  fenox.disk.MakeFile("floppy/NOTES.TXT", "older notes");
  std::string out = fenox.Run("ttmb:v\r x");
  EXPECT_EQ(out, Prompt(Notes()) + Out("T]agged      1K (      5 bytes) total\n") + Prompt(Readme()) +
                     Out("T]agged      4K (   3005 bytes) total\n") + Out("\n") + Prompt(Notes('*')) +
                     "M]ass copy: to -> " + TypedLine("b:v") +
                     "Copying C:\\WORK\\NOTES   .TXT   -> B:\\NOTES   .TXT        :  Verifying" + Out("  Done\n") +
                     "Copying C:\\WORK\\README  .TXT   -> B:\\README  .TXT        :  Verifying" + Out("  Done\n") +
                     Out("\n") + Prompt(Notes('#')) + Out("\n") + ExitAt(Readme('#')));
  EXPECT_EQ(fenox.disk.ReadBack("floppy/NOTES.TXT"), "notes");
  EXPECT_EQ(fenox.disk.ReadBack("floppy/readme.txt"), Pattern(3000));
}

TEST(MassCopyTest, RefusesTheViewedDirectoryAsTarget) {
  CopySession fenox;
  std::string out = fenox.Run("tm\\work\rx");
  EXPECT_EQ(out, Prompt(Notes()) + Out("T]agged      1K (      5 bytes) total\n") + Prompt(Readme()) +
                     "M]ass copy: to -> " + TypedLine("\\work") + Out("Can't copy a file to itself\n") + ExitAt(Readme()));
}

TEST(MassCopyTest, StopsAtATaggedDirectory) {
  CopySession fenox;
  fenox.Directory("work/sub");
  std::string out = fenox.Run("w*.*\rmb:\rx");
  std::string sub = DirectoryLine(3, "C:", "SUB     .   ");
  EXPECT_EQ(out, Prompt(Notes()) + "W]ildcard matching ->" + TypedLine("*.*") + Notes() +
                     Out("Tagging       1K (      5 bytes) total\n") + Readme() +
                     Out("Tagging       4K (   3005 bytes) total\n") + sub +
                     Out("Tagging       4K (   3005 bytes) total\n") +
                     Out("\n\t3 files tagged, using 3005 bytes (4K)\n\n") + Prompt(Notes('*')) +
                     "M]ass copy: to -> " + TypedLine("b:") +
                     "Copying C:\\WORK\\NOTES   .TXT   -> B:\\NOTES   .TXT        : " + Out("  Done\n") +
                     "Copying C:\\WORK\\README  .TXT   -> B:\\README  .TXT        : " + Out("  Done\n") +
                     Out("Error opening input file 'C:\\WORK\\SUB     .   '\n\n") + ExitAt(Notes('#')));
}

TEST(MassCopyTest, AKeyStopsItHalfwayAndAgainTagsOnlyTheCopiedEntries) {
  CopySession fenox;
  fenox.File("work/zebra.txt", "z");
  // NOTES.TXT takes two reads; the key comes with the first read of README.TXT.
  fenox.PressDuring(HostCall::kRead, 3, "k", "ax");
  std::string out = fenox.Run("tttmb:\r");
  std::string zebra = EntryLine(3, "C:", "ZEBRA   .TXT", 1);
  EXPECT_EQ(out, Prompt(Notes()) + Out("T]agged      1K (      5 bytes) total\n") + Prompt(Readme()) +
                     Out("T]agged      4K (   3005 bytes) total\n") + Prompt(zebra) +
                     Out("T]agged      5K (   3006 bytes) total\n") + Out("\n") + Prompt(Notes('*')) +
                     "M]ass copy: to -> " + TypedLine("b:") +
                     "Copying C:\\WORK\\NOTES   .TXT   -> B:\\NOTES   .TXT        : " + Out("  Done\n") +
                     "Copying C:\\WORK\\README  .TXT   -> B:\\README  .TXT        : " + Out("Copy aborted\n") +
                     Prompt(Notes('#')) + Out("A]gain\n") + Out("\n") + Notes('#') + "[" +
                     Out("T]agged      5K (   3006 bytes) total\n") + Out("\n") + ExitAt(Notes('*')));
  EXPECT_EQ(fenox.disk.Names("floppy"), std::vector<std::string>{"notes.txt"});
}

// A large source: five blocks and a bit.
struct LargeCopySession : CopySession {
  LargeCopySession() { File("work/big.dat", Pattern(5 * kFileBlockSize + 100)); }
};

std::string Big() { return EntryLine(1, "C:", "BIG     .DAT", 101); }
const std::string kBigCopyLine = "Copying C:\\WORK\\BIG     .DAT   -> B:\\BIG     .DAT        : ";

// A long copy, its verification and a long checksum show how far they are on a terminal, and
// only there: what FENOX writes to standard output (and so to a file or a pipe) is the same
// byte for byte. The scripted clock moves a second at each look, so every block is long work.
struct ProgressRun {
  std::string out;
  std::vector<std::string> statuses;
};

ProgressRun RunWithProgress(bool terminal, std::string_view keys) {
  pc::ScriptedOptions options;
  options.stdoutIsTerminal = terminal;
  Session fenox(options);
  fenox.File("work/big.dat", Pattern(5 * kFileBlockSize + 100));
  fenox.disk.MakeDirectory("floppy");
  ProgressRun run;
  run.out = fenox.Run(keys, {"-?"}, "work", "C=;B=floppy");
  run.statuses = fenox.machine.statusLines;
  return run;
}

TEST(CopyFileTest, LongWorkShowsHowFarItIsOnATerminalOnly) {
  for (std::string_view keys : {"cb:v\rx", "nx"}) {
    ProgressRun terminal = RunWithProgress(true, keys), redirected = RunWithProgress(false, keys);
    EXPECT_EQ(terminal.out, redirected.out) << keys << ": the output holds no trace of it";
    EXPECT_TRUE(redirected.statuses.empty()) << keys;
    ASSERT_FALSE(terminal.statuses.empty()) << keys;
    for (const std::string& status : terminal.statuses) {
      EXPECT_NE(status.find('%'), std::string::npos) << status;
      EXPECT_NE(status.find(" MiB/s"), std::string::npos) << status;
      EXPECT_EQ(status.find_first_of("\r\n\b"), std::string::npos) << "it stays on its row: " << status;
    }
    EXPECT_NE(terminal.statuses.back().find("100%"), std::string::npos) << keys << ": " << terminal.statuses.back();
  }
}

TEST(CopyFileTest, AKeyDuringALargeCopyRemovesThePartialTarget) {
  LargeCopySession fenox;
  // Two blocks are on the target when the key comes.
  fenox.PressDuring(HostCall::kRead, 3, " ", "x");
  std::string out = fenox.Run("cb:\r");
  EXPECT_EQ(out, Prompt(Big()) + "C]opy to drive -> " + TypedLine("b:") + kBigCopyLine + Out("Copy aborted\n") +
                     Out("\n") + ExitAt(Big()));
  EXPECT_EQ(fenox.machine.files.Calls(HostCall::kWrite), 2);
  EXPECT_FALSE(fenox.disk.Exists("floppy/big.dat"));
}

// A failure halfway through a large copy: the disk fills, or the source cannot be read on.
struct HalfwayFault {
  const char* what;
  void (*inject)(pc::ScriptedMachine& machine);
};

void PrintTo(const HalfwayFault& c, std::ostream* out) { *out << c.what; }

class HalfwayFaultTest : public ::testing::TestWithParam<HalfwayFault> {};

TEST_P(HalfwayFaultTest, IsAnIOErrorAndLeavesNoPartialTarget) {
  LargeCopySession fenox;
  GetParam().inject(fenox.machine);
  std::string out = fenox.Run("cb:\rx");
  EXPECT_EQ(out, Prompt(Big()) + "C]opy to drive -> " + TypedLine("b:") + kBigCopyLine + Out("  I/O Error occurred\n") +
                     Out("\n") + ExitAt(Big()));
  EXPECT_FALSE(fenox.disk.Exists("floppy/big.dat"));
  EXPECT_EQ(fenox.disk.Names("floppy"), std::vector<std::string>{}) << "a hidden new file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HalfwayFaultTest,
    ::testing::Values(
        HalfwayFault{"a full disk",
                     [](pc::ScriptedMachine& machine) { machine.files.LimitDiskSpace(3 * kFileBlockSize); }},
        HalfwayFault{"a read error",
                     [](pc::ScriptedMachine& machine) { machine.files.FailReadsAfter(2 * kFileBlockSize); }}));

// The bytes with three of them in the middle changed so that the checksum stays the same.
std::string OtherBytesOfTheSameChecksum(std::string bytes) {
  const std::size_t at = bytes.size() / 2;
  const std::string old = bytes.substr(at, 3);
  const uint16_t before = CrcOf(bytes.substr(0, at));
  const uint16_t after = CrcOf(old, before);
  std::string other(3, '\0');
  for (int first = 0; first < 256; ++first)
    for (int second = 0; second < 256; ++second)
      for (int third = 0; third < 256; ++third) {
        other = {static_cast<char>(first), static_cast<char>(second), static_cast<char>(third)};
        if (other != old && CrcOf(other, before) == after) return bytes.replace(at, 3, other);
      }
  ADD_FAILURE() << "no other three bytes keep the checksum";
  return bytes;
}

// A verified copy reads each block of the new file back once it is written, into the buffer
// the block has left; BIG.DAT is read back in six of them as it is copied, then the rest
// (nothing: a file this small is written plainly, not behind FENOX) once it is written.
constexpr std::size_t kVerifiedBlock = kFileBlockSize;
constexpr int kBlocksReadBack = static_cast<int>((5 * kFileBlockSize + 100 + kVerifiedBlock - 1) / kVerifiedBlock);

// What another program does to the new file or the source of C B:V, just before the copy reads
// a part of the new file back: the block read back `beforeBlock` (1: the first) as the copy
// goes, or the rest after the copy (0).
struct VerifyCase {
  const char* what;
  int beforeBlock;
  std::string (*changeCopy)(std::string bytes);  // none: the copy is left as it is
  bool changeSource;
  bool done;
};

void PrintTo(const VerifyCase& c, std::ostream* out) { *out << c.what; }

class VerifyTest : public ::testing::TestWithParam<VerifyCase> {};

TEST_P(VerifyTest, IsDoneOnlyWhenTheCopyHoldsTheBytesReadFromTheSource) {
  const VerifyCase& c = GetParam();
  LargeCopySession fenox;
  const std::string source = Pattern(5 * kFileBlockSize + 100);
  const std::string copy = c.changeCopy != nullptr ? c.changeCopy(source) : source;
  auto change = [&] {
    if (c.changeCopy != nullptr) fenox.ChangeNewFileIn("floppy", copy);
    if (c.changeSource) fenox.disk.MakeFile("work/big.dat", std::string(source.size(), 's'));
  };
  if (c.beforeBlock > 0)
    fenox.machine.files.BeforeCall(HostCall::kReadBack, change, c.beforeBlock);
  else
    fenox.machine.files.BeforeCall(HostCall::kReadBackToEnd, change);
  std::string out = fenox.Run("cb:v\rx");
  EXPECT_EQ(out, Prompt(Big()) + "C]opy to drive -> " + TypedLine("b:v") + kBigCopyLine + " Verifying" +
                     Out(c.done ? "  Done\n" : "\a  Verify error\n") + Out("\n") + ExitAt(Big()));
  // A new target that fails its check stays, as it reads back.
  EXPECT_EQ(fenox.disk.ReadBack("floppy/big.dat"), copy);
  EXPECT_EQ(fenox.disk.Names("floppy"), std::vector<std::string>{"big.dat"});
  EXPECT_EQ(fenox.machine.files.Calls(HostCall::kReadBack), kBlocksReadBack);
  EXPECT_EQ(fenox.machine.files.Calls(HostCall::kOpen), 1) << "the source is read once, and the copy never by name";
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, VerifyTest,
    ::testing::Values(
        VerifyCase{"the same bytes", 0, nullptr, false, true},
        VerifyCase{"a byte changed in the first block", 1,
                   [](std::string bytes) { return bytes.replace(0, 1, "#"); }, false, false},
        VerifyCase{"a byte changed in the last block", kBlocksReadBack,
                   [](std::string bytes) { return bytes.replace(bytes.size() - 3, 1, "#"); }, false, false},
        VerifyCase{"a byte more", 0, [](std::string bytes) { return bytes + "#"; }, false, false},
        VerifyCase{"a byte fewer", 0, [](std::string bytes) { return bytes.substr(0, bytes.size() - 1); }, false,
                   false},
        VerifyCase{"empty", 0, [](std::string) { return std::string(); }, false, false},
        // The checksums agree, but the bytes are not the source's: a failure all the same.
        VerifyCase{"other bytes with the same checksum", static_cast<int>((5 * kFileBlockSize + 100) / 2 / kVerifiedBlock + 1),
                   OtherBytesOfTheSameChecksum, false, false},
        // The copy holds the bytes as they were read, which is what the check is about.
        VerifyCase{"the source changed after it was read", 0, nullptr, true, true}));

TEST(VerifyTest, TheChangedBytesOfTheSameChecksumKeepTheChecksum) {
  const std::string source = Pattern(5 * kFileBlockSize + 100);
  const std::string changed = OtherBytesOfTheSameChecksum(source);
  EXPECT_NE(changed, source);
  EXPECT_EQ(CrcOf(changed), CrcOf(source));
}

// A source large enough to be read ahead, copied into a new file written behind and read back,
// both checksums carried on the platform's threads (or, without them, as FENOX takes the
// bytes). What another program does to the new file once every byte is written and read back,
// or to the source once it is read, just before the copy reads the rest back to the end.
constexpr std::size_t kHugeSize = (3u << 20) + 1234;

struct HugeCase {
  const char* what;
  void (*change)(int newFile, const fenox_test::Session& fenox);  // none: nothing is changed
  bool refuseJobs;
  int buffers;  // pieces the threads can still have; -1: any
  bool done;
};

void PrintTo(const HugeCase& c, std::ostream* out) { *out << c.what; }

class HugeVerifyTest : public ::testing::TestWithParam<HugeCase> {};

TEST_P(HugeVerifyTest, IsDoneOnlyWhenTheCopyHoldsTheBytesReadFromTheSource) {
  const HugeCase& c = GetParam();
  CopySession fenox;
  const std::string source = Pattern(kHugeSize);
  fenox.File("work/huge.dat", source);
  fenox.machine.files.LimitDiskSpace(2 * kHugeSize);
  std::optional<pc::BackgroundTrouble> trouble;
  if (c.refuseJobs || c.buffers >= 0) trouble.emplace(c.refuseJobs, c.buffers);
  if (c.change != nullptr)
    fenox.machine.files.BeforeCall(HostCall::kReadBackToEnd, [&] {
      for (int file : fenox.machine.files.NewFilesIn(fenox.disk.HostPath("floppy"))) c.change(file, fenox);
    });
  std::string out = fenox.Run("cb:v\rx");
  std::string huge = EntryLine(1, "C:", "HUGE    .DAT", static_cast<int>((kHugeSize + 1023) / 1024));
  EXPECT_EQ(out, Prompt(huge) + "C]opy to drive -> " + TypedLine("b:v") +
                     "Copying C:\\WORK\\HUGE    .DAT   -> B:\\HUGE    .DAT        :  Verifying" +
                     Out(c.done ? "  Done\n" : "\a  Verify error\n") + Out("\n") + ExitAt(huge));
  EXPECT_EQ(fenox.disk.Names("floppy"), std::vector<std::string>{"huge.dat"});
  if (c.done) {
    EXPECT_TRUE(fenox.disk.ReadBack("floppy/huge.dat") == source);
  }
  EXPECT_EQ(fenox.machine.files.Calls(HostCall::kOpen), 1) << "the source is read once, and the copy never by name";
}

void AppendAByte(int newFile, const fenox_test::Session&) {
  ASSERT_EQ(::pwrite(newFile, "#", 1, static_cast<off_t>(kHugeSize)), 1);
}
void Empty(int newFile, const fenox_test::Session&) { ASSERT_EQ(::ftruncate(newFile, 0), 0); }
void ChangeTheSource(int, const fenox_test::Session& fenox) {
  fenox.disk.MakeFile("work/huge.dat", std::string(kHugeSize, 's'));
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, HugeVerifyTest,
    ::testing::Values(HugeCase{"the same bytes", nullptr, false, -1, true},
                      HugeCase{"a byte more", AppendAByte, false, -1, false},
                      HugeCase{"emptied", Empty, false, -1, false},
                      HugeCase{"the source changed after it was read", ChangeTheSource, false, -1, true},
                      HugeCase{"no thread can be started", nullptr, true, -1, true},
                      HugeCase{"no thread, and a byte more", AppendAByte, true, -1, false},
                      HugeCase{"memory running out halfway", nullptr, false, 9, true}));

// A huge copy stopped halfway, with pieces under way on the platform's threads: by a key, or by
// a disk that fills.
struct HugeStop {
  const char* what;
  void (*inject)(CopySession& fenox);
  std::string keys;
  std::string message;
};

void PrintTo(const HugeStop& c, std::ostream* out) { *out << c.what; }

class HugeStopTest : public ::testing::TestWithParam<HugeStop> {};

TEST_P(HugeStopTest, LeavesNoPartialTarget) {
  CopySession fenox;
  fenox.File("work/huge.dat", Pattern(kHugeSize));
  fenox.machine.files.LimitDiskSpace(2 * kHugeSize);
  GetParam().inject(fenox);
  std::string out = fenox.Run(GetParam().keys);
  std::string huge = EntryLine(1, "C:", "HUGE    .DAT", static_cast<int>((kHugeSize + 1023) / 1024));
  EXPECT_EQ(out, Prompt(huge) + "C]opy to drive -> " + TypedLine("b:v") +
                     "Copying C:\\WORK\\HUGE    .DAT   -> B:\\HUGE    .DAT        : " + Out(GetParam().message) +
                     Out("\n") + ExitAt(huge));
  EXPECT_EQ(fenox.disk.Names("floppy"), std::vector<std::string>{}) << "a new file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Stops, HugeStopTest,
    ::testing::Values(HugeStop{"a key halfway",
                               [](CopySession& fenox) {
                                 fenox.PressDuring(HostCall::kRead, static_cast<int>(kHugeSize / kFileBlockSize / 2),
                                                   " ", "x");
                               },
                               "cb:v\r", "Copy aborted\n"},
                      HugeStop{"a disk full halfway",
                               [](CopySession& fenox) { fenox.machine.files.LimitDiskSpace(kHugeSize / 2); },
                               "cb:v\rx", "  I/O Error occurred\n"}));

// The last piece written behind FENOX fails once FENOX has handed every byte over, so only the
// finishing of the writing can tell (the setting of the source's time on the new file, first):
// the copy fails and leaves no target, verified or not.
TEST(CopyFileTest, AWriteBehindFenoxThatFailsAtTheEndFailsTheCopy) {
  for (const char* target : {"b:", "b:v"}) {
    CopySession fenox;
    fenox.File("work/huge.dat", Pattern(kHugeSize));
    fenox.machine.files.LimitDiskSpace(2 * kHugeSize);
    std::string out;
    {
      platform_test::FileSizeLimit limit(kHugeSize - 1);
      out = fenox.Run("c" + std::string(target) + "\rx");
    }
    std::string huge = EntryLine(1, "C:", "HUGE    .DAT", static_cast<int>((kHugeSize + 1023) / 1024));
    EXPECT_EQ(out, Prompt(huge) + "C]opy to drive -> " + TypedLine(target) +
                       "Copying C:\\WORK\\HUGE    .DAT   -> B:\\HUGE    .DAT        : " +
                       (std::string(target) == "b:v" ? " Verifying" : "") + Out("  I/O Error occurred\n") + Out("\n") +
                       ExitAt(huge));
    EXPECT_EQ(fenox.disk.Names("floppy"), std::vector<std::string>{}) << target;
  }
}

// Every host call of a verified mass copy, counted for one file more: a small file copied into
// a directory where its name is free. They are at most: two looks for the entry of the
// source's host name in the target directory (as it is, and in DOS's letter case), the source
// looked at and opened, a look at what it is (date, size, mode), a block and the end read; the
// target directory opened and looked at (itself and the entry), the new file made and opened
// to be read back, the block written, read back and the rest read back to its end, the time
// set on the new file and set again as it takes its name, a look at it, the directory's default
// ACL, its mode, the directory's path looked at again, the name given; four closes. A call
// more is one more for each of the hundreds of files a mass copy may take.
TEST(MassCopyTest, EachFileOfAVerifiedMassCopyCostsAtMostTwentySixHostCalls) {
  auto calls = [](int tagged) {
    CopySession fenox;
    fenox.File("work/third.txt", "third");
    fenox.Run(std::string(static_cast<std::size_t>(tagged), 't') + "mb:v\rx");
    EXPECT_EQ(fenox.disk.Names("floppy").size(), static_cast<std::size_t>(tagged));
    int total = 0;
    for (std::size_t kind = 0; kind < pc::kHostCallKinds; ++kind)
      total += fenox.machine.files.Calls(static_cast<HostCall>(kind));
    return total;
  };
  EXPECT_LE(calls(3) - calls(2), 26);
}

TEST(CopyFileTest, ATargetThatCannotBeReopenedForVerificationIsReported) {
  LargeCopySession fenox;
  fenox.machine.files.FailCall(HostCall::kOpenReadBack, HostError::kAccessDenied);
  std::string out = fenox.Run("cb:v\rx");
  EXPECT_EQ(out, Prompt(Big()) + "C]opy to drive -> " + TypedLine("b:v") + kBigCopyLine + " Verifying" +
                     Out("\nError opening file for verify 'B:\\BIG     .DAT'\n\n") + Out("\n") + ExitAt(Big()));
}

TEST(CopyFileTest, ATargetThatCannotBeCreatedIsReported) {
  CopySession fenox;
  fenox.machine.files.RefuseNewFilesIn(fenox.disk.HostPath("floppy"));
  std::string out = fenox.Run("cb:\rx");
  EXPECT_EQ(out, Prompt(Notes()) + "C]opy to drive -> " + TypedLine("b:") +
                     Out("Error opening output file 'B:\\NOTES   .TXT'\n\n") + Out("\n") + ExitAt(Notes()));
}

// The same file reached by another path. The host refuses to remove files here (a directory
// the user may not change), so a copy that went ahead would empty the source as it created
// the target.
struct SameFileSession : CopySession {
  SameFileSession() { machine.files.FailEveryCall(HostCall::kRemove, HostError::kAccessDenied); }
  void ExpectSourcesIntact() {
    EXPECT_EQ(disk.ReadBack("work/notes.txt"), "notes");
    EXPECT_EQ(disk.ReadBack("work/readme.txt"), Pattern(3000));
    EXPECT_EQ(machine.files.Calls(HostCall::kRemove), 0) << "a deletion was tried";
  }
};

TEST(CopyOntoItselfTest, RefusesTheSourceNamedInAnotherLetterCase) {
  SameFileSession fenox;
  fenox.StartDos("C=;B=floppy", "work");
  EXPECT_EQ(CopyFile("C:\\WORK\\NOTES.TXT", "c:\\work\\notes.txt", false, false), 0);
  EXPECT_EQ(fenox.machine.stdoutBytes, Out("Can't copy a file to itself\n"));
  fenox.ExpectSourcesIntact();
}

TEST(CopyOntoItselfTest, RefusesTheSourceNamedThroughAnAlias) {
  SameFileSession fenox;
  // "work link" has no 8.3 name of its own; DOS shows it as WORKLI~1.
  fenox.disk.MakeSymlink("work link", "work");
  std::string out = fenox.Run("c\\workli~1\rtmc:\\workli~1\rx");
  EXPECT_EQ(out, Prompt(Notes()) + "C]opy to drive -> " + TypedLine("\\workli~1") + Out("Can't copy a file to itself\n") +
                     Prompt(Notes()) + Out("T]agged      1K (      5 bytes) total\n") + Prompt(Readme()) +
                     "M]ass copy: to -> " + TypedLine("c:\\workli~1") + Out("Can't copy a file to itself\n") +
                     ExitAt(Readme()));
  fenox.ExpectSourcesIntact();
}

TEST(CopyOntoItselfTest, RefusesTheSourceThroughASecondDriveOverTheSameDirectory) {
  SameFileSession fenox;
  std::string out = fenox.Run("cd:\r-cd:notes.txt\rtmd:v\rx", "C=;D=work");
  EXPECT_EQ(out, Prompt(Notes()) + "C]opy to drive -> " + TypedLine("d:") + Out("Can't copy a file to itself\n") +
                     Prompt(Notes()) + "- ]\b\b" + "C]opy to file -> " + TypedLine("d:notes.txt") +
                     Out("Can't copy a file to itself\n") + Prompt(Notes()) + Out("T]agged      1K (      5 bytes) total\n") + Prompt(Readme()) +
                     "M]ass copy: to -> " + TypedLine("d:v") + Out("Can't copy a file to itself\n") + ExitAt(Readme()));
  fenox.ExpectSourcesIntact();
}

}  // namespace
