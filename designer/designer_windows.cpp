// The eight toolkit windows of the designer, for a colour and a monochrome display.
#include "designer/menu.h"
#include "toolkit/windows.h"

namespace {

struct DesignerWindow {
  uint8_t num;
  uint8_t x1, y1, x2, y2;
  uint8_t colourBackground;
  uint8_t monoBackground;
  uint8_t style;
};

constexpr uint8_t kColourFrameAttr = 0x4E;
constexpr uint8_t kMonoFrameAttr = 0x70;

constexpr DesignerWindow kDesignerWindows[] = {
    {1, 21, 7, 60, 21, 1, 0, 2},   // main menu
    {2, 50, 15, 63, 24, 1, 0, 1},  // background pick list of "Define a screen"
    {3, 1, 1, 80, 5, 1, 0, 3},     // field-text prompt of the canvas
    {4, 2, 5, 14, 10, 1, 0, 7},    // object type pick list
    {5, 14, 5, 27, 14, 1, 0, 6},   // background colour pick list
    {6, 27, 5, 40, 22, 1, 0, 7},   // foreground colour pick list
    {7, 40, 5, 53, 8, 1, 0, 6},    // blinking pick list
    {8, 6, 4, 73, 23, 0, 0, 2},    // colour chart
};

}  // namespace

void DefineDesignerWindows() {
  const bool mono = DisplayType == 'M';
  for (const DesignerWindow& w : kDesignerWindows) {
    WinDefine(w.num, w.x1, w.y1, w.x2, w.y2, mono ? w.monoBackground : w.colourBackground,
              w.style, mono ? kMonoFrameAttr : kColourFrameAttr);
  }
}
