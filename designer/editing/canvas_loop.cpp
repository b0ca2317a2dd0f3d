// The canvas loop: the cursor moves inside the screen window, F1 places, F2 shows the colour
// chart, F10 or Ctrl+Z leaves.
#include "designer/editing/canvas_loop.h"

#include <algorithm>

#include "designer/canvas/canvas_cells.h"
#include "designer/canvas/canvas_prompt.h"
#include "designer/common/cursor_shape.h"
#include "designer/common/designer_windows.h"
#include "designer/common/shared_routines.h"
#include "designer/editing/canvas_place.h"
#include "platform/pc/console.h"
#include "platform/pc/keys.h"
#include "toolkit/windows.h"

namespace {

struct CanvasCursor {
  int x;
  int y;
  bool leave;
};

// One step of the cursor, or a beep at the screen window's edge.
void Step(CanvasCursor& cursor, int dx, int dy) {
  const CanvasArea area = CanvasBounds();
  const int x = cursor.x + dx;
  const int y = cursor.y + dy;
  if (x < area.left || x > area.right || y < area.top || y > area.bottom) {
    Beep();
    return;
  }
  cursor.x = x;
  cursor.y = y;
  pc::MoveCursor(x, y);
}

void Up(CanvasCursor& cursor) { Step(cursor, 0, -1); }
void Down(CanvasCursor& cursor) { Step(cursor, 0, 1); }
void Left(CanvasCursor& cursor) { Step(cursor, -1, 0); }
void Right(CanvasCursor& cursor) { Step(cursor, 1, 0); }
void Leave(CanvasCursor& cursor) { cursor.leave = true; }

void PlaceAtCursor(CanvasCursor& cursor) {
  HideCursor();
  PlaceObject(static_cast<uint8_t>(cursor.x), static_cast<uint8_t>(cursor.y));
  ShowCursor();
}

// The chart until a key; keys typed meanwhile are thrown away.
void ShowColourChart(CanvasCursor&) {
  HideCursor();
  WinOpen(window::kColourChart);
  WaitForAnyKey();
  while (pc::KeyPressed()) pc::ReadKey();
  WinClose();
  ShowCursor();
}

struct CanvasKey {
  uint8_t code;
  void (*act)(CanvasCursor&);
};

// Plain keys: the control-key twins of the arrows, and Ctrl+Z.
constexpr CanvasKey kControlKeys[] = {
    {pc::key::kCtrlE, Up},    {pc::key::kCtrlX, Down},  {pc::key::kCtrlS, Left},
    {pc::key::kCtrlD, Right}, {pc::key::kCtrlZ, Leave},
};

// Extended keys by scan code.
constexpr CanvasKey kExtendedKeys[] = {
    {pc::scan::kUp, Up},       {pc::scan::kDown, Down}, {pc::scan::kLeft, Left},
    {pc::scan::kRight, Right}, {pc::scan::kF10, Leave}, {pc::scan::kF1, PlaceAtCursor},
    {pc::scan::kF2, ShowColourChart},
};

template <std::size_t N>
void ActOn(const CanvasKey (&keys)[N], uint8_t code, CanvasCursor& cursor) {
  for (const CanvasKey& key : keys) {
    if (key.code == code) {
      key.act(cursor);
      return;
    }
  }
}

// The cursor where the caller left it, kept inside the screen window.
CanvasCursor StartingCursor() {
  const CanvasArea area = CanvasBounds();
  CanvasCursor cursor{pc::CursorColumn(), pc::CursorRow(), false};
  const CanvasCursor inside{std::clamp(cursor.x, area.left, area.right),
                            std::clamp(cursor.y, area.top, area.bottom), false};
  if (inside.x != cursor.x || inside.y != cursor.y) pc::MoveCursor(inside.x, inside.y);
  return inside;
}

}  // namespace

void EditScreen() {
  ShowCursor();
  CanvasCursor cursor = StartingCursor();
  while (!cursor.leave) {
    const uint8_t key = pc::ReadKey();
    if (key == 0) {
      ActOn(kExtendedKeys, pc::ReadKey(), cursor);
    } else {
      ActOn(kControlKeys, key, cursor);
    }
  }
  HideCursor();
}
