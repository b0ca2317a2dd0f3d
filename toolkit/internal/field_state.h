// Inside the field line editor: the state of one edit and the steps that work on it. Not for
// use outside the editor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/char_set.h"
#include "toolkit/str80.h"

enum class FieldValueType { kByte, kInt, kReal, kText };

// The caller's variable; the pointer of its type is set, the others are null.
struct FieldTarget {
  uint8_t* byteValue = nullptr;
  int16_t* intValue = nullptr;
  double* realValue = nullptr;
  Str80* textValue = nullptr;
};

struct FieldState {
  FieldTarget target;
  char kind = 0;          // the kind letter; 'M' fields work as 'X'
  bool numeric = false;   // 'B', 'I', 'R'
  CharSet allowed;        // characters that can be typed
  CharSet termKeys;       // keys that end the edit besides Enter
  int col = 0;            // screen cell of the field's first character
  int row = 0;
  int maxLen = 0;
  int decimals = 0;
  uint8_t fieldAttr = 0;
  uint8_t cursorAttr = 0;
  std::string text;       // being edited, at most 80 characters
  std::string savedText;  // as it stood when the edit began
  int pos = 1;            // cursor in text, from 1
  uint8_t key = 0;        // the code being handled; 255 once it has been handled
  bool ending = false;    // a key ends the edit (cleared when the value is refused)
  bool done = false;      // the edit is over
  bool ctrlEnter = false; // Enter came with Ctrl held
  int16_t result = 0;
};

// A key code that has been dealt with and must not be typed.
inline constexpr uint8_t kKeyHandled = 255;

// Kinds: the variable type and typed characters of a kind letter; false for an unknown one.
struct FieldKind {
  char letter;
  FieldValueType type;
  bool numeric;
};
const FieldKind* FindFieldKind(char letter);
CharSet AllowedCharacters(char letter);

// Sounds.
void ErrorBeep();
void KeyClick();

// Keys: an extended key's scan code turned into a key code (or acted on at once), a key that
// may end the edit, and the control codes; HandleControlCode is false for a key it does not
// name.
void TranslateExtendedKey(FieldState& f, uint8_t scan);
void EndKey(FieldState& f);
bool HandleControlCode(FieldState& f);

// Editing keys; each refusal sounds the error beep and changes nothing.
void CursorRight(FieldState& f);
void CursorLeft(FieldState& f);
void WordRight(FieldState& f);
void WordLeft(FieldState& f);
void RightJustify(FieldState& f);  // Tab
void LeftJustify(FieldState& f);   // Shift+Tab
void MoveHome(FieldState& f);
void MoveToEnd(FieldState& f);
void DeleteAtCursor(FieldState& f);
void DeleteLeft(FieldState& f);
void DeleteToEnd(FieldState& f);
void DeleteAll(FieldState& f);
void CapitalLetters(FieldState& f);
void SmallLetters(FieldState& f);
void ToggleClick(FieldState& f);
void ToggleInsert(FieldState& f);

// Typing a character of the field's kind.
void TypeCharacter(FieldState& f, uint8_t ch);
// A pasted text at the cursor (see field_edit.h).
void PasteText(FieldState& f, std::string_view pasted);

// Display and hand-over.
bool LoadField(FieldState& f);
void ShowField(FieldState& f);
void StoreField(FieldState& f);
void FormatNumber(FieldState& f);
// The text without leading and trailing blanks; one blank when nothing remains.
std::string TrimmedOrBlank(const std::string& s);

// Numbers as typed: the value, or the position (from 1) of the first character that does
// not fit the syntax. Leading blanks are skipped.
struct NumberScan {
  bool ok;
  int failPos;
  long long whole;  // whole numbers, saturated far beyond 16 bits
  double real;
  bool realOutOfRange;
};
NumberScan ScanWholeNumber(const std::string& t);
NumberScan ScanRealNumber(const std::string& t);
