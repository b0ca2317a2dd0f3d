// Which family of terminal the program runs on, where the families send or understand
// different sequences, and which character set the terminal takes.
#pragma once

namespace pc {

enum class TerminalKind {
  kXterm,         // xterm, VTE terminals, tmux and the other xterm-compatible emulators
  kLinuxConsole,  // the Linux virtual console (TERM=linux)
};

// The family that the value of TERM names (null or empty: xterm-compatible).
TerminalKind TerminalKindFromTerm(const char* term);

// What the terminal is sent for the PC's glyphs: UTF-8, or, where the locale's character set
// is not UTF-8, only bytes below 0x80: the lines and blocks in the terminal's line-drawing set
// (DEC special graphics), every other glyph as its nearest ASCII character.
enum class TerminalCharset {
  kUtf8,
  kAscii,
};

// The set that a locale's character set (nl_langinfo's CODESET, null: unknown) asks for.
TerminalCharset TerminalCharsetOfCodeset(const char* codeset);
// The set of this run's locale (LC_ALL, LC_CTYPE, LANG), as setlocale(LC_CTYPE, "") finds it.
TerminalCharset TerminalCharsetChosen();
// The set the terminal backend found at start; UTF-8 where none runs.
TerminalCharset TerminalCharsetInUse();

}  // namespace pc
