// Drawing one design object, and taking one off the screen.
#include <algorithm>
#include <string>

#include "designer/canvas.h"
#include "designer/canvas_cells.h"

void DrawObject(const DesignRec& rec) {
  const ObjectCells cells = CellsOf(rec);
  if (cells.count <= 0) return;
  const uint8_t attr = static_cast<uint8_t>(rec.Atr & 0xFF);
  const std::string shown = ShownText(rec, cells);
  if (!cells.downward) {
    WriteRow(shown, cells.col, cells.row, attr);
    return;
  }
  for (int i = 0; i < cells.count; ++i)
    WriteCell(cells.col, cells.row + i, static_cast<uint8_t>(shown[static_cast<std::size_t>(i)]), attr);
}

void EraseObject(int16_t index) {
  if (index < 2 || index > std::min<int>(EntryCount, MaxEntries)) return;
  DesignRec& rec = DesignTable[index];
  if (rec.Typ == 'X') return;  // already off the screen
  const ObjectCells cells = CellsOf(rec);
  // The same cells again as blanks, black on the screen window's background.
  if (!cells.downward && cells.count > 0) rec.Typ = 'T';
  rec.Atr = static_cast<int16_t>(Background * 16);
  rec.Txt = ToStr80(std::string(static_cast<std::size_t>(std::max(cells.count, 0)), ' '));
  DrawObject(rec);
  rec.Typ = 'X';
}
