// The BIOS keyboard buffer as the scripted typist fills it: 15 keys, the rest of a held key
// lost while the program pauses, a paste taken whole, piped keys never lost, and keys that wait
// while the terminal is too small for the page, with the notice's one way out.
#include "platform/pc/keyboard.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pc/clock.h"
#include "platform/pc/keys.h"
#include "platform/pc/small_terminal.h"
#include "platform/testing/scripted_machine.h"

namespace pc {

void PrintTo(const KeyEvent& key, std::ostream* out);  // with the decoder's tests

namespace {

constexpr KeyEvent kUp{0, scan::kUp, 0};
constexpr KeyEvent kF1{0, scan::kF1, 0};

void TypeAheadTimes(ScriptedMachine& machine, KeyEvent key, int times) {
  for (int i = 0; i < times; ++i) machine.TypeAheadKey(key);
}

// The keys the program can read now, without a wait.
std::string ReadWhilePending() {
  std::string keys;
  while (KeyPending()) keys.push_back(static_cast<char>(ReadKeyCode()));
  return keys;
}

TEST(KeyBuffer, KeysTypedAheadReachAProgramThatReadsWithoutPausingHoweverMany) {
  ScriptedMachine machine;
  std::string typed;
  for (int i = 0; i < 300; ++i) typed.push_back(static_cast<char>('a' + i % 26));
  machine.TypeAhead(typed);
  std::string read;
  for (std::size_t i = 0; i < typed.size(); ++i) read.push_back(static_cast<char>(ReadKeyCode()));
  EXPECT_EQ(read, typed);
}

TEST(KeyBuffer, AKeyHeldWhileTheProgramPausesFillsTheBufferAndTheRestIsLost) {
  ScriptedMachine machine;
  machine.TypeAhead(std::string(100, 'x'));
  machine.TypeAhead("y");  // pressed after the held key, still in the pause
  EXPECT_EQ(ReadKeyCode(), 'x');
  Pause(10'000);
  EXPECT_EQ(KeysInBuffer(), kKeyBufferKeys);
  EXPECT_EQ(ReadWhilePending(), std::string(kKeyBufferKeys, 'x'));
  EXPECT_EQ(machine.KeysLeft(), 0u) << "every key has been typed; those beyond the buffer are gone";
  machine.TypeWhenAsked("z");
  EXPECT_EQ(ReadKeyCode(), 'z') << "there is room again";
}

// A program that beeps for each key, as the canvas at the screen window's edge does.
TEST(KeyBuffer, TheKeyPressedAfterAHeldKeyComesOnceTheBufferHasRoom) {
  ScriptedMachine machine;
  TypeAheadTimes(machine, kUp, 150);
  machine.TypeAheadKey(kF1);
  int ups = 0;
  for (KeyEvent key = ReadKeyEvent(); key != kF1; key = ReadKeyEvent()) {
    ASSERT_EQ(key, kUp);
    ++ups;
    Pause(125);
  }
  // The 150 repeats took 6 s, in which the program beeped about 48 times; the buffer then held
  // 15 more, and F1 came after them.
  const int heldBeeps = 150 * ScriptedMachine::kRepeatMilliseconds / 125;
  EXPECT_LE(ups, heldBeeps + static_cast<int>(kKeyBufferKeys) + 1);
  EXPECT_GE(ups, heldBeeps);
}

TEST(KeyBuffer, APasteIsOneEventThatComesWholeWhateverTheBufferHolds) {
  ScriptedMachine machine;
  const std::string pasted = "C:\\DESIGNS\\ORDERS\\A-LONG-NAME.DAT and more\r\n";
  machine.TypeAhead(std::string(30, 'x'));
  machine.Paste(pasted);
  machine.TypeAhead("k");
  EXPECT_EQ(ReadKeyCode(), 'x');
  Pause(10'000);
  EXPECT_EQ(KeysInBuffer(), kKeyBufferKeys);
  EXPECT_EQ(EventsInBuffer(), kKeyBufferKeys + 1) << "the paste came after the buffer was full, and the k was lost";
  for (std::size_t i = 0; i < kKeyBufferKeys; ++i) ASSERT_EQ(ReadKeyCode(), 'x');
  ASSERT_TRUE(KeyOrPastePending());
  KeyStreamEvent event = ReadKeyOrPaste();
  EXPECT_TRUE(event.pasted);
  EXPECT_EQ(event.text, pasted) << "a paste is handed on as it came, control characters and all";
  EXPECT_EQ(EventsInBuffer(), 0u);
}

// Every read of a single key passes a paste over, whether the paste came before the read or
// while it waited; a line read takes the paste whole, and the key after it next.
TEST(KeyBuffer, ASingleKeyReadPassesAPasteOverAndALineReadTakesIt) {
  struct Read {
    const char* what;
    KeyStreamEvent (*read)();
  };
  const Read singleKeyReads[] = {
      {"ReadKeyCode", [] { return KeyStreamEvent{false, KeyEvent{ReadKeyCode(), 0, 0}, {}}; }},
      {"ReadKeyEvent", [] { return KeyStreamEvent{false, ReadKeyEvent(), {}}; }},
      {"KeyPending, then ReadKeyCode",
       [] {
         KeyPending();
         return KeyStreamEvent{false, KeyEvent{ReadKeyCode(), 0, 0}, {}};
       }},
  };
  for (const Read& read : singleKeyReads) {
    for (bool whileWaiting : {false, true}) {
      ScriptedMachine machine;
      if (whileWaiting) {
        machine.PasteWhenAsked("yes");
        machine.TypeWhenAsked("n");
      } else {
        machine.Paste("yes");
        machine.TypeAhead("n");
      }
      KeyStreamEvent event = read.read();
      EXPECT_EQ(event.key.ascii, 'n') << read.what << (whileWaiting ? ", pasted while waiting" : ", pasted before");
      EXPECT_EQ(EventsInBuffer(), 0u) << read.what;
    }
  }
  ScriptedMachine machine;
  machine.PasteWhenAsked("yes");
  machine.TypeWhenAsked("n");
  KeyStreamEvent event = ReadKeyOrPaste();
  EXPECT_TRUE(event.pasted);
  EXPECT_EQ(event.text, "yes");
  event = ReadKeyOrPaste();
  EXPECT_FALSE(event.pasted);
  EXPECT_EQ(event.key.ascii, 'n');
}

TEST(KeyBuffer, PipedKeysAreNotTypedDuringPausesAndNeverLost) {
  ScriptedMachine machine(ScriptedOptions{.stdinIsTerminal = false});
  machine.TypeAhead(std::string(40, 'p'));
  EXPECT_EQ(ReadKeyCode(), 'p');
  Pause(10'000);
  EXPECT_EQ(KeysInBuffer(), 0u);
  std::string rest;
  for (int i = 0; i < 39; ++i) rest.push_back(static_cast<char>(ReadKeyCode()));
  EXPECT_EQ(rest, std::string(39, 'p'));
}

TEST(SmallTerminal, KeysWaitUntilThePageFitsAgainAndThenComeInOrder) {
  ScriptedMachine machine;
  machine.SetTerminalSize(80, 24);
  machine.TypeAhead("ab");
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(KeyPending()) << "while the notice shows";
  EXPECT_EQ(KeysInBuffer(), 2u);
  machine.SetTerminalSize(80, 25);
  EXPECT_EQ(ReadWhilePending(), "ab");
  // A read that waits goes on waiting through a terminal still too small.
  machine.SetTerminalSize(100, 20);
  machine.TypeAhead("c");
  machine.ResizeTerminal(79, 30);
  machine.TypeAhead("d");
  machine.ResizeTerminal(80, 25);
  EXPECT_EQ(ReadKeyCode(), 'c');
  EXPECT_EQ(ReadKeyCode(), 'd');
}

TEST(SmallTerminal, CtrlQAndYesOnTheNoticeEndTheProgramAndOtherAnswersGoBack) {
  ScriptedMachine machine;
  OfferWayOutOfSmallTerminal("Ctrl+Q ends it.", "End it? (Y/N)");
  machine.SetTerminalSize(80, 24);
  machine.PressCtrl('q');
  EXPECT_FALSE(KeyPending());
  EXPECT_TRUE(SmallTerminalAsks());
  EXPECT_EQ(SmallTerminalWayOut(), "End it? (Y/N)");
  machine.TypeAhead("n");
  EXPECT_FALSE(KeyPending());
  EXPECT_FALSE(SmallTerminalAsks()) << "N answers no";
  EXPECT_EQ(SmallTerminalWayOut(), "Ctrl+Q ends it.");
  machine.TypeAhead("q");
  EXPECT_FALSE(KeyPending());
  EXPECT_EQ(KeysInBuffer(), 1u) << "a key that is not the way out waits for the program";
  machine.PressCtrl('q');
  machine.TypeAhead("y");
  try {
    KeyPending();
    KeyPending();
    ADD_FAILURE() << "Y to the question ends the program";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.code, 0);
  }
}

TEST(SmallTerminal, WithoutAnOfferCtrlQIsAKeyLikeAnyOther) {
  ScriptedMachine machine;
  machine.SetTerminalSize(40, 10);
  machine.PressCtrl('q');
  EXPECT_FALSE(KeyPending());
  EXPECT_FALSE(SmallTerminalAsks());
  machine.SetTerminalSize(80, 25);
  EXPECT_EQ(ReadKeyCode(), 17);
}

TEST(SmallTerminal, AQuestionLeftOpenIsGoneWhenThePageFitsAgain) {
  ScriptedMachine machine;
  OfferWayOutOfSmallTerminal("Ctrl+Q ends it.", "End it? (Y/N)");
  machine.SetTerminalSize(80, 24);
  machine.PressCtrl('q');
  EXPECT_FALSE(KeyPending());
  ASSERT_TRUE(SmallTerminalAsks());
  machine.ResizeTerminal(80, 25);
  machine.TypeAhead("y");
  EXPECT_FALSE(KeyPending());  // the resize
  EXPECT_FALSE(SmallTerminalAsks());
  EXPECT_EQ(ReadKeyCode(), 'y') << "the Y is the program's key now";
}

}  // namespace
}  // namespace pc
