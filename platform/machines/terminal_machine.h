// The terminal backend: the emulated PC on a real Linux terminal, the host file system, the
// host clock and the host's programs.
#pragma once

#include "platform/terminal/modes.h"

namespace pc {

// Installs the terminal backend for this run: reads the settings (DOS_DISPLAY, NO_COLOR,
// DOS_DRIVES, DOS_PRINTER), prepares the terminal, installs the handlers that restore it on
// every way out, and starts DOS. Prints a one-line reason and exits with 1 when the program
// cannot run (kScreen without a terminal on standard input and output).
void StartTerminalMachine(TerminalMode mode);

}  // namespace pc
