// BIOS services of the emulated PC.
#pragma once

#include <cstdint>

namespace pc {

// Interrupt 11h: the equipment list. Bits 4-5 give the initial video mode: 11b for the
// 80 x 25 monochrome adapter, 10b for 80 x 25 colour.
uint16_t EquipmentList();

// Interrupt 10h, function 01h: set cursor type (CH start line, CL end line). A start line of
// 0x10 or above hides the cursor.
void SetCursorType(uint8_t startLine, uint8_t endLine);

// Interrupt 16h, function 02h: the keyboard shift state (bit 0 right shift, bit 1 left shift,
// bit 2 Ctrl, bit 3 Alt). A terminal reports modifiers with keys, so this is the state that
// came with the last key read.
uint8_t KeyboardShiftState();

}  // namespace pc
