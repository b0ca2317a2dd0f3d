// Frames of windows, and the saving and restoring of the cells under a window.
#include <algorithm>

#include "platform/pc/console.h"
#include "platform/pc/heap.h"
#include "platform/pc/video.h"
#include "toolkit/internal/window_drawing.h"
#include "toolkit/windows.h"

namespace {

// Draws a window's frame and keeps the screen cells under it so that they can be put back.
// SaveRect copies a rectangle from the page at VideoPtr into a heap block, and RestoreRect copies
// it back and frees the block. Both go through CopyRectCells, which clips each row to the page.
// The save has to come before WinFrame, which clears the rectangle first.
enum FramePart { kTopLeft, kTop, kTopRight, kLeft, kRight, kBottomLeft, kBottom, kBottomRight };

long RectWidth(uint8_t x1, uint8_t x2) { return std::max(0, x2 - x1 + 1); }
long RectHeight(uint8_t y1, uint8_t y2) { return std::max(0, y2 - y1 + 1); }
// Two bytes a cell. SaveRect allocates and RestoreRect frees by this size, so both need the same
// corners; an inverted rectangle counts as 0 bytes.
std::size_t RectBytes(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2) {
  return static_cast<std::size_t>(RectWidth(x1, x2) * RectHeight(y1, y2) * 2);
}

// The part of a row's bytes [offset, offset + count) that lies on the visible page, as a
// skip into the row and a length.
struct PageSpan {
  long skip;
  long count;
};
// With offset -4 and count 10, first is 0 and last is 6, giving skip 4 and count 6; a row wholly
// off the page gives count 0.
PageSpan OnPage(long offset, long count) {
  long first = std::max(offset, 0L);
  long last = std::min(offset + count, static_cast<long>(pc::kPageBytes));
  return last > first ? PageSpan{first - offset, last - first} : PageSpan{0, 0};
}

enum class CopyDirection { kFromPage, kToPage };

// Copies the cells of the rectangle that lie on the page between the page and `cells`, a block
// of its rows one after the other.
void CopyRectCells(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t* cells, CopyDirection direction) {
  const long rowBytes = RectWidth(x1, x2) * 2;
  long blockOffset = 0;
  // blockOffset advances for skipped rows too, so each row keeps its place in the block and save
  // and restore agree.
  for (long row = y1; row < y1 + RectHeight(y1, y2); ++row, blockOffset += rowBytes) {
    const long pageOffset = CellOffset(x1, row);
    const PageSpan span = OnPage(pageOffset, rowBytes);
    if (span.count <= 0) continue;
    const pc::FarPtr onPage = VideoPtr + static_cast<uint32_t>(pageOffset + span.skip);
    uint8_t* inBlock = cells + blockOffset + span.skip;
    const auto count = static_cast<std::size_t>(span.count);
    if (direction == CopyDirection::kFromPage) {
      pc::CopyFromMemory(inBlock, onPage, count);
    } else {
      pc::CopyToMemory(onPage, inBlock, count);
    }
  }
}

uint8_t FrameChar(uint8_t style, FramePart part) {
  const uint16_t* row = style >= 1 && style <= kFrameStyles ? BoxChars[style] : BoxChars[0];
  return static_cast<uint8_t>(row[part] & 0xFF);
}

}  // namespace

void WinFrame(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t background, uint8_t style,
              uint8_t frameAttr) {
  pc::SetOutputWindow(x1, y1, x2, y2);
  pc::SetTextBackground(background);
  pc::ClearWindow();

  const int w = x2 - x1 + 1;
  const int h = y2 - y1 + 1;
  CharRun(y1, x1, 1, FrameChar(style, kTopLeft), true, frameAttr);
  // The corners are written separately, hence w - 2: from x1 = 10 to x2 = 20, w is 11 and the run
  // fills columns 11 to 19.
  CharRun(y1, x1 + 1, w - 2, FrameChar(style, kTop), true, frameAttr);
  CharRun(y1, x2, 1, FrameChar(style, kTopRight), true, frameAttr);
  CharRun(y1 + 1, x1, h - 2, FrameChar(style, kLeft), false, frameAttr);
  CharRun(y1 + 1, x2, h - 2, FrameChar(style, kRight), false, frameAttr);
  CharRun(y2, x1, 1, FrameChar(style, kBottomLeft), true, frameAttr);
  CharRun(y2, x1 + 1, w - 2, FrameChar(style, kBottom), true, frameAttr);
  CharRun(y2, x2, 1, FrameChar(style, kBottomRight), true, frameAttr);

  pc::SetOutputWindow(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  pc::MoveCursor(1, 1);
}

// Returns null when the allocation fails, which WinOpen answers by ending the program.
uint8_t* SaveRect(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2) {
  auto* cells = static_cast<uint8_t*>(pc::HeapAllocate(RectBytes(x1, y1, x2, y2)));
  if (cells == nullptr) return nullptr;
  CopyRectCells(x1, y1, x2, y2, cells, CopyDirection::kFromPage);
  return cells;
}

// Takes over the block: after this call the caller must not use the pointer again.
void RestoreRect(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t* cells) {
  if (cells == nullptr) return;
  CopyRectCells(x1, y1, x2, y2, cells, CopyDirection::kToPage);
  pc::HeapFree(cells, RectBytes(x1, y1, x2, y2));
}
