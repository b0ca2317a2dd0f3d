// Which family of terminal the program runs on, where the families send or understand
// different sequences.
#pragma once

namespace pc {

enum class TerminalKind {
  kXterm,         // xterm, VTE terminals, tmux and the other xterm-compatible emulators
  kLinuxConsole,  // the Linux virtual console (TERM=linux)
};

// The family that the value of TERM names (null or empty: xterm-compatible).
TerminalKind TerminalKindFromTerm(const char* term);

}  // namespace pc
