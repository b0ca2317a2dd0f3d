// The page printed as lines of coloured text, through the same styles and glyphs as the screen.
#include "platform/pc/cp437.h"
#include "platform/pc/monochrome_attributes.h"
#include "platform/terminal/renderer.h"

namespace pc {

void Renderer::Print(const ScreenState& screen, std::string& out) {
  styleKnown_ = false;  // the terminal may be in any state when the listing starts
  lineDrawing_ = false;
  for (int row = 1; row <= kScreenRows; ++row) {
    const uint8_t* cells = screen.page + static_cast<std::size_t>(row - 1) * kScreenColumns * 2;
    auto shown = [&](int column) {
      uint8_t character = cells[(column - 1) * 2];
      const uint8_t attribute = cells[(column - 1) * 2 + 1];
      if (screen.monochrome && InvisibleOnMonochrome(attribute)) character = ' ';
      return character;
    };
    auto style = [&](int column) { return StyleOf(cells[(column - 1) * 2 + 1], screen.monochrome); };
    int last = kScreenColumns;
    while (last > 0 && (shown(last) == ' ' || shown(last) == 0) && style(last) == Style{}) --last;
    for (int column = 1; column <= last; ++column) {
      SetStyle(style(column), out);
      AppendGlyph(shown(column), out);
    }
    EndInAscii(out);
    if (styleKnown_ && !(style_ == Style{})) {
      out += "\x1B[0m";
      style_ = Style{};
    }
    out += '\n';
  }
  Invalidate();
}

}  // namespace pc
