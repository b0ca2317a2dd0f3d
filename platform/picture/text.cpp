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

// The glyphs of one row for a terminal whose character set is ASCII, ending in ASCII.
void AppendAsciiRow(const ScreenState& screen, int row, int last, std::string& text) {
  bool lineDrawing = false;
  for (int column = 1; column <= last; ++column) {
    const AsciiGlyph glyph = Cp437AsciiGlyph(LookAt(screen, column, row).character);
    const GlyphSet set = GlyphSetOf(glyph);
    if (set != GlyphSet::kEither && (set == GlyphSet::kLineDrawing) != lineDrawing) {
      lineDrawing = set == GlyphSet::kLineDrawing;
      text += lineDrawing ? kSelectLineDrawing : kSelectAscii;
    }
    text += glyph.character;
  }
  if (lineDrawing) text += kSelectAscii;
}

}  // namespace

std::string PageText(const ScreenState& screen, TerminalCharset charset) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    int last = kScreenColumns;
    while (last > 0 && Blank(LookAt(screen, last, row).character)) --last;
    if (charset == TerminalCharset::kAscii) {
      AppendAsciiRow(screen, row, last, text);
    } else {
      for (int column = 1; column <= last; ++column) text += Cp437Glyph(LookAt(screen, column, row).character);
    }
    text += '\n';
  }
  return text;
}

std::string PageAnsi(const ScreenState& screen, TerminalCharset charset) {
  Renderer renderer(ColourDepthChosen(), TerminalKindChosen(), charset);
  std::string text;
  renderer.Print(screen, text);
  return text;
}

}  // namespace pc
