// A ctrl/C typed ends FENOX as DOS's default handler does ("^C", status 130) where DOS checks
// for it: at the prompt, and between the blocks of long work that reads no key (N of a large
// file, a copy's verification) as well as work that checks for keys itself (a copy, a view, the
// checksums of many files). Nothing more is read once it has come, a copy cut short leaves no
// new file, and a file it would have replaced stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fenox/commands/crc.h"
#include "tests/fenox/fenox_test_support.h"

namespace {

using namespace fenox_test;

constexpr int kBreakStatus = 130;

// Bytes that differ from block to block.
std::string Pattern(std::size_t count, char first = 'a') {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(first + (i / 7 + i % 13) % 26);
  return bytes;
}

// FENOX over C:\WORK, whose first entry BIG.DAT takes six blocks of a copy, beside SMALL.TXT;
// B: a floppy that may hold an older BIG.DAT.
struct BreakSession : Session {
  explicit BreakSession(bool oldTarget) {
    File("work/big.dat", Pattern(6 * kFileBlockSize));
    File("work/small.txt", Pattern(3 * kFileBlockSize, 'k'));
    Directory("floppy");
    if (oldTarget) File("floppy/big.dat", "the old copy");
  }
  // Runs FENOX with `keys` typed when asked and a ctrl/C typed while the host reads for the
  // `readAt`-th time, or X when FENOX asks again (`readAt` 0); its status.
  int RunWithBreak(const std::string& keys, int readAt) {
    StartDos("C=;B=floppy", "work");
    machine.TypeWhenAsked(keys);
    if (readAt > 0)
      machine.files.BeforeCall(pc::HostCall::kRead, [this] { machine.PressCtrl('c'); }, readAt);
    else
      machine.TypeWhenAsked("x");
    return Fenox::Run({"-?"});
  }
  int Reads() const { return machine.files.Calls(pc::HostCall::kRead); }
};

int Count(const std::string& text, std::string_view part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

struct BreakCase {
  const char* during;
  std::string keys;  // that start the long work
  bool oldTarget;
  int readsFromEnd;  // the ctrl/C comes while the host reads this many reads before the last
};

void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.during; }

class BreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakTest, ACtrlCTypedDuringLongWorkEndsFenoxBeforeTheNextBlock) {
  const BreakCase& c = GetParam();
  int reads = 0;
  std::string wholeOut;
  {
    BreakSession whole(c.oldTarget);
    ASSERT_EQ(whole.RunWithBreak(c.keys, 0), 0);
    reads = whole.Reads();
    wholeOut = whole.machine.stdoutBytes;
  }
  BreakSession fenox(c.oldTarget);
  const int readAt = reads - c.readsFromEnd;
  ASSERT_GT(readAt, 0);
  EXPECT_EQ(fenox.RunWithBreak(c.keys, readAt), kBreakStatus);
  const std::string& out = fenox.machine.stdoutBytes;
  EXPECT_TRUE(out.ends_with("^C\r\n")) << out.substr(out.size() - std::min<std::size_t>(out.size(), 200));
  EXPECT_EQ(fenox.Reads(), readAt) << "nothing is read after the block the ctrl/C came in";
  EXPECT_EQ(out.find("Done"), std::string::npos);
  if (Count(wholeOut, " chars") > 0) {
    EXPECT_LT(Count(out, " chars"), Count(wholeOut, " chars")) << "the checksum under way is not shown";
  }
  EXPECT_EQ(fenox.FilesLeftOpen(), 0);
  const std::vector<std::string> left = fenox.disk.Names("floppy");
  if (c.oldTarget) {
    EXPECT_EQ(left, std::vector<std::string>{"big.dat"});
    EXPECT_EQ(fenox.disk.ReadBack("floppy/big.dat"), "the old copy");
  } else {
    EXPECT_TRUE(left.empty()) << "a copy cut short leaves no new file";
  }
}

INSTANTIATE_TEST_SUITE_P(
    LongWork, BreakTest,
    ::testing::Values(BreakCase{"N of a large file, which reads no key", "n", false, 3},
                      BreakCase{"+N of every file, which checks for keys between them", "+n", false, 3},
                      BreakCase{"C's copy, which checks for a key after each block", "cb:\r", false, 4},
                      BreakCase{"C's copy onto an older file", "cb:\ry", true, 4},
                      BreakCase{"C's verification, which reads no key", "cb:v\ry", true, 2},
                      BreakCase{"V of a large file, which checks for a key after each byte", "v", false, 10}));

// Where FENOX waits for a key or a line, a typed ctrl/C ends it there, after what it showed.
TEST(BreakAtAWaitTest, ACtrlCTypedWhereFenoxWaitsEndsItThere) {
  struct Wait {
    const char* wait;
    std::string keys;
    std::string shown;  // what stands before the "^C"
  } waits[] = {
      {"the command prompt", "", kBracket},
      {"the prompt after a prefix", "-", "- ]\b\b"},
      {"D's question", "d", "D]elete file? "},
      {"C's target, half typed", "cb:", "C]opy to drive -> b:"},
      {"[More] of a view with paging", " -v", "[More]\r"},
  };
  for (const Wait& w : waits) {
    BreakSession fenox(false);
    std::string lines;
    for (int i = 1; i <= 40; ++i) lines += "line " + std::to_string(i) + "\r\n";
    fenox.File("work/lines.txt", lines);
    EXPECT_EQ(fenox.RunWithBreak(w.keys + "\x03", 0), kBreakStatus) << w.wait;
    const std::string& out = fenox.machine.stdoutBytes;
    EXPECT_TRUE(out.ends_with(w.shown + "^C\r\n")) << w.wait << ":\n" << out.substr(out.size() - std::min<std::size_t>(out.size(), 200));
  }
}

}  // namespace
