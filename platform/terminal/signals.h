// The signals of a terminal program: every signal that ends it (interrupt, quit, hang-up,
// terminate, alarms, user signals, the real-time signals, crashes) first gives the terminal
// back in its normal mode, using only calls that are safe in a signal handler, and then ends
// the program as the signal would; a broken pipe is ignored, so that the write that met it
// fails instead; a resize and a continue after a stop ask for a redraw. A stop (from the
// keyboard, from outside, or for touching the terminal from the background) gives the terminal
// back until the program continues; continued in the background, the program stops again, as
// the terminal would stop it for touching it, until it is in the terminal's foreground, and
// only then takes the terminal back. Back after a stop, the row standard output was writing
// shows again on a fresh line (Streams::TerminalRetaken).
#pragma once

#include <string_view>

namespace pc {

void InstallTerminalSignalHandlers();

// For a program that writes to the terminal without taking it over (a picture of the page on
// standard output): every signal that ends it first writes `restore` (at most 16 bytes) to
// standard output, so that output cut off leaves the terminal in ASCII and its own colours,
// then ends the program as the signal would. Signals the program was started with ignored stay
// ignored; empty restores the signals' own actions.
void InstallOutputSignalHandlers(std::string_view restore);

// Waits without spinning until the program is in the foreground process group of the terminal
// on its standard input (at once when it is, or when there is no such terminal): stopped, so
// that a shell's fg gives it the terminal and continues it. Safe in a signal handler.
void WaitUntilForeground();

// While another program runs in the terminal, ctrl/C and ctrl/\ are its business: the
// handlers then leave this program alone.
void SetOtherProgramRunning(bool running);

// Becomes readable when a signal asks for a redraw, so that a wait for keys wakes up.
int SignalWakeDescriptor();
// Empties the wake descriptor.
void DrainSignalWakes();
// Wakes a wait for keys as a signal does, for a change of the picture that the program itself
// found (the terminal's late answer to a question).
void WakeKeyWait();
// The requests that came by signal since the last call; each is cleared by taking it.
bool TakeResizeRequest();
bool TakeRedrawRequest();

}  // namespace pc
