// A session writes to the host once before each key it reads. V and H of large files as a fast
// program runs them: the output goes to the host in blocks, byte for byte what a slow program
// writes; the check for a key after every byte asks the host only every few blocks of the file
// and a key still pauses or ends the output soon after it comes; and a dump past 1 MiB shows its
// six-digit addresses as PrintHex writes them.
#include <gtest/gtest.h>

#include <string>

#include "platform/pc/standard_output.h"
#include "tests/fenox/fenox_test_support.h"

namespace {

using namespace fenox_test;

// Each look at the monotonic clock takes 0.1 ms: the program asks the host for keys after
// twenty looks or so.
constexpr int64_t kLookNanoseconds = 100'000;
constexpr int kViewBlock = 4096;

std::string ManyLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + " of a long text file\r\n";
  return text;
}

std::string MixedBytes(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i * 7 + i / 300);
  return bytes;
}

struct Shown {
  std::string out;
  int writes = 0;
  int asks = 0;
  int status = 0;
};

// What showing FILE.BIN (`contents`) with `command` ("v" or "h") leaves, on a slow or a fast
// machine. With `press`, that key is pressed before the `readAt`-th read of the file and `later`
// is typed when FENOX asks; otherwise X ends the run.
Shown ShowFile(const std::string& contents, std::string_view command, bool fast, std::string press = {},
               int readAt = 0, std::string later = {}) {
  pc::ScriptedOptions options;
  if (fast) options.nanosecondsPerClockLook = kLookNanoseconds;
  Fenox fenox(options);
  fenox.disk.MakeFile("file.bin", contents);
  fenox.StartDos("C=", "");
  fenox.machine.TypeWhenAsked(command);
  if (press.empty()) {
    fenox.machine.TypeWhenAsked("x");
  } else {
    fenox.machine.files.BeforeCall(
        pc::HostCall::kRead,
        [&fenox, press, later] {
          fenox.machine.TypeAhead(press);
          fenox.machine.TypeWhenAsked(later);
        },
        readAt);
  }
  Shown shown;
  shown.status = fenox.Run({"-?"});
  shown.out = fenox.machine.stdoutBytes;
  shown.writes = fenox.machine.stdoutWrites;
  shown.asks = fenox.machine.keyAsks;
  return shown;
}

TEST(ViewBlocksTest, AFastViewWritesTheSameBytesInBlocksAndAsksForKeysEveryFewBlocks) {
  const std::string text = ManyLines(40'000);  // about 1.2 MB, 300 blocks of the view
  const int blocks = static_cast<int>(text.size() / kViewBlock) + 1;
  for (std::string_view command : {"v", "h"}) {
    const std::string contents = command == "v" ? text : MixedBytes(300 * 1024);
    Shown slow = ShowFile(contents, command, false);
    Shown fast = ShowFile(contents, command, true);
    ASSERT_EQ(slow.status, 0);
    ASSERT_EQ(fast.status, 0);
    EXPECT_EQ(fast.out, slow.out) << command;
    const int fullBlocks = static_cast<int>(fast.out.size() / pc::kStandardOutputBlockBytes);
    EXPECT_LE(fast.writes, fullBlocks + fast.asks + 4) << command << ": a block when full or when keys were asked for";
    EXPECT_LT(fast.asks, blocks / 4) << command;
    EXPECT_GT(slow.asks, static_cast<int>(contents.size())) << command << ": a slow program asks after every byte";
  }
}

TEST(ViewBlocksTest, AKeyStillPausesAFastViewAndTheNextGoesOn) {
  const std::string text = ManyLines(40'000);
  const Shown whole = ShowFile(text, "v", true);
  const Shown paused = ShowFile(text, "v", true, "p", 100, "gx");
  EXPECT_EQ(paused.status, 0);
  EXPECT_EQ(paused.out, whole.out) << "a pause shows nothing of its own";
}

TEST(ViewBlocksTest, AKeyStillEndsAFastViewSoonAfterItCame) {
  const std::string text = ManyLines(40'000);
  const Shown whole = ShowFile(text, "v", true);
  for (std::string stop : {"\r", "\x1b"}) {
    const Shown stopped = ShowFile(text, "v", true, stop, 100, "x");
    EXPECT_EQ(stopped.status, 0);
    const std::size_t startOfView = whole.out.find("line 1 of");
    const std::size_t end = stopped.out.find("\n\r\n\r", startOfView);  // the view's closing line ends
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(stopped.out.substr(0, end), whole.out.substr(0, end)) << "what was shown is the file as far as it went";
    // The key came before the 100th read: the view ends within a few blocks after it.
    const std::size_t shownBytes = end - startOfView;
    EXPECT_GE(shownBytes, 99u * kViewBlock);
    EXPECT_LE(shownBytes, 120u * kViewBlock);
  }
}

// The view as its rules say it byte by byte, without paging and with ctrl/Z processing on.
std::string ViewedByTheRules(const std::string& contents) {
  std::string shown;
  char previous = 0;
  for (char byte : contents) {
    const char c = static_cast<char>(byte & 0x7F);
    if (c == '\n') {
      if (previous != '\r') shown += "\r\n";
    } else if (c == '\r' || c == 0x0E) {
      shown += "\r\n";
    } else if (c == 0x1A) {
      break;
    } else if ((c >= 0x20 && c < 0x7F) || c == '\t') {
      shown += c;
    }
    previous = c;
  }
  return shown;
}

// Every byte value in the middle of runs that show as they are, at every place of an eight-byte
// word, and bytes drawn at random: the view shows what its rules say, the fast way as the slow.
TEST(ViewBlocksTest, EveryByteShowsInALongRunAsItsRuleSays) {
  std::string contents;
  for (int place = 0; place < 8; ++place)
    for (int value = 0; value < 256; ++value)
      if ((value & 0x7F) != 0x1A) contents += std::string(static_cast<std::size_t>(8 + place), 'a' + place % 26) + static_cast<char>(value);
  std::string random = MixedBytes(100'000);
  for (char& c : random)
    if ((c & 0x7F) == 0x1A) c = 'z';
  for (const std::string& file : {contents, random}) {
    for (bool fast : {false, true}) {
      const Shown shown = ShowFile(file, "v", fast);
      const std::string hint = Out("\nUse <CR> or <ESC> to abort, any other key to pause/continue\n\n");
      const std::size_t start = shown.out.find(hint);
      ASSERT_NE(start, std::string::npos);
      const std::string expected = ViewedByTheRules(file) + Out("\n\n");
      EXPECT_EQ(shown.out.substr(start + hint.size(), expected.size()), expected) << (fast ? "fast" : "slow");
    }
  }
}

TEST(ViewBlocksTest, ADumpPastOneMebibyteShowsSixDigitAddresses) {
  const Shown shown = ShowFile(MixedBytes(0x100000 + 20), "h", true);
  EXPECT_NE(shown.out.find("\n\rFFFF0: "), std::string::npos);
  EXPECT_NE(shown.out.find("\n\r100000: "), std::string::npos);
  EXPECT_NE(shown.out.find("\n\r100010: "), std::string::npos);
}

TEST(ConsoleBlocksTest, ASessionWritesOnceBeforeEachKeyItReadsAndOnceAtItsEnd) {
  Fenox fenox;
  fenox_test::MakeSampleDirectory(fenox.disk, "work");
  fenox.StartDos("C=", "work");
  fenox.machine.TypeWhenAsked("  bx");
  EXPECT_EQ(fenox.Run({"-?"}), 0);
  EXPECT_EQ(fenox.machine.stdoutWrites, 4 + 1);
}

}  // namespace
