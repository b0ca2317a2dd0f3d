// Framed windows: what they draw, and that closing them gives the screen back.
#include <gtest/gtest.h>

#include "platform/pc/console.h"
#include "platform/pc/heap.h"
#include "platform/pc/video.h"
#include "platform/testing/hooks.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/windows.h"

namespace {

using loxtrim_test::PageBytes;
using loxtrim_test::PaintPattern;
using loxtrim_test::Toolkit;

// Opens and closes framed windows and compares the page, the cursor, the console window and the
// heap with their state before. Most tests paint a pattern first, so that a cell that is not
// restored shows up. Open windows form a stack: WinOpen saves what it covers, and WinClose gives
// back the top level along with the earlier window and cursor. The Display tests at the end check
// how ToolkitInit picks the adapter and its page.
TEST(Windows, OverlappingWindowsClosedInOrderLeaveThePageAndCursorAsBefore) {
  Toolkit t;
  PaintPattern();
  pc::MoveCursor(33, 17);
  const std::vector<uint8_t> before = PageBytes();
  WinDefine(1, 5, 3, 40, 12, 1, 2, 0x1F);
  WinDefine(2, 30, 8, 70, 20, 4, 1, 0x4E);
  WinOpen(1);
  pc::MoveCursor(3, 4);
  WinOpen(2);
  WinClose();
  EXPECT_EQ(CurWin, WinTable[1]);
  EXPECT_EQ(pc::CursorColumn(), 3);
  EXPECT_EQ(pc::CursorRow(), 4);
  WinClose();
  EXPECT_EQ(PageBytes(), before);
  pc::ScreenState screen = pc::CurrentScreen();
  EXPECT_EQ(screen.cursorColumn, 33);
  EXPECT_EQ(screen.cursorRow, 17);
  EXPECT_EQ(CurWin, kWholeScreen);
  EXPECT_EQ(WinStack, nullptr);
  EXPECT_EQ(pc::HeapInUse(), 0u);
}

TEST(Windows, AfterClosingTheOnlyWindowTheConsoleWindowIsTheWholeScreen) {
  Toolkit t;
  WinDefine(3, 10, 5, 30, 15, 2, 1, 0x07);
  WinOpen(3);
  pc::OutputWindow inside = pc::CurrentOutputWindow();
  // Console output is confined to the interior, one cell inside the frame on each side.
  EXPECT_EQ((std::vector<int>{inside.x1, inside.y1, inside.x2, inside.y2}),
            (std::vector<int>{11, 6, 29, 14}));
  WinClose();
  pc::OutputWindow whole = pc::CurrentOutputWindow();
  EXPECT_EQ((std::vector<int>{whole.x1, whole.y1, whole.x2, whole.y2}),
            (std::vector<int>{1, 1, 80, 25}));
}

TEST(Windows, OpeningDrawsTheFrameAndClearsTheInteriorInTheBackground) {
  Toolkit t;
  PaintPattern();
  WinDefine(4, 21, 7, 26, 10, 1, 1, 0x1E);
  WinOpen(4);
  // Six columns make two corners and four line cells, here in the characters of style 1.
  EXPECT_EQ(t.machine.RowText(7, 21, 6), "\xDA\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(t.machine.RowText(8, 21, 6), "\xB3    \xB3");
  EXPECT_EQ(t.machine.RowText(9, 21, 6), "\xB3    \xB3");
  EXPECT_EQ(t.machine.RowText(10, 21, 6), "\xC0\xC4\xC4\xC4\xC4\xD9");
  for (int col = 21; col <= 26; ++col) EXPECT_EQ(t.machine.AttrAt(col, 7), 0x1E) << col;
  // The mask keeps the background bits only, so the test leaves the interior's text colour open.
  EXPECT_EQ(t.machine.AttrAt(22, 8) & 0x70, 0x10);
  // PaintPattern numbers the cells from 0, so column 20 of row 8 is cell 7 * 80 + 19 = 579, and
  // 579 % 26 = 7 gives 'H'.
  EXPECT_EQ(t.machine.CharAt(20, 8), 'A' + (7 * 80 + 19) % 26);  // outside stays
  pc::ScreenState screen = pc::CurrentScreen();
  // The cursor moves to the first interior cell.
  EXPECT_EQ(screen.cursorColumn, 22);
  EXPECT_EQ(screen.cursorRow, 8);
  EXPECT_EQ(CurWin, WinTable[4]);
}

// The corners and lines of every frame style, read from the page.
TEST(Windows, EachFrameStyleDrawsItsCharacters) {
  struct Case {
    uint8_t style;
    uint8_t tl, top, tr, left, right, bl, bottom, br;
  };
  const Case cases[] = {
      {1, 218, 196, 191, 179, 179, 192, 196, 217}, {2, 201, 205, 187, 186, 186, 200, 205, 188},
      {3, 213, 205, 184, 179, 179, 212, 205, 190}, {4, 214, 196, 183, 186, 186, 211, 196, 189},
      {5, 194, 196, 194, 179, 179, 192, 196, 217}, {6, 203, 205, 203, 186, 186, 200, 205, 188},
      {7, 209, 205, 209, 179, 179, 212, 205, 190}, {8, 210, 196, 210, 186, 186, 211, 196, 189},
  };
  for (const Case& c : cases) {
    Toolkit t;
    // A 4 by 4 window is enough to show four corners and lines of two cells on each side.
    WinDefine(1, 2, 2, 5, 5, 0, c.style, 0x07);
    WinOpen(1);
    const uint8_t got[8] = {t.machine.CharAt(2, 2), t.machine.CharAt(3, 2), t.machine.CharAt(5, 2),
                            t.machine.CharAt(2, 3), t.machine.CharAt(5, 4), t.machine.CharAt(2, 5),
                            t.machine.CharAt(4, 5), t.machine.CharAt(5, 5)};
    const uint8_t want[8] = {c.tl, c.top, c.tr, c.left, c.right, c.bl, c.bottom, c.br};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], want[i]) << "style " << int{c.style} << " part " << i;
  }
}

TEST(Windows, AWindowOpenedTwiceIsTwoLevelsOfTheStack) {
  Toolkit t;
  PaintPattern();
  const std::vector<uint8_t> before = PageBytes();
  WinDefine(1, 10, 5, 20, 9, 3, 2, 0x30);
  WinOpen(1);
  const std::vector<uint8_t> once = PageBytes();
  WinOpen(1);
  WinClose();
  // The second opening saved a page that already showed the window, so one close brings back that
  // page and not the pattern.
  EXPECT_EQ(PageBytes(), once);
  EXPECT_NE(WinStack, nullptr);
  WinClose();
  EXPECT_EQ(PageBytes(), before);
}

TEST(Windows, ClosingWithNoWindowOpenChangesNothing) {
  Toolkit t;
  PaintPattern();
  const std::vector<uint8_t> before = PageBytes();
  WinClose();
  WinCloseAll();
  EXPECT_EQ(PageBytes(), before);
  EXPECT_EQ(CurWin, kWholeScreen);
}

TEST(Windows, RedefiningAnOpenWindowLeavesItAlone) {
  Toolkit t;
  PaintPattern();
  const std::vector<uint8_t> before = PageBytes();
  WinDefine(2, 10, 5, 20, 9, 3, 2, 0x30);
  WinOpen(2);
  // The new rectangle must not affect the level already open: WinClose still has to put the saved
  // cells back at (10, 5)-(20, 9).
  WinDefine(2, 1, 1, 80, 25, 0, 1, 0x07);
  WinClose();
  EXPECT_EQ(PageBytes(), before);
}

TEST(Windows, ANarrowWindowHasNoLinesAndKeepsTheConsoleOnItsWholeRectangle) {
  Toolkit t;
  // Two columns hold only the corners. With no interior left, the console window is the full
  // rectangle instead of an inverted one.
  WinDefine(5, 10, 4, 11, 8, 0, 1, 0x07);
  WinOpen(5);
  EXPECT_EQ(t.machine.RowText(4, 10, 2), "\xDA\xBF");
  EXPECT_EQ(t.machine.RowText(8, 10, 2), "\xC0\xD9");
  pc::OutputWindow w = pc::CurrentOutputWindow();
  EXPECT_EQ((std::vector<int>{w.x1, w.y1, w.x2, w.y2}), (std::vector<int>{10, 4, 11, 8}));
}

TEST(Windows, CloseAllAndToolkitDoneGiveBackEveryBlock) {
  Toolkit t;
  PaintPattern();
  const std::vector<uint8_t> before = PageBytes();
  WinDefine(1, 1, 1, 80, 25, 1, 1, 0x1F);
  WinDefine(2, 5, 5, 30, 10, 2, 2, 0x2F);
  loxtrim_test::AppendObject(2, 'T', 1, 1, 0x2F, "hello");
  WinOpen(1);
  WinOpen(2);
  // Closes both windows without a WinClose from the test, then frees the element list, which the
  // empty heap confirms.
  ToolkitDone();
  EXPECT_EQ(PageBytes(), before);
  EXPECT_EQ(LX_ScreenLLBase, nullptr);
  EXPECT_EQ(pc::HeapInUse(), 0u);
}

TEST(Windows, RunningOutOfMemoryWhileOpeningEndsTheProgramWithAMessage) {
  Toolkit t;
  pc::ResetHeap(4000);  // less than the saved cells of the whole screen
  WinDefine(1, 1, 1, 80, 25, 1, 1, 0x1F);
  try {
    WinOpen(1);
    FAIL() << "the window opened without memory";
  } catch (const pc::ProgramEnded& end) {
    // The end of the program arrives as an exception, so its exit code and message can be checked
    // without ending the test run.
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(end.message, "Not enough memory to open a window.");
  }
}

TEST(Windows, UnusableWindowNumbersAreIgnored) {
  Toolkit t;
  PaintPattern();
  const std::vector<uint8_t> before = PageBytes();
  WinDefine(0, 1, 1, 80, 25, 1, 1, 0x1F);
  WinDefine(21, 1, 1, 80, 25, 1, 1, 0x1F);
  WinOpen(0);
  WinOpen(21);
  EXPECT_EQ(PageBytes(), before);
  EXPECT_EQ(WinStack, nullptr);
}

TEST(Display, TheEquipmentWordChoosesTheAdapterAndItsPage) {
  {
    // The option has to go in through the constructor, because ToolkitInit reads the equipment
    // word there.
    Toolkit t(pc::ScriptedOptions{.monochrome = true});
    EXPECT_EQ(DisplayType, 'M');
    EXPECT_EQ(VideoPtr.segment, pc::kMonoSegment);
    WinRite("x", 1, 1, 0x70);
    EXPECT_EQ(t.machine.CharAt(1, 1), 'x');
  }
  {
    Toolkit t;
    EXPECT_EQ(DisplayType, 'C');
    EXPECT_EQ(VideoPtr.segment, pc::kColourSegment);
    EXPECT_EQ(VideoPtr.offset, 0);
  }
}

TEST(Display, OnlyBothModeBitsOfTheEquipmentWordMeanMonochrome) {
  struct Case {
    uint8_t lowByte;
    char display;
  };
  // The mode bits are 0x30. In 0x3D both are set beside other bits, so it still means monochrome;
  // 0x20 and 0x10 have only one of them.
  for (Case c : {Case{0x30, 'M'}, Case{0x20, 'C'}, Case{0x10, 'C'}, Case{0x00, 'C'}, Case{0x3D, 'M'}}) {
    Toolkit t;
    // Changes the word after the Toolkit has started, so ToolkitInit must run again to read it.
    pc::Poke({pc::kBiosDataSegment, 0x10}, c.lowByte);
    ToolkitInit();
    EXPECT_EQ(DisplayType, c.display) << std::hex << int{c.lowByte};
  }
}

}  // namespace
