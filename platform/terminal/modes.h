// The terminal's modes while a program runs: the line discipline of standard input (raw for
// the screen, characters without echo for the teletype), bracketed paste (for the teletype
// only where standard output is the terminal); for the screen, the alternate screen and the
// keyboard protocols that tell modified keys apart; for the teletype, Alt keys sent as an Esc
// prefix. Mode sequences go to the terminal only, never into redirected output. Everything
// that leaves the program's mode is safe in a signal handler.
#pragma once

#include "platform/terminal.h"
#include "platform/terminal_kind.h"

namespace pc {

// Remembers the terminal's normal mode and puts it into the program's. `inputIsTerminal`
// says whether standard input's line discipline is there to be set.
void EnterProgramMode(TerminalMode mode, TerminalKind kind, bool inputIsTerminal);

// Gives the terminal back in its normal mode (main screen, keyboard protocols and bracketed
// paste off, cursor shown, the Alt setting and the line discipline as they were). Does nothing
// when the program's mode is not on. Safe in a signal handler.
void LeaveProgramMode();

// Gives the terminal to another program in its normal mode but on the program's own page, so
// that the other program starts on the screen as the program left it. ReenterProgramMode
// takes it back; LeaveProgramMode gives it back to the user as it was before the program.
void HandOverTerminal();

// Takes the terminal again after LeaveProgramMode or HandOverTerminal (another program ran, or the program was
// stopped and continued). Does nothing when the program's mode was never entered or is on.
// Safe in a signal handler.
void ReenterProgramMode();

bool ProgramModeIsOn();

// The cursor style (DECSCUSR 0-6) the terminal had before the program, which the screen puts
// back when it gives the terminal back or hands it over; 0, the terminal's default, until told.
void SetNormalCursorStyle(int style);

}  // namespace pc
