// The renderer's cost: bytes sent and time taken to bring the terminal to a new screen, for
// nothing changed, one changed cell, a cursor move (the longest, and the most that a move by
// one cell in each direction takes from any cell), full pages of varied attributes, and real
// Loxtrim screens opened over its canvas, in 16 colours, in 24-bit colour and for a terminal
// whose character set is ASCII. Beside each 24-bit figure stands the shortest exact encoding of
// the same change (bench/shortest_encoding.h), and every 24-bit output is replayed on a model
// terminal to check that it shows the page. Then Loxtrim's time from its start to its first
// screen, on a pseudo-terminal that never answers its questions and on one that answers at
// once (and there to its page in 24-bit colour). Every figure stands beside its target, and
// whether it is met.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "bench/shortest_encoding.h"
#include "designer/builtin/builtin_screens.h"
#include "designer/canvas/canvas.h"
#include "designer/common/designer_state.h"
#include "designer/common/designer_windows.h"
#include "designer/common/shared_routines.h"
#include "designer/design/design_table.h"
#include "designer/menu/loxtrim_main.h"
#include "platform/pc/console.h"
#include "platform/terminal/renderer.h"
#include "platform/testing/scripted_machine.h"
#include "platform/testing/scripted_terminal.h"
#include "toolkit/windows.h"

namespace {

using pc::ColourDepth;
using pc::kPageBytes;
using pc::kScreenColumns;
using pc::kScreenRows;

struct Page {
  std::array<uint8_t, kPageBytes> bytes{};
  pc::ScreenState screen;
  Page() {
    for (std::size_t i = 0; i < kPageBytes; i += 2) {
      bytes[i] = ' ';
      bytes[i + 1] = 0x07;
    }
    screen.page = bytes.data();
    screen.cursorColumn = 1;
    screen.cursorRow = 1;
  }
  Page(const Page& other) : bytes(other.bytes), screen(other.screen) { screen.page = bytes.data(); }
  Page& operator=(const Page& other) {
    bytes = other.bytes;
    screen = other.screen;
    screen.page = bytes.data();
    return *this;
  }
  void Put(int column, int row, uint8_t character, uint8_t attribute) {
    std::size_t offset = static_cast<std::size_t>((row - 1) * 160 + (column - 1) * 2);
    bytes[offset] = character;
    bytes[offset + 1] = attribute;
  }
};

// Every cell differs from its neighbour in glyph and attribute; `seed` makes another such page.
void FillVaried(Page& page, int seed) {
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) {
      int i = (row - 1) * kScreenColumns + column + seed;
      page.Put(column, row, static_cast<uint8_t>(i * 7 + 1), static_cast<uint8_t>(i * 37 + seed));
    }
}

// Attributes in runs of four cells, as windows, frames and fields make them.
void FillRuns(Page& page, int seed) {
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      page.Put(column, row, static_cast<uint8_t>(column + row + seed + 1),
               static_cast<uint8_t>((column / 4) * 13 + row + seed));
}

// Loxtrim's own screens, drawn by its toolkit: the canvas with a design, and the menu, the
// colour chart and the field prompt as they open over it.
struct LoxtrimScreens {
  Page canvas, menu, chart, prompt;
};

Page Snapshot() {
  Page page;
  pc::ScreenState screen = pc::CurrentScreen();
  std::copy(screen.page, screen.page + kPageBytes, page.bytes.begin());
  page.screen = screen;
  page.screen.page = page.bytes.data();
  return page;
}

LoxtrimScreens DrawLoxtrimScreens() {
  pc::ScriptedMachine machine;
  ToolkitInit();
  DesignerInit();
  StartTextAttr = 0x07;
  DefineDesignerWindows();
  MainMenuScreen(1);
  FieldPromptScreen(3);
  ColourChartScreen(8);
  TopRow = 3;
  LeftCol = 6;
  BottomRow = 21;
  RightCol = 74;
  Background = 1;
  const DesignRec design[] = {
      {'T', 4, 30, 0x1E, 16, ToStr80("Customer details")},
      {'T', 7, 10, 0x1F, 6, ToStr80("Name :")},
      {'F', 7, 20, 0x70, 30, ToStr80("")},
      {'T', 9, 10, 0x1F, 8, ToStr80("Street :")},
      {'F', 9, 20, 0x70, 30, ToStr80("")},
      {'T', 11, 10, 0x1F, 6, ToStr80("City :")},
      {'F', 11, 20, 0x70, 20, ToStr80("")},
      {'T', 13, 10, 0x1F, 7, ToStr80("Phone :")},
      {'F', 13, 20, 0x4F, 14, ToStr80("")},
      {'V', 6, 62, 0x1A, 8, ToStr80("ACCOUNTS")},
      {'T', 19, 10, 0x9C, 23, ToStr80("F10 saves, Esc abandons")},
  };
  EntryCount = 1;
  for (const DesignRec& rec : design) DesignTable[++EntryCount] = rec;
  RedrawDesign();
  LoxtrimScreens screens;
  screens.canvas = Snapshot();
  WinOpen(8);
  screens.chart = Snapshot();
  WinClose();
  WinOpen(3);
  screens.prompt = Snapshot();
  WinClose();
  pc::SetTextBackground(0);
  pc::ClearWindow();
  pc::SetTextAttribute(kMenuTextAttr);
  WinOpen(1);
  screens.menu = Snapshot();
  WinCloseAll();
  return screens;
}

using Change = std::function<void(Page&, int)>;

struct Case {
  const char* what;
  Page start;
  int iterations;
  Change change;
};

struct Figures {
  double bytes;
  double microseconds;
};

// Updates `iterations` times, `change` preparing each update; reports the mean.
Figures Measure(ColourDepth depth, pc::TerminalCharset charset, const Case& c) {
  Page page = c.start;
  pc::Renderer renderer(depth, pc::TerminalKind::kXterm, charset);
  std::string out;
  renderer.Update(page.screen, out);
  std::size_t bytes = 0;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < c.iterations; ++i) {
    c.change(page, i);
    out.clear();
    renderer.Update(page.screen, out);
    bytes += out.size();
  }
  std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return {static_cast<double>(bytes) / c.iterations, spent.count() / c.iterations};
}

// What a terminal shows after a fresh renderer has drawn `page` whole.
pc::ScriptedTerminal DrawnWhole(ColourDepth depth, const Page& page) {
  pc::Renderer renderer(depth, pc::TerminalKind::kXterm);
  std::string out;
  renderer.Update(page.screen, out);
  pc::ScriptedTerminal terminal;
  terminal.Apply(out);
  return terminal;
}

bool SameCells(const pc::ScriptedTerminal& a, const pc::ScriptedTerminal& b) {
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      if (!(a.Cell(column, row) == b.Cell(column, row))) return false;
  return true;
}

// Replays the first updates of a case on a model terminal: the mean bytes of the renderer and
// of the shortest encoding over them. Ends the program when the terminal does not show the page.
struct Yardstick {
  double renderer;
  double shortest;
};

Yardstick Compare(ColourDepth depth, const Case& c, int updates) {
  Page page = c.start;
  pc::Renderer renderer(depth, pc::TerminalKind::kXterm);
  pc::ScriptedTerminal terminal;
  std::string out;
  renderer.Update(page.screen, out);
  terminal.Apply(out);
  std::size_t rendered = 0, shortest = 0;
  for (int i = 0; i < updates; ++i) {
    c.change(page, i);
    pc::ScriptedTerminal target = DrawnWhole(depth, page);
    shortest += bench::ShortestEncoding(terminal, target, page.screen.cursorColumn, page.screen.cursorRow,
                                        page.screen.cursorVisible);
    out.clear();
    renderer.Update(page.screen, out);
    rendered += out.size();
    if (!terminal.Apply(out) || !SameCells(terminal, target)) {
      std::fprintf(stderr, "%s, update %d: the terminal does not show the page (%s)\n", c.what, i,
                   terminal.Error().c_str());
      std::exit(1);
    }
  }
  return {static_cast<double>(rendered) / updates, static_cast<double>(shortest) / updates};
}

// The most bytes that a move of the cursor by one cell, by (columns, rows), takes from any cell
// it can start from; each move is replayed on a model terminal, and the program ends where the
// terminal's cursor does not land there.
double LongestOneCellMove(ColourDepth depth, pc::TerminalCharset charset, const Page& start, int columns, int rows) {
  Page page = start;
  pc::Renderer renderer(depth, pc::TerminalKind::kXterm, charset);
  pc::ScriptedTerminal terminal;
  std::string out;
  renderer.Update(page.screen, out);
  terminal.Apply(out);
  std::size_t longest = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const int toColumn = column + columns, toRow = row + rows;
      if (toColumn < 1 || toColumn > kScreenColumns || toRow < 1 || toRow > kScreenRows) continue;
      for (bool moving : {false, true}) {
        page.screen.cursorColumn = moving ? toColumn : column;
        page.screen.cursorRow = moving ? toRow : row;
        out.clear();
        renderer.Update(page.screen, out);
        if (!terminal.Apply(out) || terminal.CursorColumn() != page.screen.cursorColumn ||
            terminal.CursorRow() != page.screen.cursorRow) {
          std::fprintf(stderr, "a move from %d,%d to %d,%d does not land there (%s)\n", column, row, toColumn, toRow,
                       terminal.Error().c_str());
          std::exit(1);
        }
        if (moving) longest = std::max(longest, out.size());
      }
    }
  }
  return static_cast<double>(longest);
}

// ---- Loxtrim's first screen on a pseudo-terminal.

using Clock = std::chrono::steady_clock;

constexpr std::string_view kQuestionsEnd = "\x1B[c";  // the device attributes, asked last
constexpr std::string_view kAnswers = "\x1BP1$r2 q\x1B\\\x1BP1$r0;38:2::1:2:3m\x1B\\\x1B[?64;1;2;6;9;15;22c";
constexpr std::string_view kMenuPrompt = "Select an option :<";
constexpr std::string_view kMenuCorner = "\xE2\x95\x9D";  // the menu's bottom right corner, its last cell
constexpr std::string_view kMenuBlueIn24Bit = "48;2;0;0;170";

// Whether `output` holds the whole menu, from `from` on.
bool MenuDrawn(std::string_view output, std::size_t from) {
  std::size_t prompt = output.find(kMenuPrompt, from);
  return prompt != std::string_view::npos && output.find(kMenuCorner, prompt) != std::string_view::npos;
}

// The environment of the child: this one without the settings that decide the colours, so
// that Loxtrim asks the terminal, in a UTF-8 locale.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> settings;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    std::string_view name(*variable);
    name = name.substr(0, name.find('='));
    if (name == "COLORTERM" || name == "DOS_DISPLAY" || name == "NO_COLOR" || name == "XTERM_VERSION" ||
        name == "TMUX" || name == "TERM" || name == "LC_ALL")
      continue;
    settings.emplace_back(*variable);
  }
  settings.emplace_back("TERM=xterm-256color");
  settings.emplace_back("LC_ALL=C.UTF-8");
  return settings;
}

struct Launch {
  double firstScreen = -1;     // milliseconds from the start to the whole menu
  double trueColourPage = -1;  // to the menu in 24-bit colour, where the terminal answered
};

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Starts Loxtrim on an 80 x 25 pseudo-terminal in `directory` and plays the terminal: it
// answers the questions as soon as they come, or never. Ends Loxtrim with its Q.
Launch LaunchLoxtrim(bool answering, const char* directory) {
  Launch launch;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return launch;
  std::string slaveName = ptsname(master);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ioctl(master, TIOCSWINSZ, &size);
  std::vector<std::string> environment = ChildEnvironment();
  std::vector<char*> envp;
  for (std::string& setting : environment) envp.push_back(setting.data());
  envp.push_back(nullptr);
  char program[] = LOXTRIM_PROGRAM;
  char* argv[] = {program, nullptr};

  Clock::time_point start = Clock::now();
  pid_t child = fork();
  if (child == 0) {
    setsid();
    int slave = open(slaveName.c_str(), O_RDWR);  // the controlling terminal now
    if (slave < 0 || chdir(directory) != 0) _exit(127);
    for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
    if (slave > 2) close(slave);
    close(master);
    execve(program, argv, envp.data());
    _exit(127);
  }
  std::string output;
  bool answered = false;
  while (launch.firstScreen < 0 || (answering && launch.trueColourPage < 0)) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 5000) <= 0) break;  // Loxtrim never drew: the figure stays missing
    char bytes[65536];
    ssize_t got = read(master, bytes, sizeof bytes);
    if (got <= 0) break;
    output.append(bytes, static_cast<std::size_t>(got));
    if (answering && !answered && output.find(kQuestionsEnd) != std::string::npos) {
      [[maybe_unused]] ssize_t written = write(master, kAnswers.data(), kAnswers.size());
      answered = true;
    }
    if (launch.firstScreen < 0 && MenuDrawn(output, 0)) launch.firstScreen = MillisecondsSince(start);
    std::size_t blue = output.find(kMenuBlueIn24Bit);
    if (answering && launch.trueColourPage < 0 && blue != std::string::npos && MenuDrawn(output, blue))
      launch.trueColourPage = MillisecondsSince(start);
  }
  [[maybe_unused]] ssize_t quit = write(master, "q", 1);
  for (char bytes[4096]; read(master, bytes, sizeof bytes) > 0;) {
  }
  int status = 0;
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  close(master);
  return launch;
}

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// ---- The figures beside their targets.

struct Target {
  double bound;
  bool below = false;  // the figure must be below the bound; otherwise at most the bound
};

bool Met(double value, const Target& target) {
  if (value < 0) return false;  // not measured
  return target.below ? value < target.bound : value <= target.bound;
}

int missed = 0;

// One line: the figure, its target and whether it is met.
void Report(const char* what, const char* depth, double value, const char* unit, const Target& target,
            const char* why = "") {
  bool met = Met(value, target);
  if (!met) ++missed;
  char bound[48];
  std::snprintf(bound, sizeof bound, "%s %.*f %s", target.below ? "<" : "<=", target.bound < 100 ? 1 : 0, target.bound,
                unit);
  std::printf("%-44s %-17s %10.*f %-5s target %-18s %-6s %s\n", what, depth, value < 100 ? 2 : 0, value, unit, bound,
              met ? "met" : "MISSED", why);
}

}  // namespace

int main() {
  constexpr int kSmall = 200000;
  constexpr int kFull = 2000;
  constexpr int kLoxtrim = 5000;
  // Updates replayed for the yardstick; the changes repeat after the first two.
  constexpr int kCompared = 64;
  constexpr int kLaunches = 15;

  Page runs;
  FillRuns(runs, 0);
  LoxtrimScreens loxtrim = DrawLoxtrimScreens();
  auto alternate = [](const Page& a, const Page& b) {
    return [a, b](Page& p, int i) { p = i % 2 ? a : b; };
  };
  // Each case with its bound in bytes: for 24-bit colour the bound is also the shortest
  // encoding and 2 % over it.
  struct Bounded {
    Case c;
    Target bytes;
    const char* why;
    bool thenOneCellMoves = false;  // the moves by one cell follow this case's figures
  };
  const Target kFullPage{40960, true};
  const std::vector<Bounded> cases = {
      {{"nothing changed", runs, kSmall, [](Page&, int) {}}, {0}, ""},
      {{"one changed cell", runs, kSmall,
        [](Page& p, int i) { p.Put(40, 12, static_cast<uint8_t>('A' + i % 2), 0x1F); }},
       {20}, ""},
      {{"one changed cell with a new attribute", runs, kSmall,
        [](Page& p, int i) { p.Put(40, 12, 'A', static_cast<uint8_t>(i % 2 ? 0x1F : 0x4E)); }},
       {20}, ""},
      {{"cursor move", runs, kSmall,
        [](Page& p, int i) {
          p.screen.cursorColumn = i % 2 ? 10 : 70;
          p.screen.cursorRow = i % 2 ? 3 : 22;
        }},
       {8}, "(the longest move)", true},
      {{"full page, attributes in runs", runs, kFull, [](Page& p, int i) { FillRuns(p, i % 2 + 1); }}, kFullPage, ""},
      {{"full page, every cell a new attribute", runs, kFull, [](Page& p, int i) { FillVaried(p, i % 2 + 1); }},
       kFullPage, ""},
      {{"Loxtrim: canvas and menu", loxtrim.canvas, kLoxtrim, alternate(loxtrim.canvas, loxtrim.menu)}, kFullPage, ""},
      {{"Loxtrim: colour chart over the canvas", loxtrim.canvas, kLoxtrim, alternate(loxtrim.canvas, loxtrim.chart)},
       kFullPage, ""},
      {{"Loxtrim: field prompt over the canvas", loxtrim.canvas, kLoxtrim, alternate(loxtrim.canvas, loxtrim.prompt)},
       kFullPage, ""},
  };
  // A whole page in 24-bit colour: a colour takes up to 16 bytes (38;2;255;255;255) where an
  // ANSI one takes 2, so the page's bound is twice the 16 colours'.
  const Target kFullPageIn24Bit{81920, true};
  // Every update, however large, well within a frame of a 60 Hz display (16.7 ms).
  const Target kUpdateTime{2000};
  // A canvas arrow key: the cursor to a neighbouring cell, in every direction.
  struct OneCellMove {
    const char* what;
    int columns, rows;
  };
  const OneCellMove kOneCellMoves[] = {
      {"cursor one cell right", 1, 0},
      {"cursor one cell left", -1, 0},
      {"cursor one cell down", 0, 1},
      {"cursor one cell up", 0, -1},
  };
  const Target kOneCellMoveBytes{3};

  std::printf("%-44s %-17s %16s %-25s\n", "update", "terminal", "figure", "target");
  struct Depth {
    const char* name;
    ColourDepth depth;
    pc::TerminalCharset charset;
  };
  const Depth depths[] = {
      {"16 colours", ColourDepth::kAnsi16, pc::TerminalCharset::kUtf8},
      {"16 colours, ASCII", ColourDepth::kAnsi16, pc::TerminalCharset::kAscii},
      {"24-bit", ColourDepth::kTrueColour, pc::TerminalCharset::kUtf8},
  };
  for (const Depth& depth : depths) {
    for (const Bounded& b : cases) {
      const Case& c = b.c;
      Figures figures = Measure(depth.depth, depth.charset, c);
      Target bytes = b.bytes;
      char why[64];
      std::snprintf(why, sizeof why, "%s", b.why);
      if (depth.depth == ColourDepth::kTrueColour) {
        Yardstick yardstick = Compare(depth.depth, c, kCompared);
        double withinTwoPercent = yardstick.shortest * 1.02;
        bool page = bytes.bound == kFullPage.bound;
        bytes = page ? Target{std::min(withinTwoPercent, kFullPageIn24Bit.bound), false} : Target{withinTwoPercent};
        std::snprintf(why, sizeof why, "(shortest %.0f, + 2 %%%s)", yardstick.shortest, page ? "; < 81920" : "");
      }
      Report(c.what, depth.name, figures.bytes, "bytes", bytes, why);
      Report(c.what, depth.name, figures.microseconds, "us", kUpdateTime);
      if (!b.thenOneCellMoves) continue;
      for (const OneCellMove& move : kOneCellMoves)
        Report(move.what, depth.name, LongestOneCellMove(depth.depth, depth.charset, runs, move.columns, move.rows),
               "bytes", kOneCellMoveBytes, "(the most, from any cell)");
    }
  }

  char directory[] = "/tmp/renderer-bench-XXXXXX";
  if (mkdtemp(directory) == nullptr) return 1;
  std::vector<double> silent, answered, trueColour;
  for (int run = 0; run < kLaunches; ++run) {
    silent.push_back(LaunchLoxtrim(false, directory).firstScreen);
    Launch launch = LaunchLoxtrim(true, directory);
    answered.push_back(launch.firstScreen);
    trueColour.push_back(launch.trueColourPage);
  }
  rmdir(directory);
  const Target kFirstScreen{20};
  std::printf("Loxtrim from its start (median of %d runs):\n", kLaunches);
  Report("first screen, a terminal that never answers", "pseudo-terminal", Median(silent), "ms", kFirstScreen);
  Report("first screen, on one that answers at once", "pseudo-terminal", Median(answered), "ms", kFirstScreen);
  Report("the page in 24-bit colour, answered at once", "pseudo-terminal", Median(trueColour), "ms", kFirstScreen);
  std::printf("%s\n", missed == 0 ? "every figure met its target" : "some figures MISSED their targets");
  return 0;
}
