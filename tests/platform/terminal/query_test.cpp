#include "platform/terminal/query.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/pc/keyboard.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_keys.h"

namespace pc {

void PrintTo(const KeyEvent& key, std::ostream* out);

namespace {

const std::string kDeviceAttributes = "\x1B[?64;1;2;6;9;15;16;17;18;21;22;28c";
const std::string kXtermColour = "\x1BP1$r0;38:2::1:2:3m\x1B\\";
const std::string kXtermCursor = "\x1BP1$r2 q\x1B\\";

TEST(StartQuery, AsksOnlyWhatIsNotKnownAndTheDeviceAttributesLast) {
  EXPECT_EQ(StartQuery({false, false}), "\x1B[c");
  EXPECT_EQ(StartQuery({false, true}), "\x1BP$q q\x1B\\\x1B[c");
  EXPECT_EQ(StartQuery({true, false}), "\x1B[38;2;1;2;3m\x1BP$qm\x1B\\\x1B[0m\x1B[c");
  EXPECT_EQ(StartQuery({true, true}), "\x1BP$q q\x1B\\\x1B[38;2;1;2;3m\x1BP$qm\x1B\\\x1B[0m\x1B[c");
}

TEST(StartQuery, EachFormOfAnswerIsReadAndNothingElseIsOne) {
  struct Row {
    std::string sequence;
    bool answer, complete, trueColour;
    int cursorStyle;
  };
  const Row rows[] = {
      {kXtermCursor, true, false, false, 2},
      {"\x1BP1$r5 q\a", true, false, false, 5},
      {"\x1BP0$r0 q\x1B\\", true, false, false, 0},
      // The colour kept, in the colon and the semicolon forms, after a reset or alone.
      {kXtermColour, true, false, true, -1},
      {"\x1BP1$r0;38;2;1;2;3m\x1B\\", true, false, true, -1},
      {"\x1BP1$r38:2:1:2:3m\a", true, false, true, -1},
      // A terminal that stores the nearest of its 256 colours has no 24-bit colour.
      {"\x1BP1$r0;38;5;16m\x1B\\", true, false, false, -1},
      {"\x1BP1$r0;38;2;1;2;4m\x1B\\", true, false, false, -1},
      // A refused question, and the style of a cursor out of range, tell nothing.
      {"\x1BP0$r\x1B\\", true, false, false, -1},
      {"\x1BP1$r9 q\x1B\\", true, false, false, -1},
      {kDeviceAttributes, true, true, false, -1},
      {"\x1B[?1;2c", true, true, false, -1},  // tmux, which knows no DECRQSS
      // Keys, other reports and answers cut short are none.
      {"\x1B[A", false, false, false, -1},
      {"\x1BPx\x1B\\", false, false, false, -1},
      {"\x1B[>41;379;0c", false, false, false, -1},
      {"\x1BP1$r2 q", false, false, false, -1},
      {kXtermCursor + "a", false, false, false, -1},
  };
  for (const Row& row : rows) {
    StartAnswers answers;
    EXPECT_EQ(ReadStartAnswer(row.sequence, answers), row.answer) << testing::PrintToString(row.sequence);
    EXPECT_EQ(answers.complete, row.complete) << testing::PrintToString(row.sequence);
    EXPECT_EQ(answers.trueColour, row.trueColour) << testing::PrintToString(row.sequence);
    EXPECT_EQ(answers.cursorStyle, row.cursorStyle) << testing::PrintToString(row.sequence);
  }
}

// What the terminal told, as the program hears it.
std::vector<StartAnswers> told;
void Told(const StartAnswers& answers) { told.push_back(answers); }

// A terminal played by the test: what the program writes to it comes out of Written(); what
// the test types goes to the program's standard input, a pipe, from which the key source
// reads it as it reads a terminal.
class StartAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    told.clear();
    ForgetStartQuestions();
    ASSERT_EQ(pipe(toTerminal_), 0);
    fcntl(toTerminal_[0], F_SETFL, O_NONBLOCK);
    savedInput_ = dup(0);
    ASSERT_EQ(pipe(toProgram_), 0);
    ASSERT_EQ(dup2(toProgram_[0], 0), 0);
  }
  void TearDown() override {
    ForgetStartQuestions();
    InstallMachine(Machine{}, false);
    dup2(savedInput_, 0);
    for (int fd : {savedInput_, toTerminal_[0], toTerminal_[1], toProgram_[0], toProgram_[1]})
      if (fd >= 0) close(fd);
  }
  void Ask(StartQuestions questions) { ASSERT_TRUE(AskTerminal(questions, toTerminal_[1], &Told)); }
  void Type(std::string_view bytes) {
    ASSERT_EQ(write(toProgram_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string Written() {
    std::string bytes;
    char buffer[256];
    for (ssize_t n; (n = read(toTerminal_[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
  }
  // What is typed and not read yet.
  std::string Unread() {
    fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
    std::string bytes;
    char buffer[64];
    for (ssize_t n; (n = read(0, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
  }
  // The keys that the key source hands over for what has been typed.
  std::vector<KeyEvent> KeysTyped() {
    std::vector<KeyEvent> keys;
    while (KeyPending()) keys.push_back(ReadKeyEvent());
    return keys;
  }

  int toTerminal_[2] = {-1, -1};
  int toProgram_[2] = {-1, -1};
  int savedInput_ = -1;
};

KeyEvent Chr(char c) { return KeyEvent{static_cast<uint8_t>(c), 0, 0}; }

TEST_F(StartAnswersTest, TheQuestionsAreSentAndNothingIsReadForThem) {
  TerminalKeys keys(true, TerminalKind::kXterm, nullptr);
  Machine machine;
  machine.keys = &keys;
  InstallMachine(machine, false);
  Type("k");
  Ask({true, true});
  EXPECT_EQ(Written(), StartQuery({true, true}));
  EXPECT_EQ(KeysTyped(), std::vector<KeyEvent>{Chr('k')}) << "the key typed before is the key source's";
  EXPECT_TRUE(told.empty());
}

// The answers come among the keys, whenever the terminal sends them: before keys, after
// them, between them. The key source hands each to the questions and none becomes a key.
TEST_F(StartAnswersTest, AnswersThatComeWithTheKeysAreTakenAndNeverAKey) {
  struct Row {
    const char* what;
    std::vector<std::string> writes;  // each typed once the keys before it were read
    std::vector<KeyEvent> keys;
    StartAnswers last;
  };
  const Row rows[] = {
      {"all at once before any key", {kXtermCursor + kXtermColour + kDeviceAttributes + "1"}, {Chr('1')},
       {true, true, 2}},
      {"late, after keys", {"9", "5" + kXtermCursor, kXtermColour + kDeviceAttributes + "q"},
       {Chr('9'), Chr('5'), Chr('q')}, {true, true, 2}},
      {"each between keys", {"a" + kXtermCursor + "b" + kXtermColour + "c" + kDeviceAttributes + "d"},
       {Chr('a'), Chr('b'), Chr('c'), Chr('d')}, {true, true, 2}},
      {"a terminal that knows no DECRQSS", {"x\x1B[?1;2c"}, {Chr('x')}, {true, false, -1}},
      {"a terminal that refuses both", {"\x1BP0$r\x1B\\\x1BP0$r\x1B\\", kDeviceAttributes}, {}, {true, false, -1}},
  };
  for (const Row& row : rows) {
    told.clear();
    TerminalKeys keys(true, TerminalKind::kXterm, nullptr);
    Machine machine;
    machine.keys = &keys;
    InstallMachine(machine, false);
    Ask({true, true});
    std::vector<KeyEvent> typed;
    for (const std::string& bytes : row.writes) {
      Type(bytes);
      for (const KeyEvent& key : KeysTyped()) typed.push_back(key);
    }
    EXPECT_EQ(typed, row.keys) << row.what;
    ASSERT_FALSE(told.empty()) << row.what;
    EXPECT_EQ(told.back(), row.last) << row.what;
  }
}

TEST_F(StartAnswersTest, OnlyWhatWasAskedIsTakenAndNothingAfterTheLastAnswer) {
  Ask({false, true});  // the settings decided the colours
  TakeTerminalAnswer(kXtermColour);
  EXPECT_TRUE(told.empty()) << "a colour that was not asked for tells nothing";
  TakeTerminalAnswer(kXtermCursor);
  TakeTerminalAnswer("\x1B[A");  // not an answer
  TakeTerminalAnswer(kDeviceAttributes);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], (StartAnswers{false, false, 2}));
  EXPECT_EQ(told[1], (StartAnswers{true, false, 2}));
  // After the device attributes no answer is expected: a report then is someone else's.
  TakeTerminalAnswer("\x1BP1$r6 q\x1B\\");
  EXPECT_EQ(told.size(), 2u);
}

// The answers still on their way when the program leaves are read before the terminal goes
// back to its normal mode, so that none reaches the shell.
TEST_F(StartAnswersTest, TheWayOutReadsTheAnswersStillOnTheirWayAndNoMore) {
  Ask({true, true});
  Type("k" + kXtermCursor);
  Type(kDeviceAttributes);
  AwaitLastAnswers(0);
  EXPECT_EQ(Unread(), "");
  TakeTerminalAnswer(kXtermColour);
  EXPECT_TRUE(told.empty()) << "the device attributes read on the way out end the answers";
  // With the last answer in, nothing is waited for or read.
  Type("z");
  AwaitLastAnswers(0);
  EXPECT_EQ(Unread(), "z");
}

TEST_F(StartAnswersTest, TheWayOutGivesUpOnATerminalThatNeverAnswers) {
  Ask({true, true});
  Type("\x1BP1$r");  // cut short, and no more comes
  auto started = std::chrono::steady_clock::now();
  AwaitLastAnswers(0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));  // bounded, not a measure of speed
}


}  // namespace
}  // namespace pc
