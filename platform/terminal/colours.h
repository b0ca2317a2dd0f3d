// Which colours the terminal shows: the exact VGA palette as 24-bit colour, or its 16 ANSI
// colours. The settings decide first, then what the terminal says of itself in its variables;
// where those are silent, the terminal is asked at start (terminal/query.h).
#pragma once

namespace pc {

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

}  // namespace pc
