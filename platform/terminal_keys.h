// Keys from standard input. From a terminal the bytes go through the keyboard decoder, with
// the short Esc timeout that tells a lone Esc from a sequence. From a pipe or a file each byte
// is a key code (a 0 and the byte after it an extended key), read only when the program asks
// for one: Poll then always answers false, so that piped keys never interrupt a running
// command. At the end of input the program ends as
// ctrl/C ends it.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/key_decoder.h"
#include "platform/machine.h"
#include "platform/terminal_kind.h"

namespace pc {

class TerminalKeys final : public KeySource {
 public:
  // `fromTerminal`: standard input is a terminal whose bytes are decoded, with `backspace`
  // saying what its two backspace bytes mean.
  // `onWake` is called when a signal asks for a redraw while the program waits.
  TerminalKeys(bool fromTerminal, TerminalKind kind, void (*onWake)(), BackspaceBytes backspace = {});

  // Bytes read from the terminal before the keys were (typed while the terminal answered a
  // query at start): they are the first keys.
  void Unread(std::string_view bytes);

  bool Poll(KeyEvent& key) override;
  KeyEvent Wait() override;

 private:
  enum class Input { kBytes, kNothing, kEnd };
  // Waits up to `milliseconds` (-1: without end) for bytes or a signal's wake, and reads
  // what came.
  Input ReadInput(int milliseconds);
  // The next key from the bytes read so far, if they complete one.
  bool TakeKey(KeyEvent& key);
  // The same for bytes from a pipe or a file: each byte a key code.
  bool TakeRawKey(KeyEvent& key);
  bool EscTimeoutPassed() const;
  int EscTimeoutLeft() const;
  // Whether this empty poll follows another one soon, with nothing done in between.
  bool PollingRepeatedly();

  bool fromTerminal_;
  TerminalKind kind_;
  BackspaceBytes backspace_;
  void (*onWake_)();
  std::string pending_;  // bytes read and not yet decoded
  bool inputEnded_ = false;
  std::chrono::steady_clock::time_point lastInput_{};
  std::chrono::steady_clock::time_point lastEmptyPoll_{};
  bool lastPollWasEmpty_ = false;
};

// Tells the key source that the program read the clock: an empty poll soon after an empty
// poll with the clock read in between belongs to a loop that waits for a key, and waits a
// little for input. Other polls (between the blocks of a copy, the bytes of a view) never wait.
void NoteClockRead();

}  // namespace pc
