// The questions the screen asks the terminal at start: whether it shows 24-bit colour as
// given (when nothing else says), and which cursor style it has, so that the style is given
// back on the way out. The screen draws at once and never waits for the answers: they come
// with the keys, and the key source hands each of them here as it drops it as no key
// (TakeTerminalAnswer). Only on the way out are the answers still on their way waited for,
// briefly, so that none reaches the shell.
#pragma once

#include <string>
#include <string_view>

namespace pc {

struct StartQuestions {
  bool trueColour = false;
  bool cursorStyle = false;
};

// What the terminal has told so far.
struct StartAnswers {
  bool complete = false;    // it answered the last question (its device attributes)
  bool trueColour = false;  // it kept a 24-bit colour as it was given
  int cursorStyle = -1;     // its cursor style (DECSCUSR 0-6), -1 not told
  friend bool operator==(const StartAnswers&, const StartAnswers&) = default;
};

// The bytes that ask: for the colour, a 24-bit colour set, the terminal asked which colour it
// holds (DECRQSS) and the colour reset; for the cursor, its style asked (DECRQSS); last the
// device attributes asked (DA1), which every terminal answers, and answers in order.
std::string StartQuery(const StartQuestions& questions);

// Reads one whole answer, a setting report (DECRQSS: ESC P ... ESC \ or BEL) or the device
// attributes (ESC [ ? ... c), into `answers`. False when `sequence` is neither.
bool ReadStartAnswer(std::string_view sequence, StartAnswers& answers);

// Hears what the terminal has told each time an answer adds to it; never in a signal handler.
using AnswersTold = void (*)(const StartAnswers& answers);

// Sends the questions to `output` and returns at once; false when they could not be sent. A
// cursor style told goes to the terminal's modes (SetNormalCursorStyle, modes.h); `told`, if
// any, hears every answer.
bool AskTerminal(const StartQuestions& questions, int output, AnswersTold told);

// For the key source: every complete sequence that it drops as no key. An answer to the
// questions is read from it; anything else, and anything after the last answer, is ignored.
void TakeTerminalAnswer(std::string_view sequence);

// How long after the questions their answers are waited for on the way out.
constexpr int kStartQueryMilliseconds = 200;

// While answers are outstanding, reads `input` (the terminal, in raw mode) until they are in
// or kStartQueryMilliseconds have passed since the questions; the bytes read are dropped, the
// cursor style among them taken. At once when nothing is outstanding. Safe in a signal
// handler.
void AwaitLastAnswers(int input);

// Forgets the questions and their answers (for tests).
void ForgetStartQuestions();

}  // namespace pc
