// The key wait with screen blanking, and the shift keys held with the last key.
#pragma once

#include <cstdint>

// Idle seconds before WaitKey switches the picture off: 300.
extern int16_t BlankDelay;

// Returns as soon as a key is pending, without reading it. After `timeout` idle seconds the
// picture goes dark; the key that lights it again, and any typed while dark, are thrown away.
// A pasted text is no key: it is passed over.
void WaitKey(int16_t timeout);
// The same for the field editor, which takes a pasted text too: returns as soon as a key or a
// paste is pending. A paste while dark is thrown away with the keys.
void WaitKeyOrPaste(int16_t timeout);

// Set by ReadShiftKeys from the BIOS shift state: which shift keys came with the last key.
extern bool RightShift;
extern bool LeftShift;
extern bool CtrlDown;
extern bool AltDown;
void ReadShiftKeys();
