// The page as one SVG image: a rectangle per run of one background on a row, the line and
// block characters as shapes, and the other glyphs as text, each at the middle of its cell.
#include <set>

#include "platform/pc/cp437.h"
#include "platform/picture/cp437_shapes.h"
#include "platform/picture/internal/markup.h"
#include "platform/picture/page_picture.h"

namespace pc {
namespace {

constexpr int kW = kPictureCellWidth;
constexpr int kH = kPictureCellHeight;
// Half a pixel above the cell's middle, where the HTML picture's 20-pixel line box puts the
// middle of the 16-pixel font.
constexpr double kTextMiddle = kH / 2 - 0.5;

std::string ShapeId(uint8_t code) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string{'k', kHex[code >> 4], kHex[code & 0x0F]};
}

std::string Number(double n) {
  std::string text = std::to_string(n);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string Rect(int x, int y, int width, int height) {
  return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\"";
}

std::string ShapeDefinition(uint8_t code) {
  const CharShape shape = ShapeOf(code);
  std::string g = "<g id=\"" + ShapeId(code) + "\">";
  for (const ShapeRect& r : shape.rects) {
    g += Rect(r.x, r.y, r.width, r.height);
    if (shape.percent < 100) g += " opacity=\"." + std::to_string(shape.percent) + "\"";
    g += "/>";
  }
  return g + "</g>\n";
}

std::string BlinkClass(const CellLook& look) { return look.blink ? " class=\"b\"" : ""; }

// A glyph that the text shows: neither blank nor a shape.
bool Written(uint8_t character) {
  return character != ' ' && character != 0 && character != 0xFF && !DrawnAsShape(character);
}

void AddBackgrounds(const ScreenState& screen, int row, std::string& out) {
  const int y = (row - 1) * kH;
  for (int column = 1; column <= kScreenColumns;) {
    const Rgb colour = LookAt(screen, column, row).background;
    int end = column + 1;
    while (end <= kScreenColumns && LookAt(screen, end, row).background == colour) ++end;
    out += Rect((column - 1) * kW, y, (end - column) * kW, kH) + " fill=\"" + CssColour(colour) + "\"/>\n";
    column = end;
  }
}

void AddShapes(const ScreenState& screen, int row, std::set<uint8_t>& used, std::string& out) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    const CellLook look = LookAt(screen, column, row);
    const int x = (column - 1) * kW, y = (row - 1) * kH;
    if (DrawnAsShape(look.character)) {
      used.insert(look.character);
      out += "<use href=\"#" + ShapeId(look.character) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
             std::to_string(y) + "\" fill=\"" + CssColour(look.foreground) + "\"" + BlinkClass(look) + "/>\n";
    }
    if (look.underline)
      out += Rect(x, y + 17, kW, 2) + " fill=\"" + CssColour(look.foreground) + "\"" + BlinkClass(look) + "/>\n";
  }
}

// One text element per run of written glyphs in one colour and blinking, each glyph placed
// on its own cell.
void AddTexts(const ScreenState& screen, int row, std::string& out) {
  for (int column = 1; column <= kScreenColumns;) {
    const CellLook first = LookAt(screen, column, row);
    if (!Written(first.character)) {
      ++column;
      continue;
    }
    std::string xs, glyphs;
    for (; column <= kScreenColumns; ++column) {
      const CellLook look = LookAt(screen, column, row);
      if (!Written(look.character) || !(look.foreground == first.foreground) || look.blink != first.blink) break;
      if (!xs.empty()) xs += ' ';
      xs += std::to_string((column - 1) * kW + kW / 2);
      glyphs += Escaped(Cp437Glyph(look.character));
    }
    out += "<text x=\"" + xs + "\" y=\"" + Number((row - 1) * kH + kTextMiddle) + "\" fill=\"" +
           CssColour(first.foreground) + "\"" + BlinkClass(first) + ">" + glyphs + "</text>\n";
  }
}

}  // namespace

std::string PageSvg(const ScreenState& screen, std::string_view title) {
  std::string backgrounds, shapes, texts;
  std::set<uint8_t> used;
  for (int row = 1; row <= kScreenRows; ++row) {
    AddBackgrounds(screen, row, backgrounds);
    AddShapes(screen, row, used, shapes);
    AddTexts(screen, row, texts);
  }
  std::string defs;
  for (uint8_t code : used) defs += ShapeDefinition(code);
  const std::string width = std::to_string(kPictureWidth), height = std::to_string(kPictureHeight);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height + "\" viewBox=\"0 0 " +
         width + " " + height + "\">\n<title>" + Escaped(title) + "</title>\n<style>\ntext{font:" +
         std::string(kPictureFont) + ";text-anchor:middle;dominant-baseline:central;white-space:pre}\n" +
         BlinkCss("opacity:0") + "</style>\n<defs>\n" + defs + "</defs>\n" + backgrounds + shapes + texts + "</svg>\n";
}

}  // namespace pc
