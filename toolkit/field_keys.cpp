// The field editor's keys: extended keys turned into control codes, the control codes and
// what each does, and the keys that may end an edit.
#include <iterator>

#include "platform/bios.h"
#include "platform/machine.h"
#include "toolkit/field_edit.h"
#include "toolkit/field_state.h"

namespace {

enum class Extended { kBecomes, kHome, kEnd, kShiftTab, kEnds };

// Scan codes first..last and their effect; kBecomes turns them into `key`.
struct ExtendedKeyRow {
  uint8_t first;
  uint8_t last;
  Extended effect;
  uint8_t key;
};

constexpr ExtendedKeyRow kExtendedKeys[] = {
    {77, 77, Extended::kBecomes, 4},      // Right: cursor right
    {75, 75, Extended::kBecomes, 19},     // Left: cursor left
    {116, 116, Extended::kBecomes, 6},    // Ctrl+Right: word right
    {115, 115, Extended::kBecomes, 1},    // Ctrl+Left: word left
    {82, 82, Extended::kBecomes, 22},     // Ins
    {165, 165, Extended::kBecomes, 22},
    {83, 83, Extended::kBecomes, 7},      // Del
    {166, 166, Extended::kBecomes, 7},
    {71, 71, Extended::kHome, 0},
    {79, 79, Extended::kEnd, 0},
    {15, 15, Extended::kShiftTab, 0},
    {59, 68, Extended::kEnds, 0},         // F1..F10
    {84, 113, Extended::kEnds, 0},        // Shift, Ctrl and Alt+F1..F10
    {72, 72, Extended::kEnds, 0},         // Up
    {80, 80, Extended::kEnds, 0},         // Down
    {73, 73, Extended::kEnds, 0},         // PgUp
    {81, 81, Extended::kEnds, 0},         // PgDn
    {132, 132, Extended::kEnds, 0},       // Ctrl+PgUp
    {117, 119, Extended::kEnds, 0},       // Ctrl+End, Ctrl+PgDn, Ctrl+Home
    {3, 3, Extended::kEnds, 0},           // Ctrl+2
    {114, 114, Extended::kEnds, 0},       // Ctrl+PrtSc
    {120, 131, Extended::kEnds, 0},       // Alt+1..Alt+0, Alt+-, Alt+=
    {16, 25, Extended::kEnds, 0},         // Alt+Q..Alt+P
    {30, 38, Extended::kEnds, 0},         // Alt+A..Alt+L
    {44, 50, Extended::kEnds, 0},         // Alt+Z..Alt+M
};

bool CtrlHeld() { return (pc::KeyboardShiftState() & pc::kCtrl) != 0; }

int Len(const FieldState& f) { return static_cast<int>(f.text.size()); }
// The character at position i (from 1); a blank past the text.
char At(const FieldState& f, int i) { return i >= 1 && i <= Len(f) ? f.text[i - 1] : ' '; }

void CursorRight(FieldState& f) {
  if (f.pos == f.maxLen && Len(f) == f.maxLen) return ErrorBeep();
  if (f.pos + 1 > Len(f) + 1) return ErrorBeep();
  ++f.pos;
}

void CursorLeft(FieldState& f) {
  if (f.pos <= 1) return ErrorBeep();
  --f.pos;
}

void WordRight(FieldState& f) {
  if (f.numeric || f.pos >= Len(f)) return ErrorBeep();
  int i = f.pos;
  while (i < Len(f) && At(f, i) != ' ') ++i;
  while (i < Len(f) && At(f, i) == ' ') ++i;
  f.pos = i;
}

void WordLeft(FieldState& f) {
  if (f.numeric || f.pos <= 1) return ErrorBeep();
  int i = f.pos - 1;
  while (i > 1 && At(f, i) == ' ') --i;
  while (i > 1 && At(f, i) != ' ') --i;
  f.pos = i > 1 ? i + 1 : 1;
}

// Tab: the text moves to the field's right edge, the cursor onto its first character. A text
// of blanks only fills the field with blanks and leaves the cursor on its last cell.
void RightJustify(FieldState& f) {
  if (f.numeric || Len(f) == 0) return ErrorBeep();
  if (Len(f) >= f.maxLen) return;
  f.pos = 1;
  while (!f.text.empty() && f.text.back() == ' ') f.text.pop_back();
  while (Len(f) < f.maxLen) {
    f.text.insert(f.text.begin(), ' ');
    ++f.pos;
  }
  if (f.pos > f.maxLen) f.pos = f.maxLen;
}

void TabKey(FieldState& f) {
  if (CtrlHeld()) return EndKey(f);
  RightJustify(f);
}

void DeleteAtCursor(FieldState& f) {
  if (Len(f) == 0) return ErrorBeep();
  if (f.pos <= Len(f)) f.text.erase(static_cast<std::size_t>(f.pos - 1), 1);
}

void DeleteLeft(FieldState& f) {
  if (Len(f) == 0 || f.pos == 1) return ErrorBeep();
  --f.pos;
  if (f.pos <= Len(f)) f.text.erase(static_cast<std::size_t>(f.pos - 1), 1);
}

void ToggleClick(FieldState&) { ClickOn = !ClickOn; }
void ToggleInsert(FieldState&) { InsertOn = !InsertOn; }

void ChangeLetters(FieldState& f, char from, char to) {
  if (f.kind != 'S' && f.kind != 'A') return ErrorBeep();
  for (char& c : f.text)
    if (c >= from && c <= static_cast<char>(from + 25)) c = static_cast<char>(c - from + to);
}
void CapitalLetters(FieldState& f) { ChangeLetters(f, 'a', 'A'); }
void SmallLetters(FieldState& f) { ChangeLetters(f, 'A', 'a'); }

void DeleteToEnd(FieldState& f) {
  if (f.pos - 1 < Len(f)) f.text.resize(static_cast<std::size_t>(f.pos > 1 ? f.pos - 1 : 0));
}

void DeleteAll(FieldState& f) {
  f.text.clear();
  f.pos = 1;
}

struct ControlCodeRow {
  uint8_t code;
  void (*act)(FieldState&);
};

constexpr ControlCodeRow kControlCodes[] = {
    {4, CursorRight},      // Ctrl+D, Right
    {19, CursorLeft},      // Ctrl+S, Left
    {1, WordLeft},         // Ctrl+A, Ctrl+Left
    {6, WordRight},        // Ctrl+F, Ctrl+Right
    {9, TabKey},           // Tab, Ctrl+I
    {7, DeleteAtCursor},   // Ctrl+G, Del
    {8, DeleteLeft},       // Backspace
    {127, DeleteLeft},     // Ctrl+Backspace
    {2, ToggleClick},      // Ctrl+B
    {21, CapitalLetters},  // Ctrl+U
    {12, SmallLetters},    // Ctrl+L
    {22, ToggleInsert},    // Ctrl+V, Ins
    {5, DeleteToEnd},      // Ctrl+E
    {24, DeleteAll},       // Ctrl+X
    {3, EndKey},  {11, EndKey}, {14, EndKey}, {15, EndKey}, {16, EndKey}, {17, EndKey},
    {18, EndKey}, {20, EndKey}, {23, EndKey}, {25, EndKey}, {26, EndKey},
};

}  // namespace

void MoveHome(FieldState& f) {
  if (f.pos == 1) return ErrorBeep();
  f.pos = 1;
}

void MoveToEnd(FieldState& f) {
  const int target = Len(f) == f.maxLen ? f.maxLen : Len(f) + 1;
  if (f.pos == target) return ErrorBeep();
  f.pos = target;
}

void LeftJustify(FieldState& f) {
  if (f.numeric || Len(f) == 0) return ErrorBeep();
  std::size_t firstNonBlank = f.text.find_first_not_of(' ');
  f.text.erase(0, firstNonBlank == std::string::npos ? f.text.size() : firstNonBlank);
  f.pos = 1;
}

void EndKey(FieldState& f) {
  if (f.key == 13) {
    f.ending = true;
    f.result = 13;
    if (CtrlHeld()) {
      f.result = -13;
      f.ctrlEnter = true;
    }
  } else if (f.termKeys.Contains(f.key)) {
    f.ending = true;
    f.result = f.key;
  } else {
    ErrorBeep();
    f.key = kKeyHandled;
  }
}

void TranslateExtendedKey(FieldState& f, uint8_t scan) {
  for (const ExtendedKeyRow& row : kExtendedKeys) {
    if (scan < row.first || scan > row.last) continue;
    switch (row.effect) {
      case Extended::kBecomes:
        f.key = row.key;
        return;
      case Extended::kHome:
        MoveHome(f);
        f.key = kKeyHandled;
        return;
      case Extended::kEnd:
        MoveToEnd(f);
        f.key = kKeyHandled;
        return;
      case Extended::kShiftTab:
        LeftJustify(f);
        f.key = kKeyHandled;
        return;
      case Extended::kEnds:
        f.key = scan;
        EndKey(f);
        return;
    }
  }
  f.key = 0;  // refused as a character
}

bool HandleControlCode(FieldState& f) {
  for (const ControlCodeRow& row : kControlCodes) {
    if (row.code != f.key) continue;
    row.act(f);
    return true;
  }
  return false;
}
