// How a monochrome display shows an attribute byte: it has no colours, only blank, normal,
// intense, reverse, underlined and blinking cells.
#pragma once

#include <cstdint>

namespace pc {

// Black on black, with or without intensity and blink: the cell shows nothing.
constexpr bool InvisibleOnMonochrome(uint8_t attribute) { return (attribute & 0x77) == 0; }
// Black on light grey (0x70 and its intense and blinking forms): dark text on a bright cell.
constexpr bool ReverseOnMonochrome(uint8_t attribute) {
  return ((attribute >> 4) & 0x07) == 7 && (attribute & 0x07) == 0;
}
// Foreground blue (0x01, 0x09...) is drawn underlined, unless the cell is reversed.
constexpr bool UnderlinedOnMonochrome(uint8_t attribute) {
  return !ReverseOnMonochrome(attribute) && (attribute & 0x07) == 1;
}
// The intensity bit makes the foreground bright.
constexpr bool IntenseOnMonochrome(uint8_t attribute) { return (attribute & 0x08) != 0; }

}  // namespace pc
