#include "platform/terminal_colours.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace pc {
namespace {

TEST(TerminalColours, TheSettingsAndTheTerminalsVariablesDecideOrTheTerminalIsAsked) {
  constexpr ColourPromise kTrue = ColourPromise::kTrueColour;
  constexpr ColourPromise kAnsi = ColourPromise::kAnsi16;
  constexpr ColourPromise kAsk = ColourPromise::kAskTheTerminal;
  struct Row {
    ColourVariables variables;
    ColourPromise promise;
  };
  const Row rows[] = {
      {{nullptr, "truecolor", "screen", nullptr}, kTrue},
      {{nullptr, "24bit", "tmux-256color", nullptr}, kTrue},
      // xterm removes COLORTERM but says what it is.
      {{nullptr, nullptr, "xterm", "XTerm(379)"}, kTrue},
      {{nullptr, nullptr, "xterm-256color", "XTerm(379)"}, kTrue},
      // tmux or screen inside xterm inherit XTERM_VERSION but not xterm's colours.
      {{nullptr, nullptr, "screen", "XTerm(379)"}, kAsk},
      {{nullptr, nullptr, "tmux-256color", "XTerm(379)"}, kAsk},
      {{nullptr, nullptr, "xterm", ""}, kAsk},
      {{nullptr, nullptr, "xterm-direct", nullptr}, kTrue},
      {{nullptr, nullptr, "konsole-direct", nullptr}, kTrue},
      {{nullptr, nullptr, "xterm-256color", nullptr}, kAsk},
      {{nullptr, "yes", "rxvt", nullptr}, kAsk},
      {{nullptr, nullptr, nullptr, nullptr}, kAsk},
      {{nullptr, nullptr, "linux", nullptr}, kAnsi},
      {{nullptr, "truecolor", "linux", nullptr}, kTrue},
      // DOS_DISPLAY forces either depth, whatever the terminal says.
      {{"truecolor", nullptr, "linux", nullptr}, kTrue},
      {{"ansi", "truecolor", "xterm", "XTerm(379)"}, kAnsi},
      {{"mono", nullptr, "screen", nullptr}, kAnsi},
  };
  for (const Row& row : rows) {
    const ColourVariables& v = row.variables;
    EXPECT_EQ(ColourPromiseOf(v), row.promise)
        << "DOS_DISPLAY=" << (v.display ? v.display : "-") << " COLORTERM=" << (v.colorterm ? v.colorterm : "-")
        << " TERM=" << (v.term ? v.term : "-") << " XTERM_VERSION=" << (v.xtermVersion ? v.xtermVersion : "-");
  }
}

constexpr const char* kDeviceAttributes = "\x1B[?64;1;2;6;9;15;16;17;18;21;22;28c";

TEST(TerminalColours, TheAnswersAreReadAndTheKeysAroundThemKept) {
  struct Row {
    std::string bytes;
    bool complete, trueColour;
    std::string typed;
  };
  const Row rows[] = {
      // xterm: the colour kept in the colon form.
      {std::string("\x1BP1$r0;38:2::1:2:3m\x1B\\") + kDeviceAttributes, true, true, ""},
      {std::string("\x1BP1$r0;38;2;1;2;3m\x1B\\") + kDeviceAttributes, true, true, ""},
      {std::string("\x1BP1$r38:2:1:2:3m\a") + kDeviceAttributes, true, true, ""},
      // A terminal that stores the nearest of its 256 colours has no 24-bit colour.
      {std::string("\x1BP1$r0;38;5;16m\x1B\\") + kDeviceAttributes, true, false, ""},
      {std::string("\x1BP0$r\x1B\\") + kDeviceAttributes, true, false, ""},
      // A terminal that knows no DECRQSS answers only the device attributes (tmux).
      {"\x1B[?1;2c", true, false, ""},
      // Keys typed before, between and after the answers are kept as they came.
      {std::string("a\x1B[A") + "\x1BP1$r0;38:2::1:2:3m\x1B\\" + "\r" + kDeviceAttributes + "q", true, true,
       "a\x1B[A\rq"},
      // Not answered yet, or cut short: what came is kept for the key decoder.
      {"\x1BP1$r0;38:2", false, false, "\x1BP1$r0;38:2"},
      {"x", false, false, "x"},
      // Alt+Shift+P is a key, not an answer.
      {std::string("\x1BPx\x1B\\") + kDeviceAttributes, true, false, "\x1BPx\x1B\\"},
  };
  for (const Row& row : rows) {
    ColourQueryAnswers answers = ReadColourQueryAnswers(row.bytes);
    EXPECT_EQ(answers.complete, row.complete) << testing::PrintToString(row.bytes);
    EXPECT_EQ(answers.trueColour, row.trueColour) << testing::PrintToString(row.bytes);
    EXPECT_EQ(answers.typed, row.typed) << testing::PrintToString(row.bytes);
  }
}

// A terminal played by the test: what the program writes comes out of `written`, what the
// test writes into `answers` is what the program reads.
class ColourQueryTest : public ::testing::Test {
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
  ColourQueryAnswers Ask() { return AskTerminalForTrueColour(toProgram_[0], fromProgram_[1]); }

  int toProgram_[2] = {-1, -1};
  int fromProgram_[2] = {-1, -1};
};

TEST_F(ColourQueryTest, AnAnsweringTerminalIsAskedOnceAndItsAnswerAndTheTypedKeysCome) {
  Answer("k");
  Answer("\x1BP1$r0;38:2::1:2:3m\x1B\\");
  Answer(kDeviceAttributes);
  ColourQueryAnswers answers = Ask();
  EXPECT_EQ(Written(), kColourQuery);
  EXPECT_TRUE(answers.complete);
  EXPECT_TRUE(answers.trueColour);
  EXPECT_EQ(answers.typed, "k");
}

TEST_F(ColourQueryTest, ATerminalThatNeverAnswersIsGivenUpOnAndTheKeysAreKept) {
  Answer("\x1B[B");
  auto started = std::chrono::steady_clock::now();
  ColourQueryAnswers answers = Ask();
  auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_FALSE(answers.complete);
  EXPECT_FALSE(answers.trueColour);
  EXPECT_EQ(answers.typed, "\x1B[B");
  EXPECT_LT(waited, std::chrono::seconds(5));  // bounded, not a measure of speed
}

}  // namespace
}  // namespace pc
