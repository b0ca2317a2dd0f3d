// The questions the screen asks the terminal at start, before it draws: whether it shows
// 24-bit colour as given (when nothing else says), and which cursor style it has, so that the
// style is given back on the way out. The wait for the answers is short and bounded, and keys
// typed meanwhile are kept.
#pragma once

#include <string>
#include <string_view>

namespace pc {

struct StartQuestions {
  bool trueColour = false;
  bool cursorStyle = false;
};

// What the terminal answered, told apart from the bytes that came with the answers: keys the
// user typed meanwhile, and answers cut short, which the key decoder drops.
struct StartAnswers {
  bool complete = false;    // the terminal answered the last question (its device attributes)
  bool trueColour = false;  // it kept a 24-bit colour as it was given
  int cursorStyle = -1;     // its cursor style (DECSCUSR 0-6), -1 not told
  std::string typed;        // every other byte, in order
};

// The bytes that ask: for the colour, a 24-bit colour set, the terminal asked which colour it
// holds (DECRQSS) and the colour reset; for the cursor, its style asked (DECRQSS); last the
// device attributes asked (DA1), which every terminal answers, and answers in order.
std::string StartQuery(const StartQuestions& questions);

// Reads the answers out of the bytes that the terminal sent after the query.
StartAnswers ReadStartAnswers(std::string_view bytes);

// How long the terminal is given to answer.
constexpr int kStartQueryMilliseconds = 200;

// Sends the query to `output` and reads `input` until the terminal has answered or the time is
// up. Pre: `input` is a terminal in raw mode.
StartAnswers AskTerminal(const StartQuestions& questions, int input, int output);

}  // namespace pc
