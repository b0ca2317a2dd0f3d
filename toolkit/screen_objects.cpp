// The run-time list of screen objects and how a window draws its own.
#include <string>

#include "platform/pc/heap.h"
#include "toolkit/internal/window_drawing.h"
#include "toolkit/windows.h"

// Holds the windows' objects in one linked list and draws the run belonging to one window. The
// type letter selects the output: WinRite counts from CurWin, while vertical text goes to absolute
// screen cells. CurWin must therefore already be the window being drawn, as WinOpen arranges
// before it calls DrawWindowObjects.
LX_ScreenObjLLPtr LX_ScreenLLBase = nullptr;
LX_ScreenObjLLPtr LX_ScreenObjLL = nullptr;
bool LX_RiteFlag[kWindowCount + 1];

namespace {

uint8_t LowByte(int16_t value) { return static_cast<uint8_t>(value & 0xFF); }

// A vertical text: one character a row from screen cell (col, row) downwards.
void DrawVertical(const ScreenObjLL& e) {
  long offset = CellOffset(e.LLCol, e.LLRow);
  for (char ch : View(e.LLTxt)) {
    CellOut(offset, static_cast<uint8_t>(ch), LowByte(e.LLAtr));
    offset += 160;
  }
}

void DrawElement(const ScreenObjLL& e) {
  switch (e.LLTyp) {
    case 'T':
    case 'H':
      WinRite(View(e.LLTxt), LowByte(e.LLCol), LowByte(e.LLRow), LowByte(e.LLAtr));
      break;
    case 'F': {
      const int width = e.LLlen < 0 ? 0 : (e.LLlen > 80 ? 80 : e.LLlen);
      WinRite(std::string(static_cast<std::size_t>(width), ' '), LowByte(e.LLCol),
              LowByte(e.LLRow), LowByte(e.LLAtr));
      break;
    }
    case 'V':
      DrawVertical(e);
      break;
    default:
      break;
  }
}

}  // namespace

void DrawWindowObjects(uint8_t num) {
  LX_ScreenObjLLPtr e = LX_ScreenLLBase;
  while (e != nullptr && e->LLWindow != num) e = e->LLForward;
  // Stops at the first element of another window: with elements of windows 1, 1, 2, 1, drawing
  // window 1 covers just the first two.
  for (; e != nullptr && e->LLWindow == num; e = e->LLForward) DrawElement(*e);
}

void FreeScreenObjects() {
  LX_ScreenObjLLPtr e = LX_ScreenLLBase;
  while (e != nullptr) {
    // The link lies inside the block about to be freed, so it is read first.
    LX_ScreenObjLLPtr next = e->LLForward;
    pc::HeapFree(e, sizeof(ScreenObjLL));
    e = next;
  }
  LX_ScreenLLBase = nullptr;
  LX_ScreenObjLL = nullptr;
}
