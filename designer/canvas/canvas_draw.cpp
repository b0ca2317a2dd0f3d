// Drawing one design object, and taking one off the screen.
#include <algorithm>
#include <string>

#include "designer/canvas/canvas.h"
#include "designer/canvas/canvas_cells.h"
#include "toolkit/windows.h"

void DrawObject(const DesignRec& rec) {
  const std::string drawn = DrawnText(rec);
  if (drawn.empty()) return;
  const uint8_t attr = static_cast<uint8_t>(rec.Atr & 0xFF);
  if (!CellsOf(rec).downward) {
    // Past column 80 the text goes on at the start of the next row, as in the generated program.
    ScreenRite(drawn, rec.Col, rec.Row, attr);
    return;
  }
  for (std::size_t i = 0; i < drawn.size(); ++i)
    WriteCell(rec.Col, rec.Row + static_cast<int>(i), static_cast<uint8_t>(drawn[i]), attr);
}

void EraseObject(int16_t index) {
  if (index < 2 || index > std::min<int>(EntryCount, MaxEntries)) return;
  DesignRec& rec = DesignTable[index];
  if (rec.Typ == 'X') return;  // already off the screen
  const ObjectCells cells = CellsOf(rec);
  // Blanks, black on the screen window's background, over the object's Len cells and over the
  // cells its drawing wrote, whichever run is longer: nothing of it is left behind.
  const int blanks = std::max(cells.count, static_cast<int>(DrawnText(rec).size()));
  if (!cells.downward && blanks > 0) rec.Typ = 'T';
  rec.Atr = static_cast<int16_t>(Background * 16);
  rec.Txt = ToStr80(std::string(static_cast<std::size_t>(blanks), ' '));
  DrawObject(rec);
  rec.Typ = 'X';
}
