// Typing a character into a field, in insert or overwrite mode.
#include "toolkit/field_edit.h"
#include "toolkit/field_state.h"

void TypeCharacter(FieldState& f, uint8_t ch) {
  const int len = static_cast<int>(f.text.size());
  const char c = static_cast<char>(ch);
  if (f.pos <= len) {
    if (InsertOn) {
      // A text longer than the field (given so by the caller) never grows.
      if (len >= f.maxLen) return ErrorBeep();
      f.text.insert(static_cast<std::size_t>(f.pos - 1), 1, c);
      ++f.pos;
    } else {
      f.text[static_cast<std::size_t>(f.pos - 1)] = c;
      if (f.pos < f.maxLen) ++f.pos;
    }
    return;
  }
  // The cursor is after the text.
  if (len == f.maxLen) return ErrorBeep();
  if (f.pos > f.maxLen) return;
  f.text.push_back(c);
  if (f.pos < f.maxLen) ++f.pos;
  if (!f.numeric && static_cast<int>(f.text.size()) >= f.maxLen) {
    // Filling a text field at its end leaves it.
    f.ending = true;
    f.result = 0;
  }
}
