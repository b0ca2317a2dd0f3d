// The batch backend: the emulated PC for a command run from the shell or a build, which takes
// no terminal over. Pages are drawn in memory only, the speaker is silent, files are the
// host's, and no key ever comes.
#pragma once

#include <string_view>

namespace pc {

// Installs the batch backend. The adapter follows DOS_DISPLAY and NO_COLOR as on a terminal;
// with `startDos` DOS starts too, with the drives and the printer of the settings. The end
// of the program prints its message, if any, on standard error. A broken pipe is ignored, so
// that the write that met it fails instead.
void StartBatchMachine(bool startDos);

// Writes `bytes` to standard output whole: 0, or the host's error number when it refuses them
// (a closed pipe, a full disk). On a terminal, bytes cut off by a signal that ends the program
// or by a failed write leave it in ASCII and its own colours all the same.
int WriteStandardOutput(std::string_view bytes);
bool StandardOutputIsTerminal();

}  // namespace pc
