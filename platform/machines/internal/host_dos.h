// The real machine on the host, as the terminal and batch backends start it: the host's
// services installed, and DOS as the settings map it (the drives of DOS_DRIVES, the printer of
// DOS_PRINTER, the working directory the program was started in).
#pragma once

#include <string>

#include "platform/pc/machine.h"

namespace pc {

// Installs the real machine: the given devices with the host's standard output, printer,
// programs and files, on the adapter that `monochrome` chooses, with a heap of the program's
// bound.
void InstallHostMachine(KeySource& keys, Clock& clock, Speaker& speaker, Display& display, bool monochrome);

// Ends the program with one line on standard error and status 1 when DOS_DRIVES cannot be
// used, or, for a program that is `printing`, when the printer's default file has no
// directory; called before the terminal changes, so that the line stands on a normal screen.
void StopOnUnusableSettings(bool printing);
// Starts DOS for a run on the real machine; the machine must be installed.
void StartHostDos();

}  // namespace pc
