// The signals of a terminal program: every signal that ends it (interrupt, quit, hang-up,
// terminate, alarms, user signals, crashes) first gives the terminal back in its normal mode,
// using only calls that are safe in a signal handler, and then ends the program as the signal
// would; a broken pipe is ignored, so that the write that met it fails instead; a resize and a
// continue after a stop ask for a redraw; a stop from outside gives the terminal back until
// the program continues.
#pragma once

namespace pc {

void InstallTerminalSignalHandlers();

// While another program runs in the terminal, ctrl/C and ctrl/\ are its business: the
// handlers then leave this program alone.
void SetOtherProgramRunning(bool running);

// Becomes readable when a signal asks for a redraw, so that a wait for keys wakes up.
int SignalWakeDescriptor();
// Empties the wake descriptor.
void DrainSignalWakes();
// The requests that came by signal since the last call; each is cleared by taking it.
bool TakeResizeRequest();
bool TakeRedrawRequest();

// Ends the program as ctrl/C does: the terminal is given back and the interrupt signal ends
// the program (used at the end of input).
[[noreturn]] void EndAsInterrupted();

}  // namespace pc
