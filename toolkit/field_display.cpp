// The field on the screen: its starting text, its drawing with the cursor cell, and the last
// layout of an accepted number (right-aligned, digits grouped by threes).
#include <charconv>
#include <string>

#include "toolkit/field_edit.h"
#include "toolkit/internal/field_state.h"
#include "toolkit/internal/window_drawing.h"
#include "toolkit/windows.h"

namespace {

std::string WholeNumberText(long value) { return std::to_string(value); }

// Fixed-point text with `decimals` digits after the point (none and no point for 0).
std::string RealText(double value, int decimals) {
  char buffer[400];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (error != std::errc{}) return std::string(sizeof buffer, '9');  // too wide for any field
  return std::string(buffer, end);
}

void PadInFront(std::string& s, int width) {
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Commas between the groups of three digits before the point.
void GroupThousands(std::string& s) {
  std::size_t point = s.find('.');
  int p = point == std::string::npos ? static_cast<int>(s.size()) + 1 : static_cast<int>(point) + 1;
  while (p > 1) {
    p -= 3;
    if (p > 1 && IsDigit(s[static_cast<std::size_t>(p - 2)])) s.insert(static_cast<std::size_t>(p - 1), 1, ',');
  }
}

}  // namespace

std::string TrimmedOrBlank(const std::string& s) {
  std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return " ";
  std::size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

bool LoadField(FieldState& f) {
  const FieldTarget& t = f.target;
  if (t.byteValue != nullptr) f.text = WholeNumberText(*t.byteValue);
  if (t.intValue != nullptr) f.text = WholeNumberText(*t.intValue);
  if (t.realValue != nullptr) f.text = RealText(*t.realValue, f.decimals);
  if (t.textValue != nullptr) f.text = std::string(View(*t.textValue));
  if (f.numeric && static_cast<int>(f.text.size()) > f.maxLen) return false;
  f.savedText = f.text;
  ShowField(f);
  return true;
}

namespace {

// The cells the field takes on the screen: its width, or a longer starting text and the cell
// after it, where the cursor stands at the end of that text.
int ShownWidth(const FieldState& f) {
  const int start = static_cast<int>(f.savedText.size());
  return start > f.maxLen ? start + 1 : f.maxLen;
}

}  // namespace

void ShowField(FieldState& f) {
  std::string s = f.text;
  if (static_cast<int>(s.size()) < f.maxLen)
    s.append(static_cast<std::size_t>(f.maxLen) - s.size(), f.ending ? ' ' : '_');
  // Cells of a longer starting text that the text no longer covers are blanked.
  if (static_cast<int>(s.size()) < ShownWidth(f)) s.append(static_cast<std::size_t>(ShownWidth(f)) - s.size(), ' ');
  ScreenRite(s, static_cast<int16_t>(f.col), static_cast<int16_t>(f.row), f.fieldAttr);
  for (std::size_t i = kStr80Capacity; i < s.size(); ++i)
    CellOut(CellOffset(f.col + static_cast<long>(i), f.row), static_cast<uint8_t>(s[i]), f.fieldAttr);
  if (f.done) return;
  const char under = f.pos >= 1 && f.pos <= static_cast<int>(s.size()) ? s[static_cast<std::size_t>(f.pos - 1)] : ' ';
  CellOut(CellOffset(f.col + f.pos - 1, f.row), static_cast<uint8_t>(under), f.cursorAttr);
}

void FormatNumber(FieldState& f) {
  std::string s = TrimmedOrBlank(f.text);
  if (s.find('E') != std::string::npos) {
    PadInFront(s, f.maxLen);
    f.text = s;
  } else {
    GroupThousands(s);
    if (static_cast<int>(s.size()) <= f.maxLen) {
      PadInFront(s, f.maxLen);
      f.text = s;
    } else {
      PadInFront(f.text, f.maxLen);
    }
  }
  ShowField(f);
}
