// The number, date and time formats of every listing.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "fenox/services/formatting.h"
#include "tests/fenox/fenox_machine.h"

namespace {

using fenox_test::DosDate;
using fenox_test::DosTime;

// The call is kept as a function, not as its output, because the tables are built before a test
// has a machine to print on.
struct FormatCase {
  const char* what;
  std::function<void()> print;
  const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.what; }

class FormattingTest : public ::testing::TestWithParam<FormatCase> {};

// The machine must exist before print runs, since it is what catches the output.
TEST_P(FormattingTest, PrintsTheFixedForm) {
  fenox_test::FenoxMachine fenox;
  GetParam().print();
  EXPECT_EQ(fenox.machine.stdoutBytes, GetParam().expected) << GetParam().what;
}

// The width is a minimum: 123456 in width 3 is not cut. The minus counts as part of the number, so
// -1 in width 4 gets two blanks in front of it. The smallest value has no positive counterpart in
// 32 bits, so it cannot simply be negated and printed.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FormattingTest,
    ::testing::Values(
        FormatCase{"zero without width", [] { PrintNumber(0, 0, ' '); }, "0"},
        FormatCase{"blank fill up to the width", [] { PrintNumber(42, 5, ' '); }, "   42"},
        FormatCase{"zero fill", [] { PrintNumber(7, 3, '0'); }, "007"},
        FormatCase{"a negative value, fill in front of the minus", [] { PrintNumber(-1, 4, ' '); }, "  -1"},
        FormatCase{"a value wider than the width is whole", [] { PrintNumber(123456, 3, ' '); }, "123456"},
        FormatCase{"the smallest 32-bit value", [] { PrintNumber(INT32_MIN, 0, ' '); }, "-2147483648"},
        FormatCase{"the largest 32-bit value", [] { PrintNumber(INT32_MAX, 0, ' '); }, "2147483647"}));

// The value is taken as unsigned, so all 32 bits set give eight digits and no minus. The width is
// again a minimum, here 2 against 8 digits.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, FormattingTest,
    ::testing::Values(FormatCase{"zero", [] { PrintHex(0, 0, '0'); }, "0"},
                      FormatCase{"one digit filled to two", [] { PrintHex(0x0A, 2, '0'); }, "0A"},
                      FormatCase{"an address of five digits", [] { PrintHex(0x100, 5, '0'); }, "00100"},
                      FormatCase{"upper-case digits", [] { PrintHex(0xBEEF, 0, '0'); }, "BEEF"},
                      FormatCase{"all 32 bits", [] { PrintHex(0xFFFFFFFF, 2, '0'); }, "FFFFFFFF"}));

INSTANTIATE_TEST_SUITE_P(
    Dates, FormattingTest,
    ::testing::Values(
        FormatCase{"a day and month of one digit", [] { PrintDate(DosDate(1985, 3, 5)); }, "05-Mar-1985"},
        FormatCase{"the first DOS date", [] { PrintDate(DosDate(1980, 1, 1)); }, "01-Jan-1980"},
        FormatCase{"December", [] { PrintDate(DosDate(2024, 12, 31)); }, "31-Dec-2024"},
        FormatCase{"the last DOS year", [] { PrintDate(DosDate(2107, 6, 15)); }, "15-Jun-2107"},
        FormatCase{"a month field of 0", [] { PrintDate(static_cast<uint16_t>(5 << 9 | 0 << 5 | 9)); }, "09-??" "?-1985"},
        FormatCase{"a month field of 13",
                   [] { PrintDate(static_cast<uint16_t>(5 << 9 | 13 << 5 | 9)); }, "09-??" "?-1985"},
        FormatCase{"a month field of 15",
                   [] { PrintDate(static_cast<uint16_t>(5 << 9 | 15 << 5 | 9)); }, "09-??" "?-1985"}));

// Seconds are cut off, not rounded: 14:07:58 stays 14:07, and 23:59:58 does not turn into
// midnight.
INSTANTIATE_TEST_SUITE_P(
    Times, FormattingTest,
    ::testing::Values(FormatCase{"midnight", [] { PrintTime(DosTime(0, 0)); }, "00:00"},
                      FormatCase{"seconds are not shown", [] { PrintTime(DosTime(14, 7, 58)); }, "14:07"},
                      FormatCase{"the last minute", [] { PrintTime(DosTime(23, 59, 58)); }, "23:59"}));

// The fill goes behind the text, where PrintNumber puts it in front. A string longer than the
// width pushes the next column along instead of losing its end.
INSTANTIATE_TEST_SUITE_P(
    Padding, FormattingTest,
    ::testing::Values(FormatCase{"blanks up to the width", [] { PrintPadded("C:\\A", 8, ' '); }, "C:\\A    "},
                      FormatCase{"another fill", [] { PrintPadded("AB", 4, '.'); }, "AB.."},
                      FormatCase{"exactly the width", [] { PrintPadded("ABCD", 4, ' '); }, "ABCD"},
                      FormatCase{"a longer string is whole", [] { PrintPadded("ABCDEFGH", 4, ' '); }, "ABCDEFGH"},
                      FormatCase{"an empty string", [] { PrintPadded("", 3, ' '); }, "   "}));

}  // namespace
