// Numbers as typed into numeric fields: whole numbers with an optional sign, and real numbers
// with an optional fraction and exponent. A text that is not a number names the position of
// the first character that does not fit.
#include <charconv>
#include <system_error>

#include "toolkit/internal/field_state.h"

namespace {

// Reads characters of `t` (positions from 1) one at a time.
struct Cursor {
  const std::string& t;
  std::size_t i = 0;
  bool AtEnd() const { return i >= t.size(); }
  char Peek() const { return AtEnd() ? '\0' : t[i]; }
  bool IsDigit() const { return Peek() >= '0' && Peek() <= '9'; }
  int Position() const { return static_cast<int>(i) + 1; }
  void SkipBlanks() {
    while (Peek() == ' ') ++i;
  }
  bool TakeSign() {
    if (Peek() != '+' && Peek() != '-') return false;
    ++i;
    return true;
  }
  // At least one digit; false when there is none here.
  bool TakeDigits() {
    if (!IsDigit()) return false;
    while (IsDigit()) ++i;
    return true;
  }
};

NumberScan Failed(const Cursor& c) { return NumberScan{false, c.Position(), 0, 0.0, false}; }

constexpr long long kWholeLimit = 1'000'000'000'000LL;  // far beyond every field's bounds

}  // namespace

NumberScan ScanWholeNumber(const std::string& t) {
  Cursor c{t};
  c.SkipBlanks();
  const bool negative = c.Peek() == '-';
  c.TakeSign();
  const std::size_t digitsStart = c.i;
  if (!c.TakeDigits()) return Failed(c);
  if (!c.AtEnd()) return Failed(c);
  long long value = 0;
  for (std::size_t k = digitsStart; k < c.i; ++k)
    if (value < kWholeLimit) value = value * 10 + (t[k] - '0');
  return NumberScan{true, 0, negative ? -value : value, 0.0, false};
}

NumberScan ScanRealNumber(const std::string& t) {
  Cursor c{t};
  c.SkipBlanks();
  const std::size_t numberStart = c.i;
  c.TakeSign();
  if (!c.TakeDigits()) return Failed(c);
  if (c.Peek() == '.') {
    ++c.i;
    if (!c.TakeDigits()) return Failed(c);
  }
  if (c.Peek() == 'E' || c.Peek() == 'e') {
    ++c.i;
    c.TakeSign();
    if (!c.TakeDigits()) return Failed(c);
  }
  if (!c.AtEnd()) return Failed(c);

  std::size_t from = numberStart;
  if (t[from] == '+') ++from;  // from_chars takes no plus sign
  double value = 0.0;
  auto [end, error] = std::from_chars(t.data() + from, t.data() + t.size(), value);
  (void)end;
  const bool outOfRange = error == std::errc::result_out_of_range;
  return NumberScan{true, 0, 0, value, outOfRange};
}
