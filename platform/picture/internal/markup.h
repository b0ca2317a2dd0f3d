// What the HTML and the SVG picture of the page share: the cells' looks, colours as CSS
// writes them, text made safe for markup, and the blinking.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/vga_palette.h"
#include "platform/pc/video.h"

namespace pc {

// What one cell of the text page looks like on the monitor, in the colours a picture of the
// page paints: the VGA palette on a colour display; light grey, white and black on a
// monochrome one, with its underline.
struct CellLook {
  uint8_t character;  // what the cell shows: a blank where the display shows nothing
  Rgb foreground;
  Rgb background;
  bool blink;
  bool underline;
};

// The look of cell (column, row) of the screen's page, both counted from 1.
CellLook LookAt(const ScreenState& screen, int column, int row);

// "#rrggbb".
std::string CssColour(const Rgb& colour);

// `text` for the inside of an element or an attribute: &, <, > and " as entities, bytes that
// are not UTF-8 as U+FFFD.
std::string Escaped(std::string_view text);

// The CSS of blinking: cells of class "b" lose their foreground for half of each period
// (0.46 s, 32 frames at 70 Hz, as the VGA blinks), and stand still, shown, under reduced
// motion. `hidden` is the declaration that hides the foreground.
std::string BlinkCss(std::string_view hidden);

// Pixels of the picture.
inline constexpr int kPictureWidth = 800;
inline constexpr int kPictureHeight = 500;
// The font of the glyphs.
inline constexpr std::string_view kPictureFont = "16px \"DejaVu Sans Mono\",monospace";

}  // namespace pc
