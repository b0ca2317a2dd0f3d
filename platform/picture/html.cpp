// The page as a self-contained HTML page: a grid of 80 x 25 cells, each a span with its
// glyph, its colours by class, and a shape drawn over it for the line and block characters.
#include <map>
#include <set>
#include <utility>

#include "platform/pc/cp437.h"
#include "platform/picture/cp437_shapes.h"
#include "platform/picture/internal/markup.h"
#include "platform/picture/page_picture.h"

namespace pc {
namespace {

constexpr std::string_view kFixedCss =
    "body{margin:0;background:#000}\n"
    ".page{display:grid;grid-template-columns:repeat(80,10px);grid-template-rows:repeat(25,20px);"
    "width:800px;height:500px;overflow:hidden;text-align:center}\n"
    ".page>span{position:relative;overflow:hidden;white-space:pre}\n"
    // A shape's glyph stays in the text, for copying, but only the shape is seen.
    ".s{-webkit-text-fill-color:transparent}\n"
    ".s::before,.u::after{content:\"\";position:absolute;left:0;top:0;width:10px;height:20px}\n"
    ".u::after{top:17px;height:2px;background:currentColor}\n";

// The CSS class of each pair of colours, numbered in the order the page first uses them.
class LookClasses {
 public:
  std::string ClassOf(const CellLook& look) {
    auto key = std::make_pair(CssColour(look.foreground), CssColour(look.background));
    auto found = classes_.find(key);
    if (found == classes_.end()) {
      found = classes_.emplace(key, "c" + std::to_string(classes_.size())).first;
      css_ += "." + found->second + "{color:" + key.first + ";background:" + key.second + "}\n";
    }
    return found->second;
  }
  const std::string& Css() const { return css_; }

 private:
  std::map<std::pair<std::string, std::string>, std::string> classes_;
  std::string css_;
};

std::string ShapeClass(uint8_t code) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string{'k', kHex[code >> 4], kHex[code & 0x0F]};
}

std::string Px(int n) { return n == 0 ? "0" : std::to_string(n) + "px"; }

// The shape as layers of background on the cell's ::before, in the cell's colour.
std::string ShapeCss(uint8_t code) {
  const CharShape shape = ShapeOf(code);
  std::string css = "." + ShapeClass(code) + "::before{background:";
  if (shape.percent < 100) {
    return css + "currentColor;opacity:." + std::to_string(shape.percent) + "}\n";
  }
  for (std::size_t i = 0; i < shape.rects.size(); ++i) {
    const ShapeRect& r = shape.rects[i];
    if (i > 0) css += ",";
    css += "linear-gradient(currentColor,currentColor) " + Px(r.x) + " " + Px(r.y) + "/" + Px(r.width) + " " +
           Px(r.height) + " no-repeat";
  }
  return css + "}\n";
}

}  // namespace

std::string PageHtml(const ScreenState& screen, std::string_view title) {
  LookClasses looks;
  std::set<uint8_t> shapes;
  std::string cells;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const CellLook look = LookAt(screen, column, row);
      std::string classes = looks.ClassOf(look);
      if (look.blink) classes += " b";
      if (look.underline) classes += " u";
      if (DrawnAsShape(look.character)) {
        shapes.insert(look.character);
        classes += " s " + ShapeClass(look.character);
      }
      cells += "<span class=\"" + classes + "\">" + Escaped(Cp437Glyph(look.character)) + "</span>";
    }
    cells += '\n';
  }
  std::string css(kFixedCss);
  css += ".page{font:" + std::string(kPictureFont) + ";line-height:20px}\n";
  css += BlinkCss("color:transparent");
  css += looks.Css();
  for (uint8_t code : shapes) css += ShapeCss(code);
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + Escaped(title) +
         "</title>\n<style>\n" + css + "</style>\n</head>\n<body>\n<div class=\"page\">\n" + cells +
         "</div>\n</body>\n</html>\n";
}

}  // namespace pc
