// The field editor's keys: extended keys turned into control codes, the control codes and
// what each does, and the keys that may end an edit.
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

void TabKey(FieldState& f) {
  if (CtrlHeld()) return EndKey(f);
  RightJustify(f);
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
