// The field editor's editing keys: cursor moves, word moves, justifying, deleting and the
// letter-case changes. Each refusal sounds the error beep and changes nothing.
#include "platform/pc/ascii.h"
#include "toolkit/field_edit.h"
#include "toolkit/internal/field_state.h"

namespace {

int Len(const FieldState& f) { return static_cast<int>(f.text.size()); }
// The character at position i (from 1); a blank past the text.
char At(const FieldState& f, int i) { return i >= 1 && i <= Len(f) ? f.text[i - 1] : ' '; }

void ChangeLetters(FieldState& f, char (*change)(char)) {
  if (f.kind != 'S' && f.kind != 'A') return ErrorBeep();
  for (char& c : f.text) c = change(c);
}

}  // namespace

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

void CapitalLetters(FieldState& f) { ChangeLetters(f, pc::AsciiUpper); }
void SmallLetters(FieldState& f) { ChangeLetters(f, pc::AsciiLower); }

void DeleteToEnd(FieldState& f) {
  if (f.pos - 1 < Len(f)) f.text.resize(static_cast<std::size_t>(f.pos > 1 ? f.pos - 1 : 0));
}

void DeleteAll(FieldState& f) {
  f.text.clear();
  f.pos = 1;
}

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

