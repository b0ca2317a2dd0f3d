// The line and block characters of code page 437 (B0h-DFh) as rectangles in a cell. Pictures
// of the page draw them so rather than with a font's glyphs, so that frames join across cells
// whatever font shows the letters, as the VGA's character generator joins them.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

// A cell of a picture of the page, in pixels.
inline constexpr int kPictureCellWidth = 10;
inline constexpr int kPictureCellHeight = 20;

struct ShapeRect {
  int x, y, width, height;  // inside the cell, from its top left
  friend bool operator==(const ShapeRect&, const ShapeRect&) = default;
};

struct CharShape {
  std::vector<ShapeRect> rects;  // painted in the foreground colour
  int percent = 100;             // how much of the foreground covers the cell (the shades)
};

// True for the codes drawn as a shape: the shades, the box-drawing characters and the blocks.
bool DrawnAsShape(uint8_t code);
// The shape of such a code; no rectangles for any other.
CharShape ShapeOf(uint8_t code);

}  // namespace pc
