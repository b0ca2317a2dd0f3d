// Numbered windows: their table, the current window and the stack of open windows.
#include "toolkit/windows.h"

#include "platform/pc/console.h"
#include "platform/pc/heap.h"
#include "platform/pc/machine.h"
#include "toolkit/internal/window_drawing.h"

WinDef WinTable[kWindowCount + 1];
WinDef CurWin = kWholeScreen;
WinSaveRec* WinStack = nullptr;

const uint16_t BoxChars[kFrameStyles + 1][8] = {
    {32, 32, 32, 32, 32, 32, 32, 32},          // no style: blanks
    {218, 196, 191, 179, 179, 192, 196, 217},  // single line
    {201, 205, 187, 186, 186, 200, 205, 188},  // double line
    {213, 205, 184, 179, 179, 212, 205, 190},  // double horizontal, single vertical
    {214, 196, 183, 186, 186, 211, 196, 189},  // single horizontal, double vertical
    {194, 196, 194, 179, 179, 192, 196, 217},  // as single, top corners are tees
    {203, 205, 203, 186, 186, 200, 205, 188},  // as double, top corners are tees
    {209, 205, 209, 179, 179, 212, 205, 190},  // as 3, top corners are tees
    {210, 196, 210, 186, 186, 211, 196, 189},  // as 4, top corners are tees
};

namespace {

constexpr char kNoMemoryForWindow[] = "Not enough memory to open a window.";

bool IsWindowNumber(uint8_t num) { return num >= 1 && num <= kWindowCount; }

}  // namespace

void WinDefine(uint8_t num, uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t background,
               uint8_t style, uint8_t frameAttr) {
  if (!IsWindowNumber(num)) return;
  WinTable[num] = WinDef{x1, y1, x2, y2, background, style, frameAttr};
}

void WinOpen(uint8_t num) {
  if (!IsWindowNumber(num)) return;
  const WinDef w = WinTable[num];
  auto* saved = static_cast<WinSaveRec*>(pc::HeapAllocate(sizeof(WinSaveRec)));
  if (saved == nullptr) pc::EndProgramWithMessage(1, kNoMemoryForWindow);
  saved->CursorX = static_cast<int16_t>(pc::CursorColumn());
  saved->CursorY = static_cast<int16_t>(pc::CursorRow());
  saved->Cells = SaveRect(w.X1, w.Y1, w.X2, w.Y2);
  if (saved->Cells == nullptr) {
    pc::HeapFree(saved, sizeof(WinSaveRec));
    pc::EndProgramWithMessage(1, kNoMemoryForWindow);
  }
  saved->PrevWin = CurWin;
  saved->Next = WinStack;
  WinStack = saved;

  WinFrame(w.X1, w.Y1, w.X2, w.Y2, w.Background, w.Style, w.FrameAttr);
  CurWin = w;
  if (LX_RiteFlag[num]) DrawWindowObjects(num);
}

void WinClose() {
  WinSaveRec* saved = WinStack;
  if (saved == nullptr) return;
  RestoreRect(CurWin.X1, CurWin.Y1, CurWin.X2, CurWin.Y2, saved->Cells);
  const WinDef& prev = saved->PrevWin;
  pc::SetOutputWindow(prev.X1 + 1, prev.Y1 + 1, prev.X2 - 1, prev.Y2 - 1);
  pc::MoveCursor(saved->CursorX, saved->CursorY);
  CurWin = prev;
  WinStack = saved->Next;
  pc::HeapFree(saved, sizeof(WinSaveRec));
}

void WinCloseAll() {
  while (WinStack != nullptr) WinClose();
}
