// Which family of terminal the program runs on, where the families send or understand
// different sequences, and which character set the terminal takes.
#pragma once

namespace pc {

enum class TerminalKind {
  kXterm,         // xterm, VTE terminals, tmux and the other xterm-compatible emulators
  kLinuxConsole,  // the Linux virtual console (TERM=linux)
};

// What the terminal is sent for the PC's glyphs: UTF-8, or, where the locale's character set
// is not UTF-8, only bytes below 0x80: the lines and blocks in the terminal's line-drawing set
// (DEC special graphics), every other glyph as its nearest ASCII character.
enum class TerminalCharset {
  kUtf8,
  kAscii,
};

}  // namespace pc
