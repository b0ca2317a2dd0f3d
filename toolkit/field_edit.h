// The field line editor: one value typed and edited in a one-line field of the current
// window, handed back in the caller's variable.
//
// FieldEdit(value, kind, col, row, maxLen, decimals, fieldAttr, cursorAttr, termKeys)
//   kind      'B' (uint8_t), 'I' (int16_t), 'R' (double), or a text kind 'S', 'A', 'U', 'L',
//             'N', 'D', 'X', 'M' (Str80). The overload is chosen by the variable's type; a
//             kind letter that does not belong to that type, or to any, returns -1 at once.
//   col, row  window-relative position of the field's first cell (like WinRite).
//   maxLen    the field's width, 1..80 (a wider one counts as 80).
//             A starting text longer than that is shown whole, with one cell after it
//             for the cursor, and never grows.
//   decimals  digits after the point of an 'R' value's starting text.
//   termKeys  key codes that end the edit besides Enter (control codes and scan codes of
//             extended keys share one number space).
// Returns -1 (kind not usable, or a number too wide for the field; nothing drawn),
// kFilledByTyping (a text field filled by typing at its end), pc::key::kEnter, kEnterWithCtrl
// (Enter with Ctrl held; the variable is unchanged), or the terminating key from termKeys. The
// variable is written only when the edit ends with the value accepted.
//
// A pasted text goes into the field at the cursor as one piece: in overwrite mode in place of
// the text from the cursor to its end, in insert mode in front of it. Characters that the
// field's kind does not take are left out ('U' and 'L' fields change letters as typing does)
// and what does not fit the width is dropped, without a beep; the cursor stands after the
// pasted text. A paste never ends the edit, not even when it fills the field: the user sees
// the text and ends the edit with a key.
#pragma once

#include <cstdint>

#include "platform/pc/keys.h"
#include "toolkit/char_set.h"
#include "toolkit/str80.h"

// Two of FieldEdit's results (see above).
inline constexpr int16_t kFilledByTyping = 0;
inline constexpr int16_t kEnterWithCtrl = -pc::key::kEnter;

// Bounds of the numeric kinds; SetFieldBounds puts back the values shown.
extern uint8_t ByteMin;   // 0
extern uint8_t ByteMax;   // 255
extern int16_t IntMin;    // -32767
extern int16_t IntMax;    // 32767
extern double RealMin;    // 1.0E-38
extern double RealMax;    // 1.0E+37
void SetFieldBounds();

// The characters an 'M' field accepts (never 255).
extern CharSet MaskChars;
// Terminating keys that leave the field without storing the value.
extern CharSet AbandonKeys;
// Insert mode (false: overwrite), toggled by Ins and Ctrl+V; key click, toggled by Ctrl+B.
extern bool InsertOn;
extern bool ClickOn;

int16_t FieldEdit(uint8_t& value, char kind, uint8_t col, uint8_t row, uint8_t maxLen,
                  uint8_t decimals, uint8_t fieldAttr, uint8_t cursorAttr, const CharSet& termKeys);
int16_t FieldEdit(int16_t& value, char kind, uint8_t col, uint8_t row, uint8_t maxLen,
                  uint8_t decimals, uint8_t fieldAttr, uint8_t cursorAttr, const CharSet& termKeys);
int16_t FieldEdit(double& value, char kind, uint8_t col, uint8_t row, uint8_t maxLen,
                  uint8_t decimals, uint8_t fieldAttr, uint8_t cursorAttr, const CharSet& termKeys);
int16_t FieldEdit(Str80& value, char kind, uint8_t col, uint8_t row, uint8_t maxLen,
                  uint8_t decimals, uint8_t fieldAttr, uint8_t cursorAttr, const CharSet& termKeys);
