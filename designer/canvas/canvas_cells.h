// Where design objects lie on the page, and writes that leave out every cell off the page.
// The overlap search takes an object's run from here, the drawing and the erasing what the
// object writes along it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "designer/design/design_table.h"

// The run of cells one design object covers for the overlap search: to the right for 'T', 'F'
// and 'H' (Len cells, at most 80, on its row), downward for 'V' (one cell per character of
// Txt). A cell off the page belongs to the run but is never found.
struct ObjectCells {
  int col;
  int row;
  int count;  // 0 for an object that shows nothing (a type the designer does not know)
  bool downward;
};

ObjectCells CellsOf(const DesignRec& rec);
// The cell (col, row) lies on the page and in the run.
bool Covers(const ObjectCells& cells, int col, int row);

// The characters the drawing writes from the object's first cell on, as the generated
// program writes them: a text or a horizontal text at the length of its text (not cut or
// filled to Len), Len blanks (at most 80) for an input field, the characters of a vertical
// text; nothing for a type the designer does not know.
std::string DrawnText(const DesignRec& rec);

// `text` from (col, row) to the right, without the cells that lie off the page (no wrap to
// the next row).
void WriteRow(std::string_view text, int col, int row, uint8_t attr);
// Blanks from column `fromCol` to `toCol` of `row`, on the page only.
void BlankRow(int fromCol, int toCol, int row, uint8_t attr);
// One cell, when it lies on the page.
void WriteCell(int col, int row, uint8_t ch, uint8_t attr);

// The screen window as the cursor moves in it: the stored rectangle cut to the page and never
// empty, whatever a screen file set.
struct CanvasArea {
  int left;
  int top;
  int right;
  int bottom;
};
CanvasArea CanvasBounds();
