// FENOX stopped (TSTP) and brought back with fg while it waits: on a terminal, the line that was
// unfinished (the entry line with its prompt, a question, a half-typed line, [More]) is drawn
// again on a fresh line, as a shell reprints its prompt, and the session goes on as if nothing
// had happened; into a file or a pipe, and to the printer, nothing more is written.
#include <gtest/gtest.h>

#include <string>

#include "tests/fenox/fenox_test_support.h"

namespace {

using namespace fenox_test;

// What starts a fresh line on the 80-column terminal from wherever its cursor stands.
const std::string kFreshLine = std::string(80, ' ') + "\r";

struct StopCase {
  const char* wait;
  std::string before;  // typed up to the wait
  std::string after;   // typed after fg, to the end of the run
  std::string row;     // the row drawn again, with the backspaces back to the cursor
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.wait; }

// FENOX in C:\WORK, holding LINES.TXT (40 lines) and NOTES.TXT; B: an empty floppy.
struct StopSession : Session {
  explicit StopSession(pc::ScriptedOptions options) : Session(options) {
    std::string lines;
    for (int i = 1; i <= 40; ++i) lines += "line " + std::to_string(i) + "\r\n";
    File("work/lines.txt", lines);
    File("work/notes.txt", "notes");
    Directory("floppy");
  }
  std::string RunStopped(const StopCase& c, bool stop) {
    StartDos("C=;B=floppy", "work");
    machine.TypeWhenAsked(c.before);
    if (stop) machine.StopAndContinue();
    return Run(c.after, {"-?"}, "work", "C=;B=floppy");
  }
};

const std::string kLines = EntryLine(0, "C:LINES   .TXT " + std::string(kFixtureDate) + "     1K :");
const std::string kNotes = EntryLine(1, "C:NOTES   .TXT " + std::string(kFixtureDate) + "     1K :");

class StopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopTest, OnATerminalTheUnfinishedLineIsDrawnAgainOnAFreshLineAndNothingElseChanges) {
  const StopCase& c = GetParam();
  for (bool terminal : {true, false}) {
    const pc::ScriptedOptions options{.stdoutIsTerminal = terminal};
    StopSession plain(options);
    const std::string expected = plain.RunStopped(c, false);
    StopSession stopped(options);
    std::string out = stopped.RunStopped(c, true);
    EXPECT_EQ(stopped.machine.printerBytes, plain.machine.printerBytes) << c.wait;
    if (!terminal) {
      EXPECT_EQ(out, expected) << c.wait << ": into a file or a pipe nothing is drawn again";
      continue;
    }
    const std::string redraw = kFreshLine + c.row;
    const std::size_t at = out.find(redraw);
    ASSERT_NE(at, std::string::npos) << c.wait << ":\n" << out;
    out.erase(at, redraw.size());
    EXPECT_EQ(out, expected) << c.wait << ": drawn again once, where the stop came, and nothing else";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Waits, StopTest,
    ::testing::Values(StopCase{"the command prompt", "", "x", kLines + "[ ]\b\b"},
                      StopCase{"the prompt after a prefix", "-", "\x1bx", kLines + "[- ]\b\b"},
                      StopCase{"D's question", "d", "nx", kLines + "[D]elete file? "},
                      StopCase{"C's target, half typed and edited after fg", "cb:", "\b\b\rx",
                               kLines + "[C]opy to drive -> b:"},
                      StopCase{"[More] of a view with paging", "-v", " x", "[More]\b\b\b\b\b\b"},
                      StopCase{"the prompt after a listing to the printer", " @-q", "x", kNotes + "[ ]\b\b"}));

}  // namespace
