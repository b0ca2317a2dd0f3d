/*
 * Turns a character and its attribute byte into the colours, blinking and underline of a cell, by
 * palette index on a colour display and by the attribute's class on a monochrome one.
 */
#include "platform/picture/cell_look.h"

#include "platform/pc/monochrome_attributes.h"

namespace pc {
namespace {

constexpr Rgb kBlack = kVgaPalette[0];
constexpr Rgb kNormal = kVgaPalette[7];
constexpr Rgb kIntense = kVgaPalette[15];
constexpr uint8_t kBlinkBit = 0x80;

}  // namespace

CellLook LookOfCell(uint8_t character, uint8_t attribute, bool monochrome) {
  const bool blink = (attribute & kBlinkBit) != 0;
  // Attribute 9Eh gives foreground 14, background 1 and blinking: the top bit never reaches the
  // background's index.
  if (!monochrome)
    return CellLook{character, kVgaPalette[attribute & 0x0F], kVgaPalette[(attribute >> 4) & 0x07], blink, false};
  if (InvisibleOnMonochrome(attribute)) return CellLook{' ', kBlack, kBlack, false, false};
  if (ReverseOnMonochrome(attribute)) return CellLook{character, kBlack, kNormal, blink, false};
  return CellLook{character, IntenseOnMonochrome(attribute) ? kIntense : kNormal, kBlack, blink,
                  UnderlinedOnMonochrome(attribute)};
}

}  // namespace pc
