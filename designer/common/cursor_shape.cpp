// The hardware cursor: its shape, shown for the display type, or hidden.
#include "designer/common/cursor_shape.h"

#include "platform/pc/bios.h"
#include "toolkit/windows.h"

namespace {

// A start line below every character cell hides the cursor.
constexpr uint8_t kHiddenStartLine = 0x10;

}  // namespace

void SetCursorShape(uint8_t startLine, uint8_t endLine) { pc::SetCursorType(startLine, endLine); }

void ShowCursor() {
  if (DisplayType == 'M') {
    SetCursorShape(12, 13);
  } else {
    SetCursorShape(6, 7);
  }
}

void HideCursor() { SetCursorShape(kHiddenStartLine, 0); }
