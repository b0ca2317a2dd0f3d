// The BIOS keyboard buffer, shared by the console layer (Crt-style KeyPressed and ReadKey) and
// by DOS's key services. A key is read as one code: the character code, or 0 followed on the
// next read by the scan code of an extended key.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace pc {

// True when a key code is ready to be read (the second half of an extended key counts).
// Flushes the display when nothing is there, since the program is then waiting.
bool KeyPending();

// Reads one key code, waiting for a key when none is pending.
uint8_t ReadKeyCode();

// Reads one whole key, waiting when none is pending (for callers that need the scan code
// and the shift state together). A half-read extended key is completed first.
KeyEvent ReadKeyEvent();

// The shift-state byte of the last key read.
uint8_t LastShiftState();

}  // namespace pc
