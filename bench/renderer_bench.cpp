// The renderer's cost: bytes sent and time taken to bring the terminal to a new screen, for
// nothing changed, one changed cell, a cursor move and a full page of varied attributes.
#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/renderer.h"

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

struct Figures {
  double bytes;
  double microseconds;
};

// Updates `iterations` times, `change` preparing each update; reports the mean.
template <typename Change>
Figures Measure(ColourDepth depth, Page& page, int iterations, Change change) {
  pc::Renderer renderer(depth, pc::TerminalKind::kXterm);
  std::string out;
  renderer.Update(page.screen, out);
  std::size_t bytes = 0;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < iterations; ++i) {
    change(page, i);
    out.clear();
    renderer.Update(page.screen, out);
    bytes += out.size();
  }
  std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return {static_cast<double>(bytes) / iterations, spent.count() / iterations};
}

void Report(const char* what, ColourDepth depth, Figures figures) {
  std::printf("%-40s %-12s %10.0f bytes %10.2f us\n", what,
              depth == ColourDepth::kTrueColour ? "24-bit" : "16 colours", figures.bytes, figures.microseconds);
}

}  // namespace

int main() {
  constexpr int kSmall = 200000;
  constexpr int kFull = 2000;
  for (ColourDepth depth : {ColourDepth::kAnsi16, ColourDepth::kTrueColour}) {
    Page page;
    FillRuns(page, 0);
    Report("nothing changed", depth, Measure(depth, page, kSmall, [](Page&, int) {}));
    Report("one changed cell", depth, Measure(depth, page, kSmall, [](Page& p, int i) {
             p.Put(40, 12, static_cast<uint8_t>('A' + i % 2), 0x1F);
           }));
    Report("one changed cell with a new attribute", depth, Measure(depth, page, kSmall, [](Page& p, int i) {
             p.Put(40, 12, 'A', static_cast<uint8_t>(i % 2 ? 0x1F : 0x4E));
           }));
    Report("cursor move", depth, Measure(depth, page, kSmall, [](Page& p, int i) {
             p.screen.cursorColumn = i % 2 ? 10 : 70;
             p.screen.cursorRow = i % 2 ? 3 : 22;
           }));
    Report("full page, attributes in runs", depth,
           Measure(depth, page, kFull, [](Page& p, int i) { FillRuns(p, i % 2 + 1); }));
    Report("full page, every cell a new attribute", depth,
           Measure(depth, page, kFull, [](Page& p, int i) { FillVaried(p, i % 2 + 1); }));
  }
  std::printf("targets: nothing changed 0 bytes, one cell at most 20 bytes, a full page under 40960 bytes\n");
  return 0;
}
