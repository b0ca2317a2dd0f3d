// The batch backend: the emulated PC for a command run from the shell or a build, which takes
// no terminal over. Pages are drawn in memory only, the speaker is silent, files are the
// host's, and no key ever comes.
#pragma once

#include <string_view>

namespace pc {

// Installs the batch backend. The adapter follows DOS_DISPLAY and NO_COLOR as on a terminal;
// with `startDos` DOS starts too, with the drives and the printer of the settings. The end
// of the program prints its message, if any, on standard error.
void StartBatchMachine(bool startDos);

// Writes `bytes` to standard output whole; false when it refuses them (a closed pipe, a full
// disk).
bool WriteStandardOutput(std::string_view bytes);
bool StandardOutputIsTerminal();

}  // namespace pc
