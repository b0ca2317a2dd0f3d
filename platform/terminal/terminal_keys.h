// Keys from standard input, handed to the BIOS keyboard buffer (keyboard.h). From a terminal
// the bytes go through the keyboard decoder, with the short Esc timeout that tells a lone Esc
// from a sequence; every key that has come is handed over at each poll, so that keys typed
// while the program works fill the buffer and those beyond it are lost, as on a PC. A pasted
// text (the terminal's bracketed paste) is taken whole, once its end has come, and handed over
// as one paste: its characters without the control characters (line ends, tabs, Esc), so that
// a paste never presses Enter or Esc. From a pipe or a file each byte is a key code (a 0 and the
// byte after it an extended key), taken one at a time: a poll hands over a key only while the
// buffer is empty, so that piped keys are never lost, and a key that has come is a waiting key
// (a script can stop a copy as a user can). The end of input is no key: a wait returns there,
// and the reader decides how the program ends (keyboard.h).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/pc/machine.h"
#include "platform/pc/terminal_kind.h"
#include "platform/terminal/key_decoder.h"

namespace pc {

class TerminalKeys final : public KeySource {
 public:
  // `fromTerminal`: standard input is a terminal whose bytes are decoded, with `backspace`
  // saying what its two backspace bytes mean.
  // `onWake` is called when a signal asks for a redraw while the program waits.
  TerminalKeys(bool fromTerminal, TerminalKind kind, void (*onWake)(), BackspaceBytes backspace = {});

  void Poll() override;
  void Wait() override;
  void WaitUpTo(int milliseconds) override;
  bool InputEnded() override;

 private:
  enum class Input { kBytes, kNothing, kWoken, kEnd };
  // Waits up to `milliseconds` (-1: without end) for bytes or a signal's wake, and reads
  // what came.
  Input ReadInput(int milliseconds);
  // The same, and then everything else that is there already.
  Input ReadAllInput(int milliseconds);
  // Hands over every key and paste that the bytes read so far complete; false when none.
  bool HandOver();
  // The next key from a terminal's bytes, or a paste's end. False when the bytes complete
  // nothing yet.
  bool TakeKey();
  // One byte from a pipe or a file as a key code.
  bool TakeRawKey();
  // Inside a paste: its text up to its end, once the end has come.
  bool TakePaste();
  bool EscTimeoutPassed() const;
  int EscTimeoutLeft() const;
  // Waits up to `milliseconds` (-1: without end) for a key or a paste, a signal's wake or the
  // end of input.
  void WaitForKeys(int milliseconds);
  // A key from a pipe or a file into an empty buffer, when one has come.
  void PollPipe();

  bool fromTerminal_;
  TerminalKind kind_;
  BackspaceBytes backspace_;
  void (*onWake_)();
  std::string pending_;  // bytes read and not yet decoded
  bool inPaste_ = false;  // between the start and the end of a bracketed paste
  std::string pasted_;    // the paste's characters so far, in code page 437
  bool inputEnded_ = false;  // a read found the end; bytes before it may still complete keys
  bool allTaken_ = false;    // and every key before it has been handed over
  std::chrono::steady_clock::time_point lastInput_{};
};

}  // namespace pc
