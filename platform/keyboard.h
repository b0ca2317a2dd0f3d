// The BIOS keyboard buffer, shared by the console layer (Crt-style KeyPressed and ReadKey) and
// by DOS's key services. A key is read as one code: the character code, or 0 followed on the
// next read by the scan code of an extended key.
//
// The key sources of the backends put keys into the buffer as they come. It holds 15 keys, as a
// PC's does; a typed key that comes while it is full is lost, without a sound (a PC beeps for
// each one, which only adds to the noise of a key held down). A pasted text is no typing: all
// of its characters go in, whatever the buffer holds, and they come out as keys like typed ones.
//
// While the display cannot show the page (a terminal smaller than 80 x 25) the program's keys
// wait in the buffer: nothing is pending and a read waits until the page fits again. Keys typed
// meanwhile are offered to the notice first (small_terminal.h), which may take its way out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace pc {

inline constexpr std::size_t kKeyBufferKeys = 15;

// ---- For the key sources: keys as they come.

// A key typed on the keyboard. False when it was lost (the buffer was full) or taken by the
// notice of a small terminal.
bool KeyTyped(const KeyEvent& key);
// The characters of a pasted text (code page 437), each a key of its own.
void TextPasted(std::string_view text);
// The keys in the buffer, the second half of a half-read extended key not counted.
std::size_t KeysInBuffer();

// ---- For the programs.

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

// Whether the last key read came from a pasted text.
bool LastKeyWasPasted();
// True when the next key to be read comes from a pasted text (never waits).
bool PasteWaiting();
// Takes the pasted keys that come next, up to the first typed one, as their characters.
std::string TakePastedText();

}  // namespace pc
