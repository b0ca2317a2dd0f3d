// Which colours the terminal shows: the exact VGA palette as 24-bit colour, or its 16 ANSI
// colours. The settings decide first, then what the terminal says of itself in its variables,
// and where those are silent a short query answered by the terminal at start.
#pragma once

#include <string>
#include <string_view>

#include "platform/renderer.h"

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

// What the terminal answered to the colour query, told apart from the bytes that came with the
// answers: keys the user typed meanwhile, and answers cut short, which the key decoder drops.
struct ColourQueryAnswers {
  bool complete = false;    // the terminal answered the query's last question
  bool trueColour = false;  // it kept a 24-bit colour as it was given
  std::string typed;        // every other byte, in order
};

// The query: a 24-bit colour set, the terminal asked which colour it holds (DECRQSS), the
// colour reset, and the device attributes asked (DA1), which every terminal answers last.
constexpr std::string_view kColourQuery = "\x1B[38;2;1;2;3m\x1BP$qm\x1B\\\x1B[0m\x1B[c";

// Reads the answers out of the bytes that the terminal sent after the query.
ColourQueryAnswers ReadColourQueryAnswers(std::string_view bytes);

// How long the terminal is given to answer.
constexpr int kColourQueryMilliseconds = 200;

// Sends the query to `output` and reads `input` until the terminal has answered or the time is
// up. Pre: `input` is a terminal in raw mode.
ColourQueryAnswers AskTerminalForTrueColour(int input, int output);

}  // namespace pc
