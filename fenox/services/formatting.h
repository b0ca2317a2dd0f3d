// The fixed number, date and time formats of every FENOX listing.
#pragma once

#include <cstdint>
#include <string_view>

// Decimal, with '-' for a negative value; `fill` in front up to `width` (before the '-' too).
void PrintNumber(int32_t value, int width, char fill);
// A sum of sizes as a listing shows it: at most 2147483647, the largest size DOS expresses, so
// that a sum past it never shows as a negative number.
int32_t ShownTotal(int64_t sum);
// Upper-case hexadecimal, filled in front up to `width`.
void PrintHex(uint32_t value, int width, char fill);
// A DOS date word as 05-Mar-1985; a month field of 0 or above 12 shows as ???.
void PrintDate(uint16_t date);
// A DOS time word as 14:07; seconds are not shown.
void PrintTime(uint16_t time);
// The string, then `fill` up to `width`; a longer string is printed whole.
void PrintPadded(std::string_view text, int width, char fill);
