// The page as lines of text, plain or in the terminal's colours.
#include "platform/host/display_settings.h"
#include "platform/pc/cp437.h"
#include "platform/picture/internal/markup.h"
#include "platform/picture/page_picture.h"
#include "platform/terminal/renderer.h"

namespace pc {
namespace {

// A cell that shows nothing but its background.
bool Blank(uint8_t character) { return character == ' ' || character == 0 || character == 0xFF; }

}  // namespace

std::string PageText(const ScreenState& screen) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    int last = kScreenColumns;
    while (last > 0 && Blank(LookAt(screen, last, row).character)) --last;
    for (int column = 1; column <= last; ++column) text += Cp437Glyph(LookAt(screen, column, row).character);
    text += '\n';
  }
  return text;
}

std::string PageAnsi(const ScreenState& screen) {
  Renderer renderer(ColourDepthChosen(), TerminalKindChosen());
  std::string text;
  renderer.Print(screen, text);
  return text;
}

}  // namespace pc
