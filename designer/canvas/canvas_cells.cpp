// The cells of design objects and the clipped writes of the canvas.
#include "designer/canvas/canvas_cells.h"

#include <algorithm>

#include "platform/pc/video.h"
#include "toolkit/windows.h"

namespace {

constexpr int kWidestObject = static_cast<int>(kStr80Capacity);

struct ObjectKind {
  char typ;
  bool downward;   // runs down from its first cell
  bool showsText;  // its cells show Txt; otherwise blanks
};

// A type without a row here, such as the 'X' of a deleted entry, makes KindOf return null; CellsOf
// then gives no cells and DrawnText no characters.
constexpr ObjectKind kObjectKinds[] = {
    {'T', false, true},
    {'H', false, true},
    {'F', false, false},
    {'V', true, true},
};

const ObjectKind* KindOf(char typ) {
  for (const ObjectKind& kind : kObjectKinds)
    if (kind.typ == typ) return &kind;
  return nullptr;
}

bool OnPage(int col, int row) {
  return col >= 1 && col <= pc::kScreenColumns && row >= 1 && row <= pc::kScreenRows;
}

}  // namespace

// Only a downward object is measured by its text. A 'T' with Len 5 and a text of 12 characters
// covers 5 cells here, although DrawnText returns all 12.
ObjectCells CellsOf(const DesignRec& rec) {
  const ObjectKind* kind = KindOf(rec.Typ);
  if (kind == nullptr) return ObjectCells{rec.Col, rec.Row, 0, false};
  const int count = kind->downward ? static_cast<int>(View(rec.Txt).size())
                                   : std::clamp<int>(rec.Len, 0, kWidestObject);
  return ObjectCells{rec.Col, rec.Row, count, kind->downward};
}

// A downward run from row 5 with count 3 covers rows 5 to 7: row 7 lies 2 along it, row 8 lies 3
// along and is outside.
bool Covers(const ObjectCells& cells, int col, int row) {
  if (!OnPage(col, row) || cells.count <= 0) return false;
  const int along = cells.downward ? row - cells.row : col - cells.col;
  const bool onLine = cells.downward ? col == cells.col : row == cells.row;
  return onLine && along >= 0 && along < cells.count;
}

std::string DrawnText(const DesignRec& rec) {
  const ObjectKind* kind = KindOf(rec.Typ);
  if (kind == nullptr) return {};
  if (kind->showsText) return std::string(View(rec.Txt));
  return std::string(static_cast<std::size_t>(std::clamp<int>(rec.Len, 0, kWidestObject)), ' ');
}

// Clips before ScreenRite, which would carry a text past column 80 on to the next row. "ABCDE" at
// column 78 is cut to "ABC"; at column -1 it becomes "CDE", written from column 1.
void WriteRow(std::string_view text, int col, int row, uint8_t attr) {
  if (row < 1 || row > pc::kScreenRows) return;
  const long first = std::max<long>(col, 1);
  const long last = std::min<long>(col + static_cast<long>(text.size()) - 1, pc::kScreenColumns);
  if (first > last) return;
  ScreenRite(text.substr(static_cast<std::size_t>(first - col), static_cast<std::size_t>(last - first + 1)),
             static_cast<int16_t>(first), static_cast<int16_t>(row), attr);
}

void BlankRow(int fromCol, int toCol, int row, uint8_t attr) {
  const int first = std::max(fromCol, 1);
  const int last = std::min(toCol, pc::kScreenColumns);
  // Without this return a reversed range would give a negative length, which turns into a huge
  // size in the cast below.
  if (first > last) return;
  WriteRow(std::string(static_cast<std::size_t>(last - first + 1), ' '), first, row, attr);
}

void WriteCell(int col, int row, uint8_t ch, uint8_t attr) {
  if (!OnPage(col, row)) return;
  // A cell takes two bytes and a row 160, so column 3 of row 2 is at offset 160 + 4 = 164. The
  // check above keeps the offset within the page.
  CharOut(static_cast<uint16_t>((row - 1) * 160 + (col - 1) * 2), ch, attr);
}

// The left and top edges are settled first because they are the lower limits for the right and
// bottom ones. With LeftCol 90 and RightCol 10 both edges become 80, a window one column wide.
CanvasArea CanvasBounds() {
  CanvasArea area{};
  area.left = std::clamp<int>(LeftCol, 1, pc::kScreenColumns);
  area.right = std::clamp<int>(RightCol, area.left, pc::kScreenColumns);
  area.top = std::clamp<int>(TopRow, 1, pc::kScreenRows);
  area.bottom = std::clamp<int>(BottomRow, area.top, pc::kScreenRows);
  return area;
}
