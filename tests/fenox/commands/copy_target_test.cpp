// The target of a copy as typed (a drive, a directory, ":V") and a copy without memory.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fenox/commands/copy.h"
#include "fenox/commands/crc.h"
#include "fenox/services/disk_services.h"
#include "platform/pc/heap.h"
#include "platform/testing/hooks.h"
#include "tests/fenox/fenox_state.h"

namespace {

using namespace fenox_test;

// StripVerify edits its argument in place, so left is what the string must hold afterwards. Where
// stripped is false it repeats typed.
struct StripCase {
  std::string typed;
  bool stripped;
  std::string left;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. PrintToString
// quotes and escapes the text, so a backslash stays readable.
void PrintTo(const StripCase& c, std::ostream* out) { *out << ::testing::PrintToString(std::string(c.typed)); }

class StripVerifyTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripVerifyTest, RemovesAColonVSuffixAndKeepsALoneDrive) {
  std::string target = GetParam().typed;
  EXPECT_EQ(StripVerify(target), GetParam().stripped) << GetParam().typed;
  EXPECT_EQ(target, GetParam().left) << GetParam().typed;
}

// "B:V" loses only its V, because the colon belongs to the drive, while "NEW.TXT:V" loses both
// characters. "B:\\V" and "V" end in V without a colon before it and stay whole.
INSTANTIATE_TEST_SUITE_P(Targets, StripVerifyTest,
                         ::testing::Values(StripCase{"B:V", true, "B:"}, StripCase{"b:v", true, "b:"},
                                           StripCase{"B:\\SUB:V", true, "B:\\SUB"},
                                           StripCase{"NEW.TXT:V", true, "NEW.TXT"}, StripCase{"B:", false, "B:"},
                                           StripCase{"B:\\V", false, "B:\\V"}, StripCase{"V", false, "V"}));

// Drives C: (the disk, started in WORK) and B: (the directory floppy, whose current
// directory is DATA).
struct TargetFenox : FenoxState {
  // The directories come first, since StartDos starts in work and SetDirectory then enters
  // B:\DATA.
  TargetFenox() {
    disk.MakeDirectory("work/sub");
    disk.MakeDirectory("floppy/data");
    StartDos("C=;B=floppy", "work");
    SetDirectory("B:\\DATA");
    SweepState.driveLetters = "ABCDE";
    SweepState.viewedDrive = "C:";
    // The viewed path differs from DOS's current directory C:\WORK on purpose: "sub" must give
    // C:\WORK\SUB\, and not C:\WORK\SUB\SUB\.
    SweepState.viewedPath = "C:\\WORK\\SUB\\";
  }
};

// For a refused answer target and verify are only fillers, as the test returns before it compares
// them.
struct TargetCase {
  std::string typed;
  bool accepted;
  std::string target;
  bool verify;
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << ::testing::PrintToString(std::string(c.typed)); }

class AskTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(AskTargetTest, CompletesTheTargetToADirectoryWithItsTrailingBackslash) {
  const TargetCase& c = GetParam();
  TargetFenox fenox;
  fenox.machine.TypeWhenAsked(c.typed + "\r");
  std::string target;
  // Starts as the opposite of the expected value, so an AskTarget that left it unset would fail an
  // accepted case.
  bool verify = !c.verify;
  ASSERT_EQ(AskTarget("to -> ", target, verify), c.accepted) << c.typed;
  if (!c.accepted) return;
  EXPECT_EQ(target, c.target) << c.typed;
  EXPECT_EQ(verify, c.verify) << c.typed;
}

// "b:\\x y:v" goes through several steps at once: the suffix sets verify, the blank is dropped,
// the letters become capitals and a backslash is added.
INSTANTIATE_TEST_SUITE_P(
    Answers, AskTargetTest,
    ::testing::Values(TargetCase{"b", true, "B:\\DATA\\", false}, TargetCase{"B:", true, "B:\\DATA\\", false},
                      TargetCase{"b:v", true, "B:\\DATA\\", true}, TargetCase{"b:\\", true, "B:\\", false},
                      TargetCase{"b:\\x y:v", true, "B:\\XY\\", true},
                      // A lone backslash is the root of the viewed drive.
                      TargetCase{"\\", true, "C:\\", false},
                      // Without a drive, relative to DOS's current directory of the viewed drive.
                      TargetCase{"sub", true, "C:\\WORK\\SUB\\", false},
                      TargetCase{"b:old", true, "B:\\DATA\\OLD\\", false},
                      TargetCase{"", false, "", false}, TargetCase{"z:", false, "", false},
                      TargetCase{"q", false, "", false}));

TEST(CopyFileTest, WithoutMemoryForItsBufferItKeepsTheExistingTarget) {
  FenoxState fenox;
  fenox.disk.MakeFile("new.txt", "new");
  fenox.disk.MakeFile("old.txt", "old");
  fenox.StartDos();
  // One byte less than a block, so a buffer of kFileBlockSize cannot fit however empty the heap
  // is.
  pc::ResetHeap(kFileBlockSize - 1);
  EXPECT_EQ(CopyFile("C:\\NEW.TXT", "C:\\OLD.TXT", false, false), 0);
  EXPECT_EQ(fenox.machine.stdoutBytes, Out("Error allocating space\n"));
  // The old contents show that the target was not truncated before the allocation failed.
  EXPECT_EQ(fenox.disk.ReadBack("old.txt"), "old");
  EXPECT_EQ(pc::HeapInUse(), 0u);
}

}  // namespace
