// The empty screen window on a black screen, its outline, and the whole design drawn over it.
#include <algorithm>

#include "designer/canvas/canvas.h"
#include "designer/canvas/canvas_cells.h"
#include "platform/pc/colours.h"
#include "platform/pc/console.h"
#include "platform/pc/video.h"
#include "toolkit/windows.h"

namespace {

constexpr uint8_t kOutlineAttr = 0xF0;

// The screen window filled with blanks, white on its background colour.
void FillScreenWindow() {
  // The background goes in the high four bits and white, 15, in the low four: background 1 gives
  // 16 + 15 = 31, or 0x1F.
  const auto attr = static_cast<uint8_t>((Background * 16 + 15) & 0xFF);
  const int lastRow = std::min<int>(BottomRow, pc::kScreenRows);
  for (int row = std::max<int>(TopRow, 1); row <= lastRow; ++row) BlankRow(LeftCol, RightCol, row, attr);
}

}  // namespace

void DrawOutline() {
  BlankRow(LeftCol, RightCol, TopRow, kOutlineAttr);
  BlankRow(LeftCol, RightCol, BottomRow, kOutlineAttr);
  // The top and bottom rows are already drawn whole, so the sides run from TopRow + 1 to BottomRow
  // - 1. A window of one or two rows has none.
  const int lastRow = std::min<int>(BottomRow - 1, pc::kScreenRows);
  for (int row = std::max<int>(TopRow + 1, 1); row <= lastRow; ++row) {
    WriteCell(LeftCol, row, ' ', kOutlineAttr);
    WriteCell(RightCol, row, ' ', kOutlineAttr);
  }
}

void RedrawWorkArea() {
  pc::SetOutputWindow(1, 1, pc::kScreenColumns, pc::kScreenRows);
  pc::SetTextBackground(pc::colour::kBlack);
  pc::ClearWindow();
  // A window with background 0 could not be told from the cleared black screen, so its edges are
  // marked instead. DisplayType 'M' gets the outline whatever the background.
  if (Background != 0 && DisplayType != 'M') {
    FillScreenWindow();
    pc::SetTextBackground(pc::colour::kBlue);
  } else {
    DrawOutline();
  }
  const CanvasArea area = CanvasBounds();
  pc::MoveCursor(area.left, area.top);
}

void RedrawDesign() {
  RedrawWorkArea();
  // The smaller limit keeps the loop inside the table if EntryCount is too large. Where objects
  // overlap, the later entry stays visible.
  const int last = std::min<int>(EntryCount, MaxEntries);
  for (int i = 2; i <= last; ++i)
    if (DesignTable[i].Typ != 'X') DrawObject(DesignTable[i]);
}
