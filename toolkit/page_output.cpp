// Direct output to the text page: single cells, texts and runs of one character.
#include <algorithm>

#include "platform/pc/video.h"
#include "toolkit/internal/window_drawing.h"
#include "toolkit/windows.h"

namespace {

// One byte of the page; bytes past the visible page are not written.
void PageByteOut(long offset, uint8_t value) {
  if (offset >= 0 && offset < static_cast<long>(pc::kPageBytes))
    pc::Poke(VideoPtr + static_cast<uint32_t>(offset), value);
}

}  // namespace

bool CellOnPage(long offset) { return offset >= 0 && offset + 1 < static_cast<long>(pc::kPageBytes); }

void CellOut(long offset, uint8_t ch, uint8_t attr) {
  if (CellOnPage(offset)) CharOut(static_cast<uint16_t>(offset), ch, attr);
}

void CharOut(uint16_t offset, uint8_t ch, uint8_t attr) {
  PageByteOut(offset, ch);
  PageByteOut(offset + 1L, attr);
}

void ScreenRite(std::string_view txt, int16_t col, int16_t row, uint8_t attr) {
  txt = txt.substr(0, std::min(txt.size(), kStr80Capacity));
  long offset = CellOffset(col, row);
  for (char ch : txt) {
    CellOut(offset, static_cast<uint8_t>(ch), attr);
    offset += 2;
  }
}

void WinRite(std::string_view txt, uint8_t col, uint8_t row, uint8_t attr) {
  ScreenRite(txt, static_cast<int16_t>(CurWin.X1 + col), static_cast<int16_t>(CurWin.Y1 + row), attr);
}

void CharRun(int row, int col, int count, uint8_t ch, bool horizontal, uint8_t attr) {
  long offset = CellOffset(col, row);
  const long step = horizontal ? 2 : 160;
  for (int i = 0; i < count; ++i, offset += step) CellOut(offset, ch, attr);
}
