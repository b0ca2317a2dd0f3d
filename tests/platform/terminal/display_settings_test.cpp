/*
 * Checks how four environment variables decide which colours a terminal is promised, by running a
 * table of settings through ColourPromiseOf and comparing each answer.
 */
#include "platform/terminal/display_settings.h"

#include <gtest/gtest.h>


namespace pc {
namespace {

TEST(TerminalColours, TheSettingsAndTheTerminalsVariablesDecideOrTheTerminalIsAsked) {
  constexpr ColourPromise kTrue = ColourPromise::kTrueColour;
  constexpr ColourPromise kAnsi = ColourPromise::kAnsi16;
  constexpr ColourPromise kAsk = ColourPromise::kAskTheTerminal;
  struct Row {
    ColourVariables variables;
    ColourPromise promise;
  };
  // The variables stand in the order DOS_DISPLAY, COLORTERM, TERM, XTERM_VERSION, and nullptr
  // means unset. The rows also fix which one wins: "ansi" in the first beats "truecolor" in the
  // second, which in turn beats a TERM of "linux". An XTERM_VERSION that is set but empty counts
  // for nothing.
  const Row rows[] = {
      {{nullptr, "truecolor", "screen", nullptr}, kTrue},
      {{nullptr, "24bit", "tmux-256color", nullptr}, kTrue},
      // xterm removes COLORTERM but says what it is.
      {{nullptr, nullptr, "xterm", "XTerm(379)"}, kTrue},
      {{nullptr, nullptr, "xterm-256color", "XTerm(379)"}, kTrue},
      // tmux or screen inside xterm inherit XTERM_VERSION but not xterm's colours.
      {{nullptr, nullptr, "screen", "XTerm(379)"}, kAsk},
      {{nullptr, nullptr, "tmux-256color", "XTerm(379)"}, kAsk},
      {{nullptr, nullptr, "xterm", ""}, kAsk},
      {{nullptr, nullptr, "xterm-direct", nullptr}, kTrue},
      {{nullptr, nullptr, "konsole-direct", nullptr}, kTrue},
      {{nullptr, nullptr, "xterm-256color", nullptr}, kAsk},
      {{nullptr, "yes", "rxvt", nullptr}, kAsk},
      {{nullptr, nullptr, nullptr, nullptr}, kAsk},
      {{nullptr, nullptr, "linux", nullptr}, kAnsi},
      {{nullptr, "truecolor", "linux", nullptr}, kTrue},
      // DOS_DISPLAY forces either depth, whatever the terminal says.
      {{"truecolor", nullptr, "linux", nullptr}, kTrue},
      {{"ansi", "truecolor", "xterm", "XTerm(379)"}, kAnsi},
      {{"mono", nullptr, "screen", nullptr}, kAnsi},
  };
  for (const Row& row : rows) {
    const ColourVariables& v = row.variables;
    // EXPECT lets the remaining rows run after a mismatch. The message prints an unset variable as
    // "-", which tells it from an empty one.
    EXPECT_EQ(ColourPromiseOf(v), row.promise)
        << "DOS_DISPLAY=" << (v.display ? v.display : "-") << " COLORTERM=" << (v.colorterm ? v.colorterm : "-")
        << " TERM=" << (v.term ? v.term : "-") << " XTERM_VERSION=" << (v.xtermVersion ? v.xtermVersion : "-");
  }
}

}  // namespace
}  // namespace pc
