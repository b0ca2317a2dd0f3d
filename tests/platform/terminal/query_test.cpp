#include "platform/terminal/query.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace pc {
namespace {

const std::string kDeviceAttributes = "\x1B[?64;1;2;6;9;15;16;17;18;21;22;28c";
const std::string kXtermColour = "\x1BP1$r0;38:2::1:2:3m\x1B\\";
const std::string kXtermCursor = "\x1BP1$r2 q\x1B\\";

TEST(StartQuery, AsksOnlyWhatIsNotKnownAndTheDeviceAttributesLast) {
  EXPECT_EQ(StartQuery({false, false}), "\x1B[c");
  EXPECT_EQ(StartQuery({false, true}), "\x1BP$q q\x1B\\\x1B[c");
  EXPECT_EQ(StartQuery({true, true}), "\x1BP$q q\x1B\\\x1B[38;2;1;2;3m\x1BP$qm\x1B\\\x1B[0m\x1B[c");
}

TEST(StartQuery, TheAnswersAreReadAndTheKeysAroundThemKept) {
  struct Row {
    std::string bytes;
    bool complete, trueColour;
    int cursorStyle;
    std::string typed;
  };
  const Row rows[] = {
      // xterm: its cursor style, and the colour kept in the colon form.
      {kXtermCursor + kXtermColour + kDeviceAttributes, true, true, 2, ""},
      {"\x1BP1$r0;38;2;1;2;3m\x1B\\" + kDeviceAttributes, true, true, -1, ""},
      {"\x1BP1$r38:2:1:2:3m\a" + kDeviceAttributes, true, true, -1, ""},
      {"\x1BP1$r5 q\a" + kDeviceAttributes, true, false, 5, ""},
      // A terminal that stores the nearest of its 256 colours has no 24-bit colour.
      {"\x1BP1$r0;38;5;16m\x1B\\" + kDeviceAttributes, true, false, -1, ""},
      {"\x1BP0$r\x1B\\" + kDeviceAttributes, true, false, -1, ""},
      // A terminal that knows no DECRQSS answers only the device attributes (tmux).
      {"\x1B[?1;2c", true, false, -1, ""},
      // Keys typed before, between and after the answers are kept as they came.
      {"a\x1B[A" + kXtermColour + "\r" + kDeviceAttributes + "q", true, true, -1, "a\x1B[A\rq"},
      // Not answered yet, or cut short: what came is kept for the key decoder.
      {"\x1BP1$r0;38:2", false, false, -1, "\x1BP1$r0;38:2"},
      {"x", false, false, -1, "x"},
      // Alt+Shift+P is a key, not an answer.
      {"\x1BPx\x1B\\" + kDeviceAttributes, true, false, -1, "\x1BPx\x1B\\"},
  };
  for (const Row& row : rows) {
    StartAnswers answers = ReadStartAnswers(row.bytes);
    EXPECT_EQ(answers.complete, row.complete) << testing::PrintToString(row.bytes);
    EXPECT_EQ(answers.trueColour, row.trueColour) << testing::PrintToString(row.bytes);
    EXPECT_EQ(answers.cursorStyle, row.cursorStyle) << testing::PrintToString(row.bytes);
    EXPECT_EQ(answers.typed, row.typed) << testing::PrintToString(row.bytes);
  }
}

// A terminal played by the test: what the program writes comes out of Written(), what the test
// writes with Answer() is what the program reads.
class StartQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(toProgram_), 0);
    ASSERT_EQ(pipe(fromProgram_), 0);
    fcntl(fromProgram_[0], F_SETFL, O_NONBLOCK);
  }
  void TearDown() override {
    for (int fd : {toProgram_[0], toProgram_[1], fromProgram_[0], fromProgram_[1]}) close(fd);
  }
  void Answer(std::string_view bytes) {
    ASSERT_EQ(write(toProgram_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string Written() {
    std::string bytes;
    char buffer[256];
    for (ssize_t n; (n = read(fromProgram_[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
  }
  StartAnswers Ask() { return AskTerminal({true, true}, toProgram_[0], fromProgram_[1]); }

  int toProgram_[2] = {-1, -1};
  int fromProgram_[2] = {-1, -1};
};

TEST_F(StartQueryTest, AnAnsweringTerminalIsAskedOnceAndItsAnswersAndTheTypedKeysCome) {
  Answer("k");
  Answer(kXtermCursor + kXtermColour);
  Answer(kDeviceAttributes + "\x1B[B");
  StartAnswers answers = Ask();
  EXPECT_EQ(Written(), StartQuery({true, true}));
  EXPECT_TRUE(answers.complete);
  EXPECT_TRUE(answers.trueColour);
  EXPECT_EQ(answers.cursorStyle, 2);
  EXPECT_EQ(answers.typed, "k\x1B[B");
}

TEST_F(StartQueryTest, ATerminalThatNeverAnswersIsGivenUpOnAndTheKeysAreKept) {
  Answer("\x1B[B");
  auto started = std::chrono::steady_clock::now();
  StartAnswers answers = Ask();
  auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_FALSE(answers.complete);
  EXPECT_FALSE(answers.trueColour);
  EXPECT_EQ(answers.cursorStyle, -1);
  EXPECT_EQ(answers.typed, "\x1B[B");
  EXPECT_LT(waited, std::chrono::seconds(5));  // bounded, not a measure of speed
}

}  // namespace
}  // namespace pc
