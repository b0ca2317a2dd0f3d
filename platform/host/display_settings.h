// What the settings say of the display: the adapter (DOS_DISPLAY, NO_COLOR) and the
// terminal's colours (DOS_DISPLAY, COLORTERM, TERM, XTERM_VERSION), family (TERM) and
// character set (the locale: terminal_kind.h).
//
// The colours are the exact VGA palette as 24-bit colour, or the terminal's 16 ANSI colours.
// The settings decide first, then what the terminal says of itself in its variables; where
// those are silent, the terminal is asked at start (terminal/query.h).
#pragma once

#include "platform/pc/terminal_kind.h"

namespace pc {

// How the terminal is given the colours.
enum class ColourDepth {
  kAnsi16,     // the 16 ANSI colours of the terminal's palette
  kTrueColour, // the VGA palette as 24-bit colour
};

// The environment's word on the terminal's colours.
enum class ColourPromise {
  kTrueColour,
  kAnsi16,
  kAskTheTerminal,  // nothing says: the terminal is asked
};

// The variables that speak of colours (null: not set).
struct ColourVariables {
  const char* display = nullptr;       // DOS_DISPLAY: "truecolor" or "ansi" force a depth
  const char* colorterm = nullptr;     // COLORTERM
  const char* term = nullptr;          // TERM
  const char* xtermVersion = nullptr;  // XTERM_VERSION, which xterm sets for its programs
};

ColourPromise ColourPromiseOf(const ColourVariables& variables);

// DOS_DISPLAY=mono, or NO_COLOR set to anything but empty.
bool MonochromeChosen();
// The variables of this run that speak of colours.
ColourVariables ColourVariablesChosen();
// The colours that the variables alone promise, without asking the terminal (for output that
// may not be a terminal).
ColourDepth ColourDepthChosen();
TerminalKind TerminalKindChosen();

// The family that the value of TERM names (null or empty: xterm-compatible).
TerminalKind TerminalKindFromTerm(const char* term);
// The set that a locale's character set (nl_langinfo's CODESET, null: unknown) asks for.
TerminalCharset TerminalCharsetOfCodeset(const char* codeset);
// The set of this run's locale (LC_ALL, LC_CTYPE, LANG), as setlocale(LC_CTYPE, "") finds it.
TerminalCharset TerminalCharsetChosen();
// The set the terminal backend found at start, which standard output's glyphs follow; UTF-8
// where none runs.
TerminalCharset TerminalCharsetInUse();
void UseTerminalCharset(TerminalCharset charset);

// The depth that the value of COLORTERM promises (null: not set).
ColourDepth ColourDepthFromColorterm(const char* colorterm);

}  // namespace pc
