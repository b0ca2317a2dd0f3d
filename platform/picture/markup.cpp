/*
 * Turns a cell's character and attribute bytes into the look that the pictures paint, and encodes
 * text for use inside markup. The two encoders walk their input one UTF-8 sequence at a time and
 * step over a single byte where no sequence is recognised, so they always reach the end. Nothing
 * is kept between calls.
 */
#include "platform/picture/internal/markup.h"

#include <algorithm>
#include <cstdio>

#include "platform/pc/cp437.h"
#include "platform/pc/monochrome_attributes.h"
#include "platform/picture/page_picture.h"

namespace pc {
namespace {

constexpr Rgb kBlack = kVgaPalette[0];
constexpr Rgb kNormal = kVgaPalette[7];
constexpr Rgb kIntense = kVgaPalette[15];
constexpr uint8_t kBlinkBit = 0x80;

// On a colour display, attribute 9Eh gives foreground 14, background 1 and blinking: bit 7 is
// masked out of the background.
CellLook LookOfCell(uint8_t character, uint8_t attribute, bool monochrome) {
  const bool blink = (attribute & kBlinkBit) != 0;
  if (!monochrome)
    return CellLook{character, kVgaPalette[attribute & 0x0F], kVgaPalette[(attribute >> 4) & 0x07], blink, false};
  // The character becomes a blank too, so hidden text does not reach the picture's markup.
  if (InvisibleOnMonochrome(attribute)) return CellLook{' ', kBlack, kBlack, false, false};
  if (ReverseOnMonochrome(attribute)) return CellLook{character, kBlack, kNormal, blink, false};
  return CellLook{character, IntenseOnMonochrome(attribute) ? kIntense : kNormal, kBlack, blink,
                  UnderlinedOnMonochrome(attribute)};
}

}  // namespace

CellLook LookAt(const ScreenState& screen, int column, int row) {
  // Two bytes a cell, character first: column 3 of row 2 is at (80 + 2) * 2 = 164. The caller
  // keeps both within the page.
  const std::size_t offset = static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1)) * 2;
  return LookOfCell(screen.page[offset], screen.page[offset + 1], screen.monochrome);
}

std::string CssColour(const Rgb& colour) {
  // Seven characters and the closing null.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
  return text;
}

std::string Escaped(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::size_t length = Utf8SequenceLength(text);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      text.remove_prefix(1);
      continue;
    }
    switch (text[0]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control characters have no place in XML text.
        if (static_cast<unsigned char>(text[0]) < 0x20) out += "\xEF\xBF\xBD";
        else out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return out;
}

std::string MarkupInAscii(std::string_view markup) {
  std::string out;
  while (!markup.empty()) {
    const std::size_t length = Utf8SequenceLength(markup);
    if (static_cast<unsigned char>(markup[0]) < 0x80) {
      out += markup[0];
    } else {
      // ASCII passes unchanged, which keeps the tags intact; the bytes E2 95 90 become &#x2550;.
      const char32_t character = length == 0 ? U'\uFFFD' : DecodedUtf8(markup.substr(0, length));
      char reference[16];
      std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(character));
      out += reference;
    }
    markup.remove_prefix(std::max<std::size_t>(length, 1));
  }
  return out;
}

std::string BlinkCss(std::string_view hidden) {
  // With step-end the foreground shows for 0.23 s, then vanishes at once for 0.23 s, without
  // fading.
  return ".b{animation:blink .46s step-end infinite}\n"
         "@keyframes blink{50%{" + std::string(hidden) + "}}\n"
         "@media (prefers-reduced-motion:reduce){.b{animation:none}}\n";
}

}  // namespace pc
