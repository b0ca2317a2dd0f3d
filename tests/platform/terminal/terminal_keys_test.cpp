#include "platform/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string_view>
#include <unistd.h>

#include "platform/pc/keyboard.h"
#include "platform/terminal/key_decoder.h"

namespace pc {

void PrintTo(const KeyEvent& key, std::ostream* out);

namespace {

// Standard input replaced by a pipe that the test writes the terminal's bytes into. The key
// source under test is installed as the machine's, so that its keys reach the BIOS keyboard
// buffer and are read from there as a program reads them.
class TerminalKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedInput_ = dup(0);
    ASSERT_EQ(pipe(pipe_), 0);
    ASSERT_EQ(dup2(pipe_[0], 0), 0);
  }
  void TearDown() override {
    InstallMachine(Machine{}, false);
    dup2(savedInput_, 0);
    close(savedInput_);
    close(pipe_[0]);
    if (pipe_[1] >= 0) close(pipe_[1]);
  }
  static void Install(TerminalKeys& keys) {
    Machine machine;
    machine.keys = &keys;
    InstallMachine(machine, false);
  }
  void Type(std::string_view bytes) { ASSERT_EQ(write(pipe_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  void EndInput() {
    close(pipe_[1]);
    pipe_[1] = -1;
  }
  // Standard input a new pipe, after the end of the last.
  void NewInput() {
    close(pipe_[0]);
    if (pipe_[1] >= 0) close(pipe_[1]);
    ASSERT_EQ(pipe(pipe_), 0);
    ASSERT_EQ(dup2(pipe_[0], 0), 0);
  }

  int savedInput_ = -1;
  int pipe_[2] = {-1, -1};
};

using Milliseconds = std::chrono::duration<double, std::milli>;

TEST_F(TerminalKeysTest, ASequenceSplitAcrossReadsIsOneKey) {
  TerminalKeys keys(true, TerminalKind::kXterm, nullptr);
  Install(keys);
  Type("\x1B[1;5");
  EXPECT_FALSE(KeyPending());
  Type("D");
  EXPECT_TRUE(KeyPending());
  EXPECT_EQ(ReadKeyEvent(), (KeyEvent{0, 115, kCtrl}));
}

TEST_F(TerminalKeysTest, ALoneEscIsTheEscKeyOnceTheTimeoutHasPassed) {
  TerminalKeys keys(true, TerminalKind::kXterm, nullptr);
  Install(keys);
  Type("\x1B");
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(KeyPending());
  KeyEvent key = ReadKeyEvent();
  Milliseconds waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(key, (KeyEvent{27, 0, 0}));
  EXPECT_GE(waited.count(), kEscTimeoutMilliseconds - 1);
}

TEST_F(TerminalKeysTest, TheBackspaceBytesFollowTheTerminalsErase) {
  TerminalKeys teletype(true, TerminalKind::kXterm, nullptr, BackspaceBytes{0x08, false});
  Install(teletype);
  Type("\x08\x7F");
  EXPECT_EQ(ReadKeyEvent(), (KeyEvent{8, 0, 0}));
  EXPECT_EQ(ReadKeyEvent(), (KeyEvent{127, 0, kCtrl}));
}

TEST_F(TerminalKeysTest, EscWithALetterTypedAtOnceIsAlt) {
  TerminalKeys keys(true, TerminalKind::kXterm, nullptr);
  Install(keys);
  Type("\x1Bx\x1B[Aq");
  EXPECT_EQ(ReadKeyEvent(), (KeyEvent{0, 45, kAlt}));
  EXPECT_EQ(ReadKeyEvent(), (KeyEvent{0, 72, 0}));
  EXPECT_EQ(ReadKeyEvent(), (KeyEvent{'q', 0, 0}));
}

TEST_F(TerminalKeysTest, PipedKeysAreBytesThatWaitAsKeysOneAtATime) {
  TerminalKeys keys(false, TerminalKind::kXterm, nullptr);
  Install(keys);
  Type("\x1B[A\x01");
  EXPECT_TRUE(KeyPending()) << "a byte that has come is a key waiting, as a typed key is";
  EXPECT_EQ(ReadKeyEvent(), (KeyEvent{27, 0, 0}));
  EXPECT_EQ(ReadKeyEvent(), (KeyEvent{'[', 0, 0}));
  EXPECT_EQ(ReadKeyEvent(), (KeyEvent{'A', 0, 0}));
  EXPECT_EQ(ReadKeyEvent(), (KeyEvent{1, 0, 0}));
  // A 0 and the byte after it are an extended key, as DOS reads them.
  Type(std::string_view("\0K", 2));
  EXPECT_TRUE(KeyPending());
  EXPECT_EQ(ReadKeyEvent(), (KeyEvent{0, 'K', 0}));
  // Only the key looked at or asked for is taken: the rest stays for whoever reads next.
  Type("xyz");
  EXPECT_TRUE(KeyPending());
  EXPECT_EQ(ReadKeyEvent(), (KeyEvent{'x', 0, 0}));
  char rest[2];
  EXPECT_EQ(read(0, rest, 2), 2);
  EXPECT_EQ(std::string_view(rest, 2), "yz");
}

TEST_F(TerminalKeysTest, PipedKeysAreNeverLostHoweverManyWait) {
  TerminalKeys keys(false, TerminalKind::kXterm, nullptr);
  Install(keys);
  const std::string many(40, 'p');
  Type(many + "!");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(KeyPending());  // a program at work looks for keys
  EXPECT_EQ(KeysInBuffer(), 1u) << "the buffer takes one piped key at a time";
  for (char c : many) ASSERT_EQ(ReadKeyEvent().ascii, c);
  EXPECT_EQ(ReadKeyEvent().ascii, '!');
}

TEST_F(TerminalKeysTest, KeysTypedWhileTheProgramWorksFillTheBufferAndTheRestAreLost) {
  TerminalKeys keys(true, TerminalKind::kXterm, nullptr);
  Install(keys);
  // A held arrow repeats while the program beeps: 150 Ups, then F1, come before it looks.
  std::string held;
  for (int i = 0; i < 150; ++i) held += "\x1B[A";
  Type(held + "\x1BOP");
  EXPECT_TRUE(KeyPending());
  EXPECT_EQ(KeysInBuffer(), kKeyBufferKeys);
  for (std::size_t i = 0; i < kKeyBufferKeys; ++i) ASSERT_EQ(ReadKeyEvent(), (KeyEvent{0, 72, 0})) << i;
  EXPECT_FALSE(KeyPending()) << "the keys that found the buffer full, F1 too, are gone";
  // A key typed once there is room comes as typed.
  Type("\x1BOP");
  EXPECT_EQ(ReadKeyEvent(), (KeyEvent{0, 59, 0}));
}

TEST_F(TerminalKeysTest, APasteComesWholeAsItsCharactersWithoutControlCharacters) {
  TerminalKeys keys(true, TerminalKind::kXterm, nullptr);
  Install(keys);
  const std::string name = "C:\\DESIGNS\\ORDERS\\SCREEN-2024.DAT";
  // Typed keys fill the buffer; the paste after them still comes whole, with a tab, a line
  // end, an Esc and a Backspace left out and an e acute in code page 437. A key typed after
  // it still finds the buffer full.
  std::string typed(kKeyBufferKeys, 't');
  Type(typed + "\x1B[200~" + name + "\t\x1B\x7F caf\xC3\xA9\r\n\x1B[201~" + "x");
  for (char c : typed) ASSERT_EQ(ReadKeyEvent().ascii, c);
  ASSERT_TRUE(KeyOrPastePending());
  KeyStreamEvent paste = ReadKeyOrPaste();
  EXPECT_TRUE(paste.pasted);
  EXPECT_EQ(paste.text, name + " caf\x82");
  EXPECT_FALSE(KeyOrPastePending()) << "the key typed into the full buffer is lost";
  Type("k");
  EXPECT_EQ(ReadKeyEvent().ascii, 'k');
}

TEST_F(TerminalKeysTest, APasteIsHandedOverOnceItsEndHasComeAndIsNoKey) {
  TerminalKeys keys(true, TerminalKind::kXterm, nullptr);
  Install(keys);
  Type("\x1B[200~first half, ");
  EXPECT_FALSE(KeyOrPastePending());
  Type("second half\xC3");  // a character cut between two reads
  EXPECT_FALSE(KeyOrPastePending());
  Type("\xA9\x1B[20");  // and the end marker too
  EXPECT_FALSE(KeyOrPastePending());
  Type("1~");
  KeyStreamEvent paste = ReadKeyOrPaste();
  EXPECT_TRUE(paste.pasted);
  EXPECT_EQ(paste.text, "first half, second half\x82");
  // A read of one key passes a paste over, one that has come and one that comes while it waits.
  Type("\x1B[200~ab\x1B[201~");
  EXPECT_FALSE(KeyPending());
  Type("c\x1B[200~de\x1B[201~");
  EXPECT_EQ(ReadKeyEvent(), (KeyEvent{'c', 0, 0}));
  Type("f");
  EXPECT_EQ(ReadKeyEvent(), (KeyEvent{'f', 0, 0}));
  EXPECT_EQ(EventsInBuffer(), 0u);
}

TEST_F(TerminalKeysTest, APollNeverWaitsAndALimitedWaitEndsAtItsLimitOrAtOnceForAKey) {
  TerminalKeys keys(true, TerminalKind::kXterm, nullptr);
  Install(keys);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 100; ++i) keys.Poll();
  Milliseconds polling = std::chrono::steady_clock::now() - start;
  EXPECT_LT(polling.count(), 100.0);  // 100 polls that do not wait
  start = std::chrono::steady_clock::now();
  keys.WaitUpTo(30);
  Milliseconds waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited.count(), 29.0);
  EXPECT_EQ(EventsInBuffer(), 0u);
  Type("k");
  keys.WaitUpTo(60'000);  // the key has come: no wait
  EXPECT_EQ(KeysInBuffer(), 1u);
  EXPECT_EQ(ReadKeyEvent().ascii, 'k');
}

// The end of input is no key: a wait returns there and says so, once every key before it has
// been read; a read that waits for a key there ends the program as an interrupted one ends.
TEST_F(TerminalKeysTest, TheEndOfInputIsNoKeyAndAReadThereEndsTheProgramAsInterrupted) {
  for (bool fromTerminal : {false, true}) {
    NewInput();
    TerminalKeys keys(fromTerminal, TerminalKind::kXterm, nullptr);
    Install(keys);
    Type("a\x1B");  // a lone Esc at the end is the Esc key
    EndInput();
    EXPECT_TRUE(AwaitKey(false));
    EXPECT_EQ(ReadKeyEvent().ascii, 'a');
    EXPECT_TRUE(AwaitKey(false)) << fromTerminal;
    EXPECT_EQ(ReadKeyEvent().ascii, 27);
    EXPECT_FALSE(keys.InputEnded()) << "not known before a wait finds it";
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(KeyPending()) << "the end of input is no key waiting";
    EXPECT_FALSE(AwaitKey(true));
    EXPECT_TRUE(keys.InputEnded());
    keys.Wait();  // returns at once
  }
  NewInput();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TerminalKeys keys(false, TerminalKind::kXterm, nullptr);
        Install(keys);
        EndInput();
        ReadKeyEvent();
      },
      ::testing::ExitedWithCode(kEndOfInputStatus), "");
  // A 0 as the last byte is still read before the end.
  EXPECT_EXIT(
      {
        TerminalKeys keys(false, TerminalKind::kXterm, nullptr);
        Install(keys);
        Type(std::string_view("\0", 1));
        EndInput();
        if (ReadKeyEvent() == KeyEvent{0, 0, 0}) ReadKeyEvent();
      },
      ::testing::ExitedWithCode(kEndOfInputStatus), "");
}

}  // namespace
}  // namespace pc
