// Screen objects of the run-time list, drawn when their window opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc/heap.h"
#include "platform/testing/hooks.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/windows.h"

namespace {

using loxtrim_test::AppendObject;
using loxtrim_test::BeyondThePage;
using loxtrim_test::PageBytes;
using loxtrim_test::Toolkit;

// Checks which elements of the run-time list appear when a window opens, and in which cells. Each
// test defines its windows, appends elements and reads the page after WinOpen. The elements of all
// windows share one linked list in the order of the AppendObject calls, so that order decides what
// belongs to a window's first run and what overwrites what. Positions count from the window's
// corner, except for 'V' elements, which use screen cells.
TEST(ScreenObjects, OnlyTheFirstRunOfAWindowsElementsIsDrawn) {
  Toolkit t;
  WinDefine(1, 1, 1, 40, 10, 0, 1, 0x07);
  WinDefine(3, 41, 1, 80, 10, 0, 1, 0x07);
  AppendObject(1, 'T', 1, 1, 0x1F, "first");
  AppendObject(1, 'T', 1, 2, 0x1F, "second");
  AppendObject(3, 'T', 1, 1, 0x2F, "three");
  AppendObject(1, 'T', 1, 3, 0x1F, "later");
  WinOpen(1);
  EXPECT_EQ(t.machine.RowText(2, 2, 6), "first ");
  EXPECT_EQ(t.machine.RowText(3, 2, 6), "second");
  EXPECT_EQ(t.machine.RowText(4, 2, 6), "      ");
  WinClose();
  WinOpen(3);
  EXPECT_EQ(t.machine.RowText(2, 42, 5), "three");
}

TEST(ScreenObjects, AWindowWithoutItsFlagOpensBlankEvenWithElements) {
  Toolkit t;
  WinDefine(2, 5, 5, 30, 10, 0, 1, 0x07);
  AppendObject(2, 'T', 1, 1, 0x1F, "hidden");
  // Has to follow AppendObject, which sets the flag itself.
  LX_RiteFlag[2] = false;
  WinOpen(2);
  EXPECT_EQ(t.machine.RowText(6, 6, 6), "      ");
}

TEST(ScreenObjects, AWindowWhoseOnlyElementIsTheLastOfTheListShowsIt) {
  Toolkit t;
  WinDefine(1, 1, 1, 20, 5, 0, 1, 0x07);
  WinDefine(8, 30, 10, 60, 15, 0, 1, 0x07);
  AppendObject(1, 'T', 1, 1, 0x1F, "one");
  AppendObject(8, 'T', 2, 3, 0x4F, "eight");
  WinOpen(8);
  // Column 2, row 3 from the corner (30, 10) is screen cell (32, 13).
  EXPECT_EQ(t.machine.RowText(13, 32, 5), "eight");
  EXPECT_EQ(t.machine.AttrAt(32, 13), 0x4F);
}

TEST(ScreenObjects, AVerticalTextUsesScreenCellsWhereverTheWindowIs) {
  Toolkit t;
  WinDefine(1, 2, 2, 30, 12, 0, 1, 0x07);
  // Counted from the corner (2, 2) the text would start at (7, 5); it is expected at (5, 3).
  AppendObject(1, 'V', 5, 3, 0x3E, "abc");
  WinOpen(1);
  EXPECT_EQ(t.machine.CharAt(5, 3), 'a');
  EXPECT_EQ(t.machine.CharAt(5, 4), 'b');
  EXPECT_EQ(t.machine.CharAt(5, 5), 'c');
  EXPECT_EQ(t.machine.AttrAt(5, 5), 0x3E);
  EXPECT_EQ(t.machine.CharAt(5, 6), ' ');
}

TEST(ScreenObjects, TextsAndFieldsStandRelativeToTheWindowCorner) {
  Toolkit t;
  WinDefine(1, 21, 7, 60, 20, 0, 1, 0x07);
  AppendObject(1, 'T', 1, 1, 0x1F, "Name");
  AppendObject(1, 'H', 1, 2, 0x1E, "----");
  // A field shows blanks in its attribute instead of its text. It starts at column 21 + 6 = 27 and
  // its length of 14 ends it at column 40, so column 41 must not have 0x70.
  AppendObject(1, 'F', 6, 1, 0x70, "ignored", 14);
  // An element of an unknown type draws nothing, and the others still appear.
  AppendObject(1, 'Q', 1, 3, 0x70, "unknown");
  WinOpen(1);
  EXPECT_EQ(t.machine.RowText(8, 22, 4), "Name");
  EXPECT_EQ(t.machine.RowText(9, 22, 4), "----");
  EXPECT_EQ(t.machine.RowText(8, 27, 15), std::string(14, ' ') + " ");
  for (int col = 27; col < 27 + 14; ++col) EXPECT_EQ(t.machine.AttrAt(col, 8), 0x70) << col;
  EXPECT_NE(t.machine.AttrAt(41, 8), 0x70);
  EXPECT_EQ(t.machine.RowText(10, 22, 7), "       ");
}

TEST(ScreenObjects, ALaterElementOverwritesAnEarlierOne) {
  Toolkit t;
  WinDefine(1, 1, 1, 30, 5, 0, 1, 0x07);
  AppendObject(1, 'T', 1, 1, 0x1F, "aaaa");
  AppendObject(1, 'T', 3, 1, 0x2F, "bb");
  WinOpen(1);
  EXPECT_EQ(t.machine.RowText(2, 2, 4), "aabb");
}

TEST(ScreenObjects, AVerticalTextStopsAtTheBottomOfThePage) {
  Toolkit t;
  WinDefine(1, 1, 1, 30, 5, 0, 1, 0x07);
  const std::vector<uint8_t> beyond = BeyondThePage();
  // Starting on row 24, the third letter would fall on row 26, past the page.
  AppendObject(1, 'V', 80, 24, 0x1F, "xyz");
  WinOpen(1);
  EXPECT_EQ(t.machine.CharAt(80, 24), 'x');
  EXPECT_EQ(t.machine.CharAt(80, 25), 'y');
  EXPECT_EQ(BeyondThePage(), beyond);
}

TEST(ScreenObjects, ObjectsAreDrawnAgainEachTimeTheWindowOpens) {
  Toolkit t;
  WinDefine(1, 1, 1, 30, 5, 0, 1, 0x07);
  AppendObject(1, 'T', 1, 1, 0x1F, "again");
  WinOpen(1);
  const std::vector<uint8_t> first = PageBytes();
  WinClose();
  WinOpen(1);
  EXPECT_EQ(PageBytes(), first);
  // The window is still open here, so its saved cells and the list element must both be freed.
  ToolkitDone();
  EXPECT_EQ(pc::HeapInUse(), 0u);
}

}  // namespace
