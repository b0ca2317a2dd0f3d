// FENOX's file commands when the disk fails them: a file that someone deleted after the scan,
// a mass copy that meets a full disk, a mass copy whose target reads back otherwise. Each
// command says what went wrong in its own words, leaves no partial target, and keeps the
// tag totals equal to the entries still tagged. And when the platform can have no thread or
// no memory for reading ahead and writing behind, N and C:V of a large file do their work all
// the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "fenox/commands/copy.h"
#include "fenox/commands/crc.h"
#include "platform/testing/hooks.h"
#include "tests/fenox/fenox_test_support.h"

namespace {

using namespace fenox_test;
using pc::HostCall;

constexpr std::size_t kBlock = 20480;

// Bytes that differ from block to block.
std::string Pattern(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>('a' + (i / 7 + i % 13) % 26);
  return bytes;
}

// FENOX viewing C:\WORK\ with BIG.DAT (two blocks and a bit) and NOTES.TXT; B: is the
// directory floppy, empty.
struct FaultSession : Session {
  FaultSession() {
    File("work/big.dat", Pattern(2 * kBlock + 100));
    File("work/notes.txt", "notes");
    disk.MakeDirectory("floppy");
  }
  std::string Run(std::string_view keys) { return Session::Run(keys, {"-?"}, "work", "C=;B=floppy"); }
  // Someone else removes the host file just before FENOX's next open.
  void RemovedBeforeTheNextOpen(std::string relative) {
    machine.files.BeforeCall(HostCall::kOpen, [this, relative] { std::remove(disk.HostPath(relative).c_str()); });
  }
};

const std::string kBig = "BIG     .DAT", kNotes = "NOTES   .TXT";
std::string Big(char mark = ' ') { return EntryLine(1, "C:", kBig, 41, mark); }
std::string Notes(char mark = ' ') { return EntryLine(2, "C:", kNotes, 1, mark); }

struct VanishedCase {
  const char* command;
  std::string keys;    // the command on the first entry, then X
  std::string output;  // what the command prints
};
void PrintTo(const VanishedCase& c, std::ostream* os) { *os << c.command; }

class VanishedFileTest : public ::testing::TestWithParam<VanishedCase> {};

TEST_P(VanishedFileTest, AFileDeletedAfterTheScanGivesTheCommandsOwnMessage) {
  const VanishedCase& c = GetParam();
  FaultSession fenox;
  fenox.RemovedBeforeTheNextOpen("work/big.dat");
  std::string out = fenox.Run(c.keys);
  EXPECT_EQ(out, Prompt(Big()) + c.output) << c.command;
  EXPECT_EQ(fenox.disk.Names("floppy"), std::vector<std::string>{}) << c.command;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, VanishedFileTest,
    ::testing::Values(
        VanishedCase{"V", "vx", Out("V]iew\nError opening file 'C:\\WORK\\BIG.DAT' for output\n\n") + ExitAt(Big())},
        VanishedCase{"H", "hx", Out("H]ex dump\nError opening file 'C:\\WORK\\BIG.DAT' for output\n\n") + ExitAt(Big())},
        // N moves on to the next entry, as after a checksum.
        VanishedCase{"N", "nx", Out("N] CRC = \nError opening file for CRC: C:\\WORK\\BIG.DAT\n\n") + ExitAt(Notes())},
        VanishedCase{"C", "cb:\rx", "C]opy to drive -> " + TypedLine("b:") +
                                        Out("Error opening input file 'C:\\WORK\\BIG     .DAT'\n\n") + Out("\n") +
                                        ExitAt(Big())}),
    [](const ::testing::TestParamInfo<VanishedCase>& info) { return std::string(info.param.command); });

TEST(MassCopyFaultTest, AFullDiskStopsItWithTheFullTargetRemovedAndTheRestStillTagged) {
  FaultSession fenox;
  // NOTES.TXT fits; BIG.DAT does not.
  fenox.machine.files.LimitDiskSpace(kBlock);
  std::string out = fenox.Run("ttmb:\rx");
  const std::string copyLine = "Copying C:\\WORK\\BIG     .DAT   -> B:\\BIG     .DAT        : ";
  EXPECT_EQ(out, Prompt(Big()) + Out("T]agged     41K (  41060 bytes) total\n") + Prompt(Notes()) +
                     Out("T]agged     42K (  41065 bytes) total\n") + Out("\n") + Prompt(Big('*')) +
                     "M]ass copy: to -> " + TypedLine("b:") + copyLine + Out("  I/O Error occurred\n") +
                     ExitAt(Big('*')));
  EXPECT_EQ(fenox.disk.Names("floppy"), std::vector<std::string>{}) << "no partial target";
  EXPECT_EQ(SweepState.taggedBytes, 41065);
  EXPECT_EQ(SweepState.taggedK, 42);
}

TEST(MassCopyFaultTest, AFullDiskAfterTheFirstFileKeepsTheCopiedOneMarkedAndTakesItOutOfTheTotals) {
  FaultSession fenox;
  fenox.File("work/a.txt", "aaaa");
  // A.TXT and BIG.DAT's first block fit, BIG.DAT's second does not.
  fenox.machine.files.LimitDiskSpace(kBlock + 50);
  std::string out = fenox.Run("ttmb:\rx");
  const std::string a = EntryLine(1, "C:", "A       .TXT", 1), big = EntryLine(2, "C:", kBig, 41);
  EXPECT_EQ(out, Prompt(a) + Out("T]agged      1K (      4 bytes) total\n") + Prompt(big) +
                     Out("T]agged     42K (  41064 bytes) total\n") + Prompt(EntryLine(3, "C:", kNotes, 1)) +
                     "M]ass copy: to -> " + TypedLine("b:") +
                     "Copying C:\\WORK\\A       .TXT   -> B:\\A       .TXT        : " + Out("  Done\n") +
                     "Copying C:\\WORK\\BIG     .DAT   -> B:\\BIG     .DAT        : " + Out("  I/O Error occurred\n") +
                     ExitAt(EntryLine(3, "C:", kNotes, 1)));
  EXPECT_EQ(fenox.disk.Names("floppy"), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(SweepState.taggedBytes, 41060) << "BIG.DAT alone is still tagged";
  EXPECT_EQ(SweepState.taggedK, 41);
}

TEST(MassCopyFaultTest, ATargetThatReadsBackOtherwiseIsAVerifyErrorAndStaysTagged) {
  FaultSession fenox;
  // The copy changes between its writing and the rest of its verification.
  fenox.machine.files.BeforeCall(HostCall::kReadBackToEnd, [&] { fenox.ChangeNewFileIn("floppy", "changed"); });
  std::string out = fenox.Run("tmb:v\rx");
  EXPECT_EQ(out, Prompt(Big()) + Out("T]agged     41K (  41060 bytes) total\n") + Prompt(Notes()) +
                     "M]ass copy: to -> " + TypedLine("b:v") +
                     "Copying C:\\WORK\\BIG     .DAT   -> B:\\BIG     .DAT        :  Verifying" +
                     Out("\a  Verify error\n") + ExitAt(Notes()));
  EXPECT_EQ(SweepState.taggedBytes, 41060);
  EXPECT_EQ(SweepState.taggedK, 41);
}

TEST(MassCopyFaultTest, ATaggedFileDeletedAfterTheScanStopsItWithTheInputError) {
  FaultSession fenox;
  fenox.RemovedBeforeTheNextOpen("work/big.dat");
  std::string out = fenox.Run("ttmb:\rx");
  EXPECT_EQ(out, Prompt(Big()) + Out("T]agged     41K (  41060 bytes) total\n") + Prompt(Notes()) +
                     Out("T]agged     42K (  41065 bytes) total\n") + Out("\n") + Prompt(Big('*')) +
                     "M]ass copy: to -> " + TypedLine("b:") + Out("Error opening input file 'C:\\WORK\\BIG     .DAT'\n\n") +
                     ExitAt(Big('*')));
  EXPECT_EQ(fenox.disk.Names("floppy"), std::vector<std::string>{});
  EXPECT_EQ(SweepState.taggedBytes, 41065);
}

// What the platform's threads for file work cannot have.
struct ThreadTrouble {
  const char* what;
  bool refuseJobs;
  int buffers;
};

void PrintTo(const ThreadTrouble& c, std::ostream* out) { *out << c.what; }

class ThreadTroubleTest : public ::testing::TestWithParam<ThreadTrouble> {};

TEST_P(ThreadTroubleTest, NAndAVerifiedCopyOfALargeFileWorkWithPlainReadsAndWrites) {
  FaultSession fenox;
  // Large enough to be read ahead and written behind; the fixture's disk holds 1 MiB.
  const std::string bytes = ChecksumBytes(900 << 10);
  fenox.File("work/big.dat", bytes);
  pc::BackgroundTrouble trouble(GetParam().refuseJobs, GetParam().buffers);
  // N on BIG.DAT moves on to NOTES.TXT; B goes back to copy BIG.DAT.
  std::string out = fenox.Run("nbcb:v\rx");
  char crc[32];
  std::snprintf(crc, sizeof crc, "N] CRC = %02X %02X  921600 chars", CrcOf(bytes) >> 8, CrcOf(bytes) & 0xFF);
  EXPECT_NE(out.find(Out(crc)), std::string::npos) << out;
  EXPECT_NE(out.find("Copying C:\\WORK\\BIG     .DAT   -> B:\\BIG     .DAT        :  Verifying" + Out("  Done\n")),
            std::string::npos)
      << out;
  EXPECT_TRUE(fenox.disk.ReadBack("floppy/big.dat") == bytes);
}

INSTANTIATE_TEST_SUITE_P(Troubles, ThreadTroubleTest,
                         ::testing::Values(ThreadTrouble{"no thread can be started", true, -1},
                                           ThreadTrouble{"no memory for a piece", false, 0},
                                           ThreadTrouble{"memory running out halfway", false, 5}));

}  // namespace
