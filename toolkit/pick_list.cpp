// The pick list: a highlight bar moved over the rows of a window until Enter, Esc or an exit
// key.
#include "toolkit/pick_list.h"

#include <algorithm>
#include <string>

#include "platform/pc/console.h"
#include "platform/pc/keys.h"
#include "platform/pc/video.h"
#include "toolkit/key_wait.h"
#include "toolkit/internal/window_drawing.h"
#include "toolkit/windows.h"

namespace {

// The window's interior, where the items stand.
struct ListArea {
  int col;
  int row;
  int width;
  int rows;  // items beyond these are neither drawn nor chosen
};

ListArea InteriorOfCurrentWindow() {
  return ListArea{CurWin.X1 + 1, CurWin.Y1 + 1, std::max(0, CurWin.X2 - CurWin.X1 - 1),
                  std::max(0, CurWin.Y2 - CurWin.Y1 - 1)};
}

// Gives interior row i the attribute, keeping its characters.
void PaintRow(const ListArea& area, int i, uint8_t attr) {
  long offset = CellOffset(area.col, area.row + i - 1);
  for (int k = 0; k < area.width; ++k, offset += 2)
    if (CellOnPage(offset)) pc::Poke(VideoPtr + static_cast<uint32_t>(offset + 1), attr);
}

// Each item is the text before the next backslash; a text without one is not an item.
void DrawItems(const ListArea& area, std::string items, int count, uint8_t normalAttr,
               uint8_t highlightAttr) {
  for (int i = 1; i <= count && i <= area.rows; ++i) {
    std::size_t end = items.find('\\');
    if (end == std::string::npos) return;
    std::string item = items.substr(0, std::min<std::size_t>(end, static_cast<std::size_t>(area.width)));
    ScreenRite(item, static_cast<int16_t>(area.col), static_cast<int16_t>(area.row + i - 1),
               i == 1 ? highlightAttr : normalAttr);
    items.erase(0, end + 1);
  }
}

}  // namespace

uint8_t PickList(uint8_t winNum, std::string_view items, uint8_t count, uint8_t normalAttr,
                 uint8_t highlightAttr, const CharSet& exitKeys) {
  if (winNum < 1 || winNum > kWindowCount) return 0;
  const std::string itemsCopy(items);
  const CharSet exits = exitKeys;
  WinOpen(winNum);
  const ListArea area = InteriorOfCurrentWindow();
  if (!LX_RiteFlag[winNum]) DrawItems(area, itemsCopy, count, normalAttr, highlightAttr);
  const int last = std::min<int>(count, area.rows);

  int sel = 1;
  uint8_t result = 0;
  for (;;) {
    WaitKey(BlankDelay);
    const uint8_t c = pc::ReadKey();
    ReadShiftKeys();
    if (c == 0) {
      const uint8_t scan = pc::ReadKey();
      const int next = scan == pc::scan::kUp && sel > 1       ? sel - 1
                       : scan == pc::scan::kDown && sel < last ? sel + 1
                                                               : sel;
      if (next != sel) {
        PaintRow(area, sel, normalAttr);
        sel = next;
        PaintRow(area, sel, highlightAttr);
      }
      if (exits.Contains(scan)) {
        result = scan;
        break;
      }
    } else if (c == pc::key::kEnter) {
      result = static_cast<uint8_t>(sel);
      break;
    } else if (c == pc::key::kEsc) {
      result = 0;
      break;
    }
  }
  WinClose();
  return result;
}
