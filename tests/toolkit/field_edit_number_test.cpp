// The field editor on numbers: refusals and where they leave the cursor, bounds, and the
// layout of an accepted number.
#include <gtest/gtest.h>

#include <string>

#include "platform/pc/machine.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/field_edit.h"

namespace {

using namespace loxtrim_test;

// The two attributes differ so that AttrAt can tell the cursor's cell from the rest of the field.
constexpr uint8_t kCol = 10, kRow = 5, kFieldAttr = 0x1F, kCursorAttr = 0x9F;
const std::string kClear = "\x18";  // Ctrl+X empties the field

struct IntCase {
  const char* behaviour;
  int16_t low, high;
  // Also the number of cells read back from the screen, so `shown` must be padded to exactly this
  // length.
  uint8_t maxLen;
  // A refused Enter keeps the edit open, so the keys after it continue the same edit and must end
  // in an entry that is accepted.
  std::string keys;
  int16_t value;      // stored at the end
  std::string shown;  // the field after the edit
  int beeps;
};

// Positions count from 1. In "1 2\r3\r" the first Enter is refused and the cursor lands on the
// blank at position 2; the 3 replaces it, and the second Enter stores 132.
TEST(FieldEditNumber, IntegerEntries) {
  const IntCase cases[] = {
      // After a refused number the cursor is on position 1: the next digit overwrites the first.
      {"25 above 24 is refused with the cursor on position 1", 1, 24, 2, kClear + "25\r1\r", 15, "15", 1},
      {"0 below 1 is refused with the cursor on position 1", 1, 24, 2, kClear + "0\r7\r", 7, " 7", 1},
      {"7 within 1..24 is stored and shown right-aligned", 1, 24, 5, kClear + "7\r", 7, "    7", 0},
      {"1234 is shown grouped by threes", -32767, 32767, 5, kClear + "1234\r", 1234, "1,234", 0},
      {"70000 is beyond the 16-bit range and refused", -32767, 32767, 5, kClear + "70000\r" + kClear + "5\r", 5,
       "    5", 1},
      {"1, a blank and 2 is refused with the cursor on position 2", -32767, 32767, 5, kClear + "1 2\r3\r", 132,
       "  132", 1},
      {"-32768 is below the lowest integer", -32767, 32767, 6, kClear + "-32768\r" + kClear + "-1\r", -1,
       "    -1", 1},
      {"a plus sign is taken", -32767, 32767, 5, kClear + "+12\r", 12, "  +12", 0},
      {"a number wider when grouped is shown as typed", -32767, 32767, 5, kClear + "-1234\r", -1234, "-1234", 0},
      {"-1234 groups after the sign", -32767, 32767, 6, kClear + "-1234\r", -1234, "-1,234", 0},
      {"-123 stays as typed", -32767, 32767, 5, kClear + "-123\r", -123, " -123", 0},
      {"blanks around the number are ignored", -32767, 32767, 5, kClear + " 42 \r", 42, "   42", 0},
      {"a letter is refused as it is typed", -32767, 32767, 5, kClear + "4x2\r", 42, "   42", 1},
      {"word moves are refused in numbers", -32767, 32767, 5, kClear + "42" + kCtrlLeft + "\r", 42, "   42", 1},
      {"Tab is refused in numbers", -32767, 32767, 5, kClear + "42\t\r", 42, "   42", 1},
  };
  for (const IntCase& c : cases) {
    Toolkit t;
    // The bounds are not arguments of FieldEdit, so each case has to set both before the call.
    IntMin = c.low;
    IntMax = c.high;
    // No case expects 99, so a value that was never stored cannot pass for a result.
    int16_t value = 99;
    TypeKeys(t.machine, c.keys);
    // 13 is the code of the Enter that ended the edit. The empty set names no further keys that
    // may end it.
    EXPECT_EQ(FieldEdit(value, 'I', kCol, kRow, c.maxLen, 0, kFieldAttr, kCursorAttr, {}), 13) << c.behaviour;
    EXPECT_EQ(value, c.value) << c.behaviour;
    EXPECT_EQ(t.machine.RowText(kRow, kCol, c.maxLen), c.shown) << c.behaviour;
    EXPECT_EQ(ErrorBeeps(t.machine), c.beeps) << c.behaviour;
    // A key left over would mean that the edit ended before the last Enter, for instance by
    // accepting a number it should refuse.
    EXPECT_EQ(t.machine.KeysLeft(), 0u) << c.behaviour;
  }
}

TEST(FieldEditNumber, AnEmptyNumberIsRefusedWithTheCursorOnPosition2) {
  Toolkit t;
  int16_t value = 5;
  TypeKeys(t.machine, kClear + "\r");
  // The refusal leaves the edit waiting for a key that the script does not have, so FieldEdit
  // never returns a result here. The checks below look at the screen as it stands in the middle of
  // the edit.
  RunUntilWaiting([&] { FieldEdit(value, 'I', kCol, kRow, 5, 0, kFieldAttr, kCursorAttr, {}); });
  // Position 2 is the second cell, hence kCol + 1; the first cell must be back in the plain field
  // attribute.
  EXPECT_EQ(t.machine.AttrAt(kCol + 1, kRow), kCursorAttr);
  EXPECT_EQ(t.machine.AttrAt(kCol, kRow), kFieldAttr);
  EXPECT_EQ(t.machine.RowText(kRow, kCol, 5), "_____");
  EXPECT_EQ(ErrorBeeps(t.machine), 1);
  EXPECT_EQ(value, 5);
}

struct ByteCase {
  const char* behaviour;
  std::string keys;
  uint8_t value;
  int beeps;
};

// No bounds are set here, so these cases rely on the full range of 0 to 255 being in force.
TEST(FieldEditNumber, ByteEntries) {
  const ByteCase cases[] = {
      {"255 is the highest byte", kClear + "255\r", 255, 0},
      {"256 is refused", kClear + "256\r" + kClear + "3\r", 3, 1},
      {"a minus sign alone is refused", kClear + "-\r" + kClear + "4\r", 4, 1},
      {"-1 is below the lowest byte", kClear + "-1\r" + kClear + "6\r", 6, 1},
  };
  for (const ByteCase& c : cases) {
    Toolkit t;
    uint8_t value = 9;
    TypeKeys(t.machine, c.keys);
    EXPECT_EQ(FieldEdit(value, 'B', kCol, kRow, 4, 0, kFieldAttr, kCursorAttr, {}), 13) << c.behaviour;
    EXPECT_EQ(value, c.value) << c.behaviour;
    EXPECT_EQ(ErrorBeeps(t.machine), c.beeps) << c.behaviour;
  }
}

// Both bounds are inclusive: 9 falls below 10 and 21 above 20, one beep each, while 20 itself is
// stored.
TEST(FieldEditNumber, ByteBoundsRestrictTheEntry) {
  Toolkit t;
  ByteMin = 10;
  ByteMax = 20;
  uint8_t value = 15;
  TypeKeys(t.machine, kClear + "9\r" + kClear + "21\r" + kClear + "20\r");
  EXPECT_EQ(FieldEdit(value, 'B', kCol, kRow, 3, 0, kFieldAttr, kCursorAttr, {}), 13);
  EXPECT_EQ(value, 20);
  EXPECT_EQ(ErrorBeeps(t.machine), 2);
  // Called without arguments, it puts the full byte range back in place of 10 to 20.
  SetFieldBounds();
  EXPECT_EQ(ByteMin, 0);
  EXPECT_EQ(ByteMax, 255);
}

struct RealCase {
  const char* behaviour;
  std::string keys;
  double value;
  std::string shown;
  int beeps;
};

// A refusal keeps the text typed so far. After "1E" and Enter the cursor is still behind the E, so
// the 3 completes "1E3", stored as 1000. The lower and upper limits met here are those in force
// without any being set by the test.
TEST(FieldEditNumber, RealEntries) {
  const RealCase cases[] = {
      {"1.5E3 is stored as 1500 and shown as typed, right-aligned", kClear + "1.5E3\r", 1500.0, "   1.5E3", 0},
      {"0 is below the lowest real", kClear + "0\r" + kClear + "2\r", 2.0, "       2", 1},
      {"-2 is below the lowest real", kClear + "-2\r" + kClear + "3\r", 3.0, "       3", 1},
      // The cursor stays after "5.", on position 3: the next digit completes the number.
      {"a number ending in a point is refused", kClear + "5.\r5\r", 5.5, "     5.5", 1},
      // The cursor goes to the point on position 1: the next digit replaces it.
      {"a number starting with a point is refused", kClear + ".5\r2\r", 25.0, "      25", 1},
      {"an exponent needs digits", kClear + "1E\r3\r", 1000.0, "     1E3", 1},
      {"digits before the point are grouped", kClear + "12345.25\r", 12345.25, "12,345.25", 0},
      {"a number beyond the highest real is refused", kClear + "1E38\r" + kClear + "1E37\r", 1e37, "    1E37", 1},
      {"a number far beyond the double range is refused", kClear + "1E999\r" + kClear + "1\r", 1.0, "       1", 1},
  };
  for (const RealCase& c : cases) {
    Toolkit t;
    double value = 7.0;
    TypeKeys(t.machine, c.keys);
    // At least 8 cells, and more where the expected text needs them: "12,345.25" takes 9, and the
    // comma is only drawn when the grouped number fits.
    const uint8_t width = static_cast<uint8_t>(c.shown.size() < 8 ? 8 : c.shown.size());
    EXPECT_EQ(FieldEdit(value, 'R', kCol, kRow, width, 0, kFieldAttr, kCursorAttr, {}), 13) << c.behaviour;
    EXPECT_DOUBLE_EQ(value, c.value) << c.behaviour;
    EXPECT_EQ(t.machine.RowText(kRow, kCol, width), c.shown) << c.behaviour;
    EXPECT_EQ(ErrorBeeps(t.machine), c.beeps) << c.behaviour;
  }
}

TEST(FieldEditNumber, ARealStartsAsFixedPointWithItsDecimals) {
  Toolkit t;
  double value = 3.5;
  // Enter alone accepts the starting text, so the row shows how 3.5 is laid out with the 2
  // decimals passed to FieldEdit: "3.50", right-aligned in 8 cells.
  TypeKeys(t.machine, "\r");
  EXPECT_EQ(FieldEdit(value, 'R', kCol, kRow, 8, 2, kFieldAttr, kCursorAttr, {}), 13);
  EXPECT_DOUBLE_EQ(value, 3.5);
  EXPECT_EQ(t.machine.RowText(kRow, kCol, 8), "    3.50");
}

// 12345 needs 5 cells and has 4; 1500 with 2 decimals is "1500.00", 7 cells where there are 6. No
// keys are scripted, so FieldEdit has to return before it reads one.
TEST(FieldEditNumber, ANumberTooWideForTheFieldReturnsMinusOneAndDrawsNothing) {
  Toolkit t;
  const std::vector<uint8_t> before = PageBytes();
  int16_t value = 12345;
  EXPECT_EQ(FieldEdit(value, 'I', kCol, kRow, 4, 0, kFieldAttr, kCursorAttr, {}), -1);
  double real = 1500.0;
  EXPECT_EQ(FieldEdit(real, 'R', kCol, kRow, 6, 2, kFieldAttr, kCursorAttr, {}), -1);
  EXPECT_EQ(PageBytes(), before);
  EXPECT_EQ(value, 12345);
}

TEST(FieldEditNumber, EscapeStoresOnlyANumberWithinItsBounds) {
  Toolkit t;
  IntMin = 1;
  IntMax = 24;
  int16_t value = 5;
  // Esc may end this edit because 27 is in the set passed below, yet the number is still checked.
  // 99 is above 24, so the first Esc only beeps; after 3 the second one stores it and returns 27.
  TypeKeys(t.machine, kClear + "99\x1b" + kClear + "3\x1b");
  EXPECT_EQ(FieldEdit(value, 'I', kCol, kRow, 2, 0, kFieldAttr, kCursorAttr, {27}), 27);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(ErrorBeeps(t.machine), 1);
}

TEST(FieldEditNumber, CtrlEnterLeavesTheNumberAsItWas) {
  Toolkit t;
  int16_t value = 5;
  TypeKeys(t.machine, kClear + "77");
  // Sent as a key event because a plain character 13 could not carry the Ctrl state that sets this
  // key apart from Enter.
  t.machine.TypeAheadKey(pc::KeyEvent{13, 0, pc::kCtrl});
  EXPECT_EQ(FieldEdit(value, 'I', kCol, kRow, 4, 0, kFieldAttr, kCursorAttr, {}), -13);
  EXPECT_EQ(value, 5);
  // The old number is drawn again from the left edge, unlike an accepted number, which is
  // right-aligned.
  EXPECT_EQ(t.machine.RowText(kRow, kCol, 4), "5   ");
}

TEST(FieldEditNumber, AnAbandoningKeyLeavesTheNumberUnchecked) {
  Toolkit t;
  // Here Esc is an abandoning key as well as an ending one. The x is refused as it is typed, which
  // leaves the field empty; Enter would refuse that, but this Esc ends the edit and keeps 5.
  AbandonKeys = CharSet{27};
  int16_t value = 5;
  TypeKeys(t.machine, kClear + "x\x1b");
  EXPECT_EQ(FieldEdit(value, 'I', kCol, kRow, 4, 0, kFieldAttr, kCursorAttr, {27}), 27);
  EXPECT_EQ(value, 5);
}

TEST(FieldEditNumber, ANumberFieldNeverEndsByFillingIt) {
  Toolkit t;
  int16_t value = 0;
  TypeKeys(t.machine, kClear + "123\r");
  // The third digit fills the 3 cells, yet the result is 13: the edit went on until the Enter.
  EXPECT_EQ(FieldEdit(value, 'I', kCol, kRow, 3, 0, kFieldAttr, kCursorAttr, {}), 13);
  EXPECT_EQ(value, 123);
}

}  // namespace
