// The terminal's modes while a program runs: the line discipline of standard input (raw for
// the screen, characters without echo for the teletype), bracketed paste (for the teletype
// only where standard output is the terminal); for the screen, the alternate screen and the
// keyboard protocols that tell modified keys apart; for the teletype, Alt keys sent as an Esc
// prefix; for a terminal whose character set is ASCII, the return to ASCII from the
// line-drawing set on every way out. Mode sequences go to the terminal only, never into
// redirected output. A program that is not in its terminal's foreground process group leaves
// the terminal alone. Everything that leaves or takes the program's mode is safe in a signal
// handler.
#pragma once

#include "platform/pc/terminal_kind.h"

namespace pc {

// How a program uses the terminal.
enum class TerminalMode {
  kScreen,    // the text page shown on the alternate screen, keys in raw mode (Loxtrim)
  kTeletype,  // console output straight to standard output, keys without echo (FENOX)
};


// Remembers the terminal's normal mode and puts it into the program's. `inputIsTerminal`
// says whether standard input's line discipline is there to be set. Pre: the program is in
// its terminal's foreground (WaitUntilForeground, signals.h).
void EnterProgramMode(TerminalMode mode, TerminalKind kind, TerminalCharset charset, bool inputIsTerminal);

// Whether the program is in the foreground process group of the terminal on its standard
// input, or has no such terminal. Safe in a signal handler.
bool InTerminalForeground();

// Gives the terminal back in its normal mode (main screen, keyboard protocols and bracketed
// paste off, ASCII, cursor shown in its own style, the Alt setting and the line discipline as
// they were), once the terminal's answers to the questions at start are in (query.h). Does
// nothing when the program's mode is not on, or the program is not in the foreground. Safe in
// a signal handler.
void LeaveProgramMode();

// Gives the terminal to another program in its normal mode but on the program's own page, so
// that the other program starts on the screen as the program left it. ReenterProgramMode
// takes it back; LeaveProgramMode gives it back to the user as it was before the program.
void HandOverTerminal();

// Takes the terminal again after LeaveProgramMode or HandOverTerminal (another program ran, or the program was
// stopped and continued). Does nothing when the program's mode was never entered or is on,
// or the program is not in the foreground. Safe in a signal handler.
void ReenterProgramMode();

// Takes the terminal again after a stop: the whole mode where it was given back, else the
// line discipline alone, which the shell may have set while the program was stopped by a
// signal it could not see (SIGSTOP). Safe in a signal handler.
void RetakeTerminal();

bool ProgramModeIsOn();

// The cursor style (DECSCUSR 0-6) the terminal had before the program, as the terminal told
// it: the screen puts it back when it gives the terminal back or hands it over. Untold, the
// terminal's default (0) is put back only where the program has shaped the cursor itself
// (NoteCursorShaped), and nothing otherwise. Safe in a signal handler.
void SetNormalCursorStyle(int style);
void NoteCursorShaped();

}  // namespace pc
