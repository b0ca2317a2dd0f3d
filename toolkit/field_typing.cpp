// Typing a character into a field, in insert or overwrite mode, and pasting a text.
#include <algorithm>
#include <string>

#include "platform/pc/ascii.h"
#include "toolkit/field_edit.h"
#include "toolkit/internal/field_state.h"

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
    f.result = kFilledByTyping;
  }
}

void PasteText(FieldState& f, std::string_view pasted) {
  const std::size_t head = static_cast<std::size_t>(f.pos - 1);
  std::string tail = InsertOn && head < f.text.size() ? f.text.substr(head) : std::string();
  if (head < f.text.size()) f.text.resize(head);
  const std::size_t room = static_cast<std::size_t>(f.maxLen);
  for (char c : pasted) {
    if (f.text.size() + tail.size() >= room) break;
    if (f.kind == 'U') c = pc::AsciiUpper(c);
    if (f.kind == 'L') c = pc::AsciiLower(c);
    const auto code = static_cast<uint8_t>(c);
    if (code != kKeyHandled && f.allowed.Contains(code)) f.text.push_back(c);
  }
  // After the pasted text; on the last cell of a full field, as typing leaves it.
  const int after = static_cast<int>(f.text.size()) + 1;
  f.pos = after <= f.maxLen ? after : std::max(f.pos, f.maxLen);
  f.text += tail;
}
