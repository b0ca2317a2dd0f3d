// The eight toolkit windows of the designer, for a colour and a monochrome display.
#include "designer/common/designer_windows.h"

#include "toolkit/windows.h"

namespace {

// Corners count from 1 and are inclusive: 1 to 80 spans the full width.
struct DesignerWindow {
  uint8_t num;
  uint8_t x1, y1, x2, y2;
  uint8_t colourBackground;
  uint8_t monoBackground;
  uint8_t style;
};

constexpr uint8_t kColourFrameAttr = 0x4E;
constexpr uint8_t kMonoFrameAttr = 0x70;

// The four store lists share their edge columns 14, 27 and 40, so moving one means moving its
// neighbours.
constexpr DesignerWindow kDesignerWindows[] = {
    {window::kMainMenu, 21, 7, 60, 21, 1, 0, 2},
    {window::kBackgroundList, 50, 15, 63, 24, 1, 0, 1},
    {window::kFieldPrompt, 1, 1, 80, 5, 1, 0, 3},
    {window::kObjectTypeList, 2, 5, 14, 10, 1, 0, 7},
    {window::kBackgroundColourList, 14, 5, 27, 14, 1, 0, 6},
    {window::kForegroundColourList, 27, 5, 40, 22, 1, 0, 7},
    {window::kBlinkList, 40, 5, 53, 8, 1, 0, 6},
    {window::kColourChart, 6, 4, 73, 23, 0, 0, 2},
};

}  // namespace

// Reads DisplayType once per call, so a later change needs another call. Any value but 'M' gets
// the colour attributes.
void DefineDesignerWindows() {
  const bool mono = DisplayType == 'M';
  for (const DesignerWindow& w : kDesignerWindows) {
    WinDefine(w.num, w.x1, w.y1, w.x2, w.y2, mono ? w.monoBackground : w.colourBackground,
              w.style, mono ? kMonoFrameAttr : kColourFrameAttr);
  }
}
