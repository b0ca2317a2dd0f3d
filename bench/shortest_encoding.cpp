#include "bench/shortest_encoding.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace bench {
namespace {

using pc::kScreenColumns;
using pc::kScreenRows;
using pc::TerminalColour;
using pc::TerminalStyle;

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max() / 4;
// A run of cells written only to save a move is never longer: any move costs at most 8 bytes
// (ESC [ 2 5 ; 8 0 H) and every cell at least one.
constexpr int kLongestUsefulRun = 9;
// ESC [ ? 2 5 h or l.
constexpr std::size_t kVisibilityBytes = 6;

std::size_t Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// The length of one SGR parameter that sets a colour.
std::size_t ColourParameter(const TerminalColour& colour, bool foreground) {
  switch (colour.kind) {
    case TerminalColour::kDefault: return 2;  // 39, 49
    case TerminalColour::kAnsi: return colour.value < 8 || foreground ? 2 : 3;  // 30..37, 90..97, 40..47, 100..107
    case TerminalColour::kRgb:
      return 5 + Digits(colour.value >> 16) + 1 + Digits((colour.value >> 8) & 0xFF) + 1 + Digits(colour.value & 0xFF);
  }
  return 0;
}

// The parameters that take the look `from` to `to`: their count and their length.
struct Parameters {
  std::size_t count = 0;
  std::size_t length = 0;
  void Add(std::size_t parameterLength) {
    ++count;
    length += parameterLength;
  }
};

Parameters Changes(const TerminalStyle& from, const TerminalStyle& to) {
  Parameters p;
  if (!(from.foreground == to.foreground)) p.Add(ColourParameter(to.foreground, true));
  if (!(from.background == to.background)) p.Add(ColourParameter(to.background, false));
  for (auto [was, is] : {std::pair{from.bold, to.bold}, std::pair{from.underline, to.underline},
                         std::pair{from.blink, to.blink}, std::pair{from.reverse, to.reverse}})
    if (was != is) p.Add(is ? 1 : 2);  // 1, 4, 5, 7 or 22, 24, 25, 27
  return p;
}

std::size_t Sequence(const Parameters& p) { return p.count == 0 ? 0 : 3 + p.length + (p.count - 1); }

std::size_t SgrLength(const TerminalStyle& from, const TerminalStyle& to) {
  if (from == to) return 0;
  std::size_t changing = Sequence(Changes(from, to));
  Parameters reset = Changes(TerminalStyle{}, to);
  reset.Add(1);  // 0
  return std::min(changing, Sequence(reset));
}

// CUF, CUB, CUU or CUD by `n`; CHA or VPA to `n`.
std::size_t Relative(int n) { return n == 1 ? 3 : 3 + Digits(n); }

// From (fromColumn, fromRow) to (column, row); a 0 is not known.
std::size_t MoveLength(int fromColumn, int fromRow, int column, int row) {
  if (fromColumn == column && fromRow == row && fromColumn != 0) return 0;
  const std::size_t position =
      row == 1 && column == 1 ? 3 : column == 1 ? 3 + Digits(row) : 4 + Digits(row) + Digits(column);
  if (fromRow == 0) return position;
  // The row's part: VPA, CUD or line feeds, CUU.
  std::size_t rows = 0;
  if (row > fromRow) rows = std::min({Relative(row), Relative(row - fromRow), static_cast<std::size_t>(row - fromRow)});
  if (row < fromRow) rows = std::min(Relative(row), Relative(fromRow - row));
  // The column's part: CHA, CR, CR then CUF, and from a known column CUF, CUB or backspaces.
  std::size_t columns = std::min(Relative(column), column == 1 ? std::size_t{1} : 1 + Relative(column - 1));
  if (fromColumn == column) columns = 0;
  if (fromColumn != 0 && column > fromColumn) columns = std::min(columns, Relative(column - fromColumn));
  if (fromColumn != 0 && column < fromColumn) {
    const int back = fromColumn - column;
    columns = std::min({columns, Relative(back), static_cast<std::size_t>(back)});
  }
  return std::min(position, rows + columns);
}

int ColumnOf(int index) { return index % kScreenColumns + 1; }
int RowOf(int index) { return index / kScreenColumns + 1; }
// Where the cursor stands after a glyph at `index`: 0 for neither known after the last column.
int ColumnAfter(int index) { return ColumnOf(index) < kScreenColumns ? ColumnOf(index) + 1 : 0; }
int RowAfter(int index) { return ColumnOf(index) < kScreenColumns ? RowOf(index) : 0; }

}  // namespace

std::size_t ShortestEncoding(const pc::ScriptedTerminal& shown, const pc::ScriptedTerminal& target,
                             int cursorColumn, int cursorRow, bool cursorVisible) {
  constexpr int kCells = kScreenColumns * kScreenRows;
  auto cellOf = [](const pc::ScriptedTerminal& t, int index) -> const pc::TerminalCell& {
    return t.Cell(ColumnOf(index), RowOf(index));
  };
  // From the cursor after the last glyph, with its look, to the cursor's place: a move, or a
  // move and the cells before the place written again (they show their last glyphs by then).
  auto finalMove = [&](int column, int row, const TerminalStyle& look) {
    if (!cursorVisible) return std::size_t{0};
    std::size_t best = MoveLength(column, row, cursorColumn, cursorRow);
    std::size_t run = 0;
    for (int start = cursorColumn - 1; start >= 1 && cursorColumn - start <= kLongestUsefulRun; --start) {
      const pc::TerminalCell& cell = target.Cell(start, cursorRow);
      if (start < cursorColumn - 1) run += SgrLength(cell.style, target.Cell(start + 1, cursorRow).style);
      run += cell.glyph.size();
      best = std::min(best, MoveLength(column, row, start, cursorRow) + SgrLength(look, cell.style) + run);
    }
    return best;
  };
  const int startColumn = shown.CursorColumn(), startRow = shown.CursorRow();
  const int startIndex = startColumn != 0 && startRow != 0 ? (startRow - 1) * kScreenColumns + startColumn - 1 : -1;

  // best[k]: the fewest bytes that write every changed cell before k and then cell k.
  std::vector<std::size_t> best(kCells, kNone);
  int lastChanged = -1;
  for (int k = 0; k < kCells; ++k) {
    const pc::TerminalCell& cell = cellOf(target, k);
    std::size_t own = cell.glyph.size();
    int column = ColumnOf(k), row = RowOf(k);
    std::size_t cheapest = kNone;
    auto from = [&](int j) {
      if (best[j] == kNone) return;
      std::size_t move = MoveLength(ColumnAfter(j), RowAfter(j), column, row);
      cheapest = std::min(cheapest, best[j] + move + SgrLength(cellOf(target, j).style, cell.style) + own);
    };
    if (lastChanged < 0)
      cheapest = MoveLength(startColumn, startRow, column, row) + SgrLength(shown.Style(), cell.style) + own;
    if (k > 0 && k - 1 >= lastChanged) from(k - 1);
    int runStart = lastChanged >= 0 ? lastChanged : startIndex;
    if (runStart >= 0)
      for (int j = runStart; j <= std::min(runStart + kLongestUsefulRun, k - 2); ++j) from(j);
    best[k] = cheapest;
    if (!(cell == cellOf(shown, k))) lastChanged = k;
  }
  std::size_t result = lastChanged < 0 ? finalMove(startColumn, startRow, shown.Style()) : kNone;
  for (int last = std::max(lastChanged, 0); last < kCells; ++last)
    if (best[last] != kNone)
      result = std::min(result, best[last] + finalMove(ColumnAfter(last), RowAfter(last), cellOf(target, last).style));
  if (cursorVisible != shown.CursorVisible()) result += kVisibilityBytes;
  return result;
}

}  // namespace bench
