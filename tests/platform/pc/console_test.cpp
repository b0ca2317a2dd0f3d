/*
 * Drives the text window, keyboard reads and video memory through the free functions a program
 * calls, with a ScriptedMachine made first in each test and its screen cells or the returned
 * values checked after.
 */
#include "platform/pc/console.h"

#include <gtest/gtest.h>

#include "platform/pc/keyboard.h"
#include "platform/pc/video.h"
#include "platform/testing/scripted_machine.h"

namespace pc {
namespace {

// The window is 5 columns by 2 rows, so 13 letters need a third row: abcde scrolls out, and the
// cursor stands after klm, counted from the window's own corner.
TEST(Console, TextWrapsAtTheWindowEdgeAndScrollsInsideIt) {
  ScriptedMachine machine;
  SetOutputWindow(10, 5, 14, 6);
  SetTextAttribute(0x1F);
  ClearWindow();
  WriteText("abcdefghijklm");
  EXPECT_EQ(machine.RowText(5, 10, 5), "fghij");
  EXPECT_EQ(machine.RowText(6, 10, 5), "klm  ");
  EXPECT_EQ(machine.CharAt(9, 5), ' ');
  EXPECT_EQ(machine.AttrAt(9, 5), 0x07);
  EXPECT_EQ(CursorColumn(), 4);
  EXPECT_EQ(CursorRow(), 2);
}

TEST(Console, AnImpossibleWindowIsIgnored) {
  ScriptedMachine machine;
  SetOutputWindow(5, 5, 20, 10);
  // Here the left edge is past the right one, and the next window ends at column 81; the first
  // window must stay.
  SetOutputWindow(21, 5, 20, 10);
  SetOutputWindow(1, 1, 81, 25);
  OutputWindow w = CurrentOutputWindow();
  EXPECT_EQ(w.x1, 5);
  EXPECT_EQ(w.y2, 10);
}

TEST(Keyboard, AnExtendedKeyIsReadAsZeroThenItsScanCode) {
  ScriptedMachine machine;
  machine.PressExtended(59);
  machine.TypeAhead("a");
  EXPECT_TRUE(KeyPending());
  EXPECT_EQ(ReadKeyCode(), 0);
  EXPECT_TRUE(KeyPending());
  EXPECT_EQ(ReadKeyCode(), 59);
  EXPECT_EQ(ReadKeyCode(), 'a');
  EXPECT_THROW(ReadKeyCode(), ScriptExhausted);
}

TEST(Video, WritesOutsideTheAdapterBufferLandNowhere) {
  ScriptedMachine machine;
  // Were the offset wrapped to 16 KB, FFFF would become 3FFF, the byte read back below.
  Poke({kColourSegment, 0xFFFF}, 0x41);
  Poke({kMonoSegment, 0}, 0x41);
  EXPECT_EQ(Peek({kMonoSegment, 0}), 0xFF);
  EXPECT_EQ(Peek({kColourSegment, 0x3FFF}), 0x07);
}

}  // namespace
}  // namespace pc
