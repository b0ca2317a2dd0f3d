// The renderer's cost: bytes sent and time taken to bring the terminal to a new screen, for
// nothing changed, one changed cell, a cursor move, full pages of varied attributes, and real
// Loxtrim screens opened over its canvas. Beside each 24-bit figure stands the shortest exact
// encoding of the same change (bench/shortest_encoding.h), and every output is replayed on a
// model terminal to check that it shows the page.
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/shortest_encoding.h"
#include "designer/builtin_screens.h"
#include "designer/canvas.h"
#include "designer/design_table.h"
#include "designer/designer_windows.h"
#include "designer/menu.h"
#include "platform/console.h"
#include "platform/renderer.h"
#include "platform/scripted_machine.h"
#include "platform/scripted_terminal.h"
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
Figures Measure(ColourDepth depth, const Case& c) {
  Page page = c.start;
  pc::Renderer renderer(depth, pc::TerminalKind::kXterm);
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

}  // namespace

int main() {
  constexpr int kSmall = 200000;
  constexpr int kFull = 2000;
  constexpr int kLoxtrim = 5000;
  // Updates replayed for the yardstick; the changes repeat after the first two.
  constexpr int kCompared = 64;

  Page runs;
  FillRuns(runs, 0);
  LoxtrimScreens loxtrim = DrawLoxtrimScreens();
  auto alternate = [](const Page& a, const Page& b) {
    return [a, b](Page& p, int i) { p = i % 2 ? a : b; };
  };
  const std::vector<Case> cases = {
      {"nothing changed", runs, kSmall, [](Page&, int) {}},
      {"one changed cell", runs, kSmall,
       [](Page& p, int i) { p.Put(40, 12, static_cast<uint8_t>('A' + i % 2), 0x1F); }},
      {"one changed cell with a new attribute", runs, kSmall,
       [](Page& p, int i) { p.Put(40, 12, 'A', static_cast<uint8_t>(i % 2 ? 0x1F : 0x4E)); }},
      {"cursor move", runs, kSmall,
       [](Page& p, int i) {
         p.screen.cursorColumn = i % 2 ? 10 : 70;
         p.screen.cursorRow = i % 2 ? 3 : 22;
       }},
      {"full page, attributes in runs", runs, kFull, [](Page& p, int i) { FillRuns(p, i % 2 + 1); }},
      {"full page, every cell a new attribute", runs, kFull, [](Page& p, int i) { FillVaried(p, i % 2 + 1); }},
      {"Loxtrim: canvas and menu", loxtrim.canvas, kLoxtrim, alternate(loxtrim.canvas, loxtrim.menu)},
      {"Loxtrim: colour chart over the canvas", loxtrim.canvas, kLoxtrim, alternate(loxtrim.canvas, loxtrim.chart)},
      {"Loxtrim: field prompt over the canvas", loxtrim.canvas, kLoxtrim, alternate(loxtrim.canvas, loxtrim.prompt)},
  };

  double worst = 0;
  for (ColourDepth depth : {ColourDepth::kAnsi16, ColourDepth::kTrueColour}) {
    for (const Case& c : cases) {
      Figures figures = Measure(depth, c);
      if (depth == ColourDepth::kAnsi16) {
        std::printf("%-40s %-12s %10.0f bytes %20s %10.2f us\n", c.what, "16 colours", figures.bytes, "",
                    figures.microseconds);
        continue;
      }
      Yardstick yardstick = Compare(depth, c, kCompared);
      char shortest[32];
      std::snprintf(shortest, sizeof shortest, "(shortest %.0f)", yardstick.shortest);
      std::printf("%-40s %-12s %10.0f bytes %20s %10.2f us\n", c.what, "24-bit", figures.bytes, shortest,
                  figures.microseconds);
      if (yardstick.shortest > 0) worst = std::max(worst, yardstick.renderer / yardstick.shortest - 1);
      else if (yardstick.renderer > 0) worst = 1;
    }
  }
  std::printf("targets: nothing changed 0 bytes, one cell at most 20 bytes, a full page under 40960 bytes,\n"
              "         every 24-bit figure within 2 %% of its shortest (worst now %.1f %%)\n",
              worst * 100);
  return 0;
}
