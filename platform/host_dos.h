// DOS on the host, as the settings map it: the drives of DOS_DRIVES, the printer of
// DOS_PRINTER, the working directory the program was started in.
#pragma once

namespace pc {

// Starts DOS for a run on the real machine; the machine must be installed.
void StartHostDos();

}  // namespace pc
