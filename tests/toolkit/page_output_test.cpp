// Direct output to the page: texts, their wrapping, and the end of the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/video.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/windows.h"

namespace {

using loxtrim_test::BeyondThePage;
using loxtrim_test::Toolkit;

// Writes to the 80 by 25 page with ScreenRite, WinRite and CharOut and reads back characters and
// attributes. The first two take a column and a row, CharOut a byte offset at two bytes a cell.
// Text runs on from column 80 into the next row: of ten characters from column 75, six fit and
// "6789" follows below.
TEST(PageOutput, ATextPastColumn80GoesOnAtTheNextRow) {
  Toolkit t;
  ScreenRite("0123456789", 75, 3, 0x1F);
  EXPECT_EQ(t.machine.RowText(3, 75), "012345");
  EXPECT_EQ(t.machine.RowText(4, 1, 5), "6789 ");
  EXPECT_EQ(t.machine.AttrAt(4, 4), 0x1F);
  EXPECT_EQ(t.machine.AttrAt(5, 4), 0x07);
}

TEST(PageOutput, ScreenRiteLeavesTheConsoleCursorAndWritesNothingForAnEmptyText) {
  Toolkit t;
  pc::MoveCursor(7, 9);
  ScreenRite("abc", 1, 1, 0x70);
  ScreenRite("", 1, 2, 0x70);
  EXPECT_EQ(pc::CursorColumn(), 7);
  EXPECT_EQ(pc::CursorRow(), 9);
  EXPECT_EQ(t.machine.AttrAt(1, 2), 0x07);
}

// Without the cut the three b's would run on into row 2.
TEST(PageOutput, ALongerTextIsCutTo80Characters) {
  Toolkit t;
  ScreenRite(std::string(80, 'a') + "bbb", 1, 1, 0x07);
  EXPECT_EQ(t.machine.RowText(1), std::string(80, 'a'));
  EXPECT_EQ(t.machine.RowText(2, 1, 3), "   ");
}

// Offset 4000 is 25 rows of 160 bytes, the first byte past the page. From column 79 of row 25 two
// characters fit and the z is dropped.
TEST(PageOutput, NothingIsWrittenBelowRow25OrBeforeTheFirstCell) {
  Toolkit t;
  const std::vector<uint8_t> beyond = BeyondThePage();
  ScreenRite("xyz", 79, 25, 0x4F);
  ScreenRite("abc", 1, 26, 0x4F);
  ScreenRite("abc", -3, 1, 0x4F);
  CharOut(4000, 'q', 0x4F);
  CharOut(0xFFFF, 'q', 0x4F);
  EXPECT_EQ(t.machine.RowText(25, 79), "xy");
  EXPECT_EQ(BeyondThePage(), beyond);
  EXPECT_EQ(t.machine.CharAt(1, 1), ' ');
}

// With no window opened yet, 1,1 is the corner of the screen.
TEST(PageOutput, WinRiteIsRelativeToTheCurrentWindow) {
  Toolkit t;
  WinRite("at", 1, 1, 0x07);
  EXPECT_EQ(t.machine.RowText(1, 1, 2), "at");
  WinDefine(1, 21, 7, 60, 20, 1, 1, 0x1F);
  WinOpen(1);
  WinRite("in", 1, 1, 0x1E);
  EXPECT_EQ(t.machine.RowText(8, 22, 2), "in");
  EXPECT_EQ(t.machine.AttrAt(22, 8), 0x1E);
}

TEST(PageOutput, CharOutStoresTheCharacterAndItsAttribute) {
  Toolkit t;
  // Row 12, column 40 gives 11 * 160 + 39 * 2 = 1838.
  CharOut((12 - 1) * 160 + (40 - 1) * 2, 0xDB, 0x8C);
  EXPECT_EQ(t.machine.CharAt(40, 12), 0xDB);
  EXPECT_EQ(t.machine.AttrAt(40, 12), 0x8C);
}

}  // namespace
