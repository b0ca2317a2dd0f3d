// The field editor's keys: extended keys turned into control codes, the control codes and
// what each does, and the keys that may end an edit.
#include "platform/pc/bios.h"
#include "platform/pc/keys.h"
#include "platform/pc/machine.h"
#include "toolkit/field_edit.h"
#include "toolkit/internal/field_state.h"

namespace {

namespace key = pc::key;
namespace scan = pc::scan;

enum class Extended { kBecomes, kHome, kEnd, kShiftTab, kEnds };

// Scan codes first..last and their effect; kBecomes turns them into `key`.
struct ExtendedKeyRow {
  uint8_t first;
  uint8_t last;
  Extended effect;
  uint8_t key;
};

constexpr ExtendedKeyRow kExtendedKeys[] = {
    {scan::kRight, scan::kRight, Extended::kBecomes, key::kCtrlD},          // cursor right
    {scan::kLeft, scan::kLeft, Extended::kBecomes, key::kCtrlS},            // cursor left
    {scan::kCtrlRight, scan::kCtrlRight, Extended::kBecomes, key::kCtrlF},  // word right
    {scan::kCtrlLeft, scan::kCtrlLeft, Extended::kBecomes, key::kCtrlA},    // word left
    {scan::kIns, scan::kIns, Extended::kBecomes, key::kCtrlV},
    {scan::kAltTab, scan::kAltTab, Extended::kBecomes, key::kCtrlV},
    {scan::kDel, scan::kDel, Extended::kBecomes, key::kCtrlG},
    {scan::kAltKeypadEnter, scan::kAltKeypadEnter, Extended::kBecomes, key::kCtrlG},
    {scan::kHome, scan::kHome, Extended::kHome, 0},
    {scan::kEnd, scan::kEnd, Extended::kEnd, 0},
    {scan::kShiftTab, scan::kShiftTab, Extended::kShiftTab, 0},
    {scan::kF1, scan::kF10, Extended::kEnds, 0},
    {scan::kShiftF1, scan::kAltF10, Extended::kEnds, 0},  // Shift, Ctrl and Alt with F1..F10
    {scan::kUp, scan::kUp, Extended::kEnds, 0},
    {scan::kDown, scan::kDown, Extended::kEnds, 0},
    {scan::kPgUp, scan::kPgUp, Extended::kEnds, 0},
    {scan::kPgDn, scan::kPgDn, Extended::kEnds, 0},
    {scan::kCtrlPgUp, scan::kCtrlPgUp, Extended::kEnds, 0},
    {scan::kCtrlEnd, scan::kCtrlHome, Extended::kEnds, 0},  // Ctrl+End, Ctrl+PgDn, Ctrl+Home
    {scan::kCtrl2, scan::kCtrl2, Extended::kEnds, 0},
    {scan::kCtrlPrtSc, scan::kCtrlPrtSc, Extended::kEnds, 0},
    {scan::kAlt1, scan::kAltEquals, Extended::kEnds, 0},  // Alt+1..Alt+0, Alt+-, Alt+=
    {scan::kAltQ, scan::kAltP, Extended::kEnds, 0},       // the top row of letters
    {scan::kAltA, scan::kAltL, Extended::kEnds, 0},       // the middle row
    {scan::kAltZ, scan::kAltM, Extended::kEnds, 0},       // the bottom row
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
    {key::kCtrlD, CursorRight},        // also Right
    {key::kCtrlS, CursorLeft},         // also Left
    {key::kCtrlA, WordLeft},           // also Ctrl+Left
    {key::kCtrlF, WordRight},          // also Ctrl+Right
    {key::kTab, TabKey},
    {key::kCtrlG, DeleteAtCursor},     // also Del
    {key::kBackspace, DeleteLeft},
    {key::kCtrlBackspace, DeleteLeft},
    {key::kCtrlB, ToggleClick},
    {key::kCtrlU, CapitalLetters},
    {key::kCtrlL, SmallLetters},
    {key::kCtrlV, ToggleInsert},       // also Ins
    {key::kCtrlE, DeleteToEnd},
    {key::kCtrlX, DeleteAll},
    {key::kCtrlC, EndKey},  {key::kCtrlK, EndKey}, {key::kCtrlN, EndKey}, {key::kCtrlO, EndKey},
    {key::kCtrlP, EndKey},  {key::kCtrlQ, EndKey}, {key::kCtrlR, EndKey}, {key::kCtrlT, EndKey},
    {key::kCtrlW, EndKey},  {key::kCtrlY, EndKey}, {key::kCtrlZ, EndKey},
};

}  // namespace

void EndKey(FieldState& f) {
  if (f.key == key::kEnter) {
    f.ending = true;
    f.result = key::kEnter;
    if (CtrlHeld()) {
      f.result = kEnterWithCtrl;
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
