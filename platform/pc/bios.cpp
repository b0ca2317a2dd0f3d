/*
 * Serves BIOS data from the emulated data area and the keyboard's state.
 */
#include "platform/pc/bios.h"

#include "platform/pc/keyboard.h"
#include "platform/pc/video.h"

namespace pc {

uint16_t EquipmentList() {
  return static_cast<uint16_t>(Peek({kBiosDataSegment, 0x10}) | Peek({kBiosDataSegment, 0x11}) << 8);
}

void SetCursorType(uint8_t startLine, uint8_t endLine) {
  // Start line in the high byte: 6 and 7 give 0x0607.
  Poke({kBiosDataSegment, 0x61}, startLine);
  Poke({kBiosDataSegment, 0x60}, endLine);
}

uint8_t KeyboardShiftState() { return LastShiftState(); }

}  // namespace pc
