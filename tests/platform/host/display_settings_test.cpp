/*
 * Checks which colour depth and which character set a terminal is given. The colour test hands its
 * variables straight to the decision, so each row stands apart from the environment of the run.
 * The charset is checked twice: first from a codeset name passed in, then from the process's own
 * locale variables, which have to be in place before the choice is asked for. In these tables a
 * null stands for a variable or name that is not there, which is a different case from an empty
 * one.
 */
#include "platform/host/display_settings.h"

#include <gtest/gtest.h>

#include "tests/platform/platform_test_support.h"

namespace pc {
namespace {

// The rows fix which variable wins. DOS_DISPLAY comes before COLORTERM, as "ansi" beside
// "truecolor" gives 16 colours, and COLORTERM comes before TERM, as "truecolor" on "linux" gives
// true colour. An unknown COLORTERM such as "yes" decides nothing, and the terminal is asked.
TEST(TerminalColours, TheSettingsAndTheTerminalsVariablesDecideOrTheTerminalIsAsked) {
  constexpr ColourPromise kTrue = ColourPromise::kTrueColour;
  constexpr ColourPromise kAnsi = ColourPromise::kAnsi16;
  constexpr ColourPromise kAsk = ColourPromise::kAskTheTerminal;
  struct Row {
    ColourVariables variables;
    ColourPromise promise;
  };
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
    // Unset variables print as "-", so that a failing row with XTERM_VERSION empty can be told
    // from one without it.
    EXPECT_EQ(ColourPromiseOf(v), row.promise)
        << "DOS_DISPLAY=" << (v.display ? v.display : "-") << " COLORTERM=" << (v.colorterm ? v.colorterm : "-")
        << " TERM=" << (v.term ? v.term : "-") << " XTERM_VERSION=" << (v.xtermVersion ? v.xtermVersion : "-");
  }
}

// The codeset is matched as a whole name, with or without the hyphen and in either case; "UTF-16"
// also starts with UTF but gets ASCII, as do an empty name and none.
TEST(TerminalCharsets, OnlyAUtf8LocaleGetsUtf8) {
  struct Row {
    const char* codeset;
    TerminalCharset charset;
  };
  const Row rows[] = {
      {"UTF-8", TerminalCharset::kUtf8},       {"utf8", TerminalCharset::kUtf8},
      {"UTF8", TerminalCharset::kUtf8},        {"ANSI_X3.4-1968", TerminalCharset::kAscii},
      {"ISO-8859-1", TerminalCharset::kAscii}, {"ISO-8859-15", TerminalCharset::kAscii},
      {"KOI8-R", TerminalCharset::kAscii},     {"", TerminalCharset::kAscii},
      {nullptr, TerminalCharset::kAscii},      {"UTF-16", TerminalCharset::kAscii},
  };
  for (const Row& row : rows)
    EXPECT_EQ(TerminalCharsetOfCodeset(row.codeset), row.charset) << (row.codeset ? row.codeset : "(null)");
}

// The locale's variables in their order of strength: LC_ALL, LC_CTYPE, LANG; a locale that is
// not installed leaves the C locale.
TEST(TerminalCharsets, TheLocaleOfTheRunDecides) {
  using platform_test::ScopedEnvironment;
  struct Row {
    const char* all;
    const char* ctype;
    const char* lang;
    TerminalCharset charset;
  };
  const Row rows[] = {
      {"C.UTF-8", nullptr, nullptr, TerminalCharset::kUtf8},
      {"C", nullptr, nullptr, TerminalCharset::kAscii},
      {"POSIX", "C.UTF-8", "C.UTF-8", TerminalCharset::kAscii},
      {nullptr, "C.UTF-8", "C", TerminalCharset::kUtf8},
      {nullptr, "C", "C.UTF-8", TerminalCharset::kAscii},
      {nullptr, nullptr, "C.UTF-8", TerminalCharset::kUtf8},
      {nullptr, nullptr, nullptr, TerminalCharset::kAscii},
      {"xx_NOWHERE.UTF-8", nullptr, nullptr, TerminalCharset::kAscii},
  };
  for (const Row& row : rows) {
    // All three are set up for every row, nulls included, because an LC_ALL left from the run's
    // own environment would outrank the row's LC_CTYPE and LANG. They are named objects so that
    // they last until the check below is done.
    ScopedEnvironment all("LC_ALL", row.all), ctype("LC_CTYPE", row.ctype), lang("LANG", row.lang);
    // The rows that expect UTF-8 need the C.UTF-8 locale on the machine running the test.
    EXPECT_EQ(TerminalCharsetChosen(), row.charset)
        << "LC_ALL=" << (row.all ? row.all : "-") << " LC_CTYPE=" << (row.ctype ? row.ctype : "-")
        << " LANG=" << (row.lang ? row.lang : "-");
  }
}

}  // namespace
}  // namespace pc
