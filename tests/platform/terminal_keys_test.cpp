#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string_view>
#include <unistd.h>

#include "platform/key_decoder.h"

namespace pc {

void PrintTo(const KeyEvent& key, std::ostream* out);

namespace {

// Standard input replaced by a pipe that the test writes the terminal's bytes into.
class TerminalKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedInput_ = dup(0);
    ASSERT_EQ(pipe(pipe_), 0);
    ASSERT_EQ(dup2(pipe_[0], 0), 0);
  }
  void TearDown() override {
    dup2(savedInput_, 0);
    close(savedInput_);
    close(pipe_[0]);
    if (pipe_[1] >= 0) close(pipe_[1]);
  }
  void Type(std::string_view bytes) { ASSERT_EQ(write(pipe_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  void EndInput() {
    close(pipe_[1]);
    pipe_[1] = -1;
  }

  int savedInput_ = -1;
  int pipe_[2] = {-1, -1};
};

using Milliseconds = std::chrono::duration<double, std::milli>;

TEST_F(TerminalKeysTest, ASequenceSplitAcrossReadsIsOneKey) {
  TerminalKeys keys(true, TerminalKind::kXterm, nullptr);
  KeyEvent key;
  Type("\x1B[1;5");
  EXPECT_FALSE(keys.Poll(key));
  Type("D");
  EXPECT_TRUE(keys.Poll(key));
  EXPECT_EQ(key, (KeyEvent{0, 115, kCtrl}));
}

TEST_F(TerminalKeysTest, ALoneEscIsTheEscKeyOnceTheTimeoutHasPassed) {
  TerminalKeys keys(true, TerminalKind::kXterm, nullptr);
  KeyEvent key;
  Type("\x1B");
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(keys.Poll(key));
  key = keys.Wait();
  Milliseconds waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(key, (KeyEvent{27, 0, 0}));
  EXPECT_GE(waited.count(), kEscTimeoutMilliseconds - 1);
}

TEST_F(TerminalKeysTest, BytesTypedDuringTheStartUpQueryAreTheFirstKeys) {
  TerminalKeys keys(true, TerminalKind::kXterm, nullptr);
  keys.Unread("\x1B[A");
  Type("b");
  EXPECT_EQ(keys.Wait(), (KeyEvent{0, 72, 0}));
  EXPECT_EQ(keys.Wait(), (KeyEvent{'b', 0, 0}));
}

TEST_F(TerminalKeysTest, TheBackspaceBytesFollowTheTerminalsErase) {
  TerminalKeys teletype(true, TerminalKind::kXterm, nullptr, BackspaceBytes{0x08, false});
  Type("\x08\x7F");
  EXPECT_EQ(teletype.Wait(), (KeyEvent{8, 0, 0}));
  EXPECT_EQ(teletype.Wait(), (KeyEvent{127, 0, kCtrl}));
}

TEST_F(TerminalKeysTest, EscWithALetterTypedAtOnceIsAlt) {
  TerminalKeys keys(true, TerminalKind::kXterm, nullptr);
  Type("\x1Bx\x1B[Aq");
  EXPECT_EQ(keys.Wait(), (KeyEvent{0, 45, kAlt}));
  EXPECT_EQ(keys.Wait(), (KeyEvent{0, 72, 0}));
  EXPECT_EQ(keys.Wait(), (KeyEvent{'q', 0, 0}));
}

TEST_F(TerminalKeysTest, PipedKeysAreBytesThatOnlyAReadTakes) {
  TerminalKeys keys(false, TerminalKind::kXterm, nullptr);
  KeyEvent key;
  Type("\x1B[A\x01");
  EXPECT_FALSE(keys.Poll(key));
  EXPECT_EQ(keys.Wait(), (KeyEvent{27, 0, 0}));
  EXPECT_EQ(keys.Wait(), (KeyEvent{'[', 0, 0}));
  EXPECT_EQ(keys.Wait(), (KeyEvent{'A', 0, 0}));
  EXPECT_EQ(keys.Wait(), (KeyEvent{1, 0, 0}));
  // A 0 and the byte after it are an extended key, as DOS reads them.
  Type(std::string_view("\0K", 2));
  EXPECT_EQ(keys.Wait(), (KeyEvent{0, 'K', 0}));
  // Only what was asked for is taken: the rest stays for whoever reads next.
  Type("xyz");
  EXPECT_EQ(keys.Wait(), (KeyEvent{'x', 0, 0}));
  char rest[2];
  EXPECT_EQ(read(0, rest, 2), 2);
  EXPECT_EQ(std::string_view(rest, 2), "yz");
}

TEST_F(TerminalKeysTest, PollsBetweenWorkNeverWaitButPollsInAClockWatchingLoopDo) {
  TerminalKeys keys(true, TerminalKind::kXterm, nullptr);
  KeyEvent key;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 100; ++i) {
    EXPECT_FALSE(keys.Poll(key));  // between the bytes of a view, printing nothing
  }
  Milliseconds working = std::chrono::steady_clock::now() - start;
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) {
    NoteClockRead();  // the key wait watches the clock between its polls
    EXPECT_FALSE(keys.Poll(key));
  }
  Milliseconds idle = std::chrono::steady_clock::now() - start;
  EXPECT_LT(working.count(), 100.0);  // 100 polls that do not wait
  EXPECT_GE(idle.count(), 19 * 3.0);  // each poll after the first waits a few milliseconds
  // A key ends the wait at once.
  Type("k");
  EXPECT_TRUE(keys.Poll(key));
  EXPECT_EQ(key.ascii, 'k');
}

TEST_F(TerminalKeysTest, TheEndOfInputEndsTheProgramAsCtrlCDoes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TerminalKeys keys(false, TerminalKind::kXterm, nullptr);
        EndInput();
        keys.Wait();
      },
      ::testing::KilledBySignal(SIGINT), "");
  EXPECT_EXIT(
      {
        TerminalKeys keys(true, TerminalKind::kXterm, nullptr);
        Type("a");
        EndInput();
        if (keys.Wait().ascii == 'a') keys.Wait();
      },
      ::testing::KilledBySignal(SIGINT), "");
  // A 0 as the last byte is still read before the end.
  EXPECT_EXIT(
      {
        TerminalKeys keys(false, TerminalKind::kXterm, nullptr);
        Type(std::string_view("\0", 1));
        EndInput();
        if (keys.Wait() == KeyEvent{0, 0, 0}) keys.Wait();
      },
      ::testing::KilledBySignal(SIGINT), "");
}

}  // namespace
}  // namespace pc
