// What one cell of the text page looks like on the monitor, in the colours a picture of the
// page paints: the VGA palette on a colour display; light grey, white and black on a
// monochrome one, with its underline.
#pragma once

#include <cstdint>

#include "platform/pc/vga_palette.h"

namespace pc {

struct CellLook {
  uint8_t character;  // what the cell shows: a blank where the display shows nothing
  Rgb foreground;
  Rgb background;
  bool blink;
  bool underline;
};

CellLook LookOfCell(uint8_t character, uint8_t attribute, bool monochrome);

}  // namespace pc
