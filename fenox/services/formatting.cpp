/*
 * Builds each number, date or time as a complete string and hands it to PutString in one piece.
 * Numbers get their digits, then their sign, then the fill, and dates and times are joined from
 * such pieces. A width is a minimum, so text that is too long is never cut.
 */
#include "fenox/services/formatting.h"

#include <algorithm>
#include <limits>

#include <string>

#include "fenox/services/console_services.h"

namespace {

constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kUnknownMonth = "???";

std::string FilledInFront(std::string digits, int width, char fill) {
  // The size is cast to int so that a negative width compares as small and adds no fill.
  if (width > static_cast<int>(digits.size())) digits.insert(0, width - digits.size(), fill);
  return digits;
}

std::string DigitsOf(uint32_t value, uint32_t base) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  // The loop tests at its end so that 0 still yields one digit.
  do {
    digits.insert(digits.begin(), kDigits[value % base]);
    value /= base;
  } while (value != 0);
  return digits;
}

std::string DecimalText(int64_t value, int width, char fill) {
  // The 64-bit parameter lets −2147483648 be negated without overflow.
  std::string text = DigitsOf(static_cast<uint32_t>(value < 0 ? -value : value), 10);
  // The sign goes in before the fill: −5 at width 4 with '0' gives "00-5".
  if (value < 0) text.insert(text.begin(), '-');
  return FilledInFront(text, width, fill);
}

const char* MonthName(int month) { return month >= 1 && month <= 12 ? kMonthNames[month - 1] : kUnknownMonth; }

}  // namespace

void PrintNumber(int32_t value, int width, char fill) { PutString(DecimalText(value, width, fill)); }

void PrintHex(uint32_t value, int width, char fill) { PutString(FilledInFront(DigitsOf(value, 16), width, fill)); }

void PrintDate(uint16_t date) {
  // Day, month and years since 1980 take 5, 4 and 7 bits from the bottom up. The word 2661 is 5 *
  // 512 + 3 * 32 + 5, shown as 05-Mar-1985.
  int day = date & 0x1F;
  int month = (date >> 5) & 0x0F;
  int year = 1980 + (date >> 9);
  PutString(DecimalText(day, 2, '0') + "-" + MonthName(month) + "-" + DecimalText(year, 4, '0'));
}

void PrintTime(uint16_t time) {
  // The low five bits hold the seconds and are dropped. The word 28896 is 14 * 2048 + 7 * 32,
  // shown as 14:07.
  int hour = time >> 11;
  int minute = (time >> 5) & 0x3F;
  PutString(DecimalText(hour, 2, '0') + ":" + DecimalText(minute, 2, '0'));
}

void PrintPadded(std::string_view text, int width, char fill) {
  std::string padded(text);
  if (width > static_cast<int>(padded.size())) padded.append(width - padded.size(), fill);
  PutString(padded);
}

int32_t ShownTotal(int64_t sum) {
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}
