// The routines every dialog shares: one key from a set, the beep, the cursor, the attributes.
#include <gtest/gtest.h>

#include <string>

#include "designer/common/cursor_shape.h"
#include "designer/common/designer_state.h"
#include "designer/common/shared_routines.h"
#include "platform/pc/console.h"
#include "tests/loxtrim_test_support.h"

namespace {

using namespace loxtrim_test;

TEST(ReadKeyFrom, ShowsAQuestionMarkThenTheKeyTakenAndIgnoresOthersSilently) {
  Designer d;
  pc::MoveCursor(10, 4);
  // The keys a, x, Z and 7 are outside the set and are dropped without a tone; y ends the wait,
  // replaces the question mark and leaves the cursor one column on, at 11.
  TypeKeys(d.machine, "axZ7y");
  EXPECT_EQ(ReadKeyFrom(CharSet{'y', 'Y'}, false), 'y');
  EXPECT_EQ(d.machine.CharAt(10, 4), 'y');
  EXPECT_EQ(pc::CursorColumn(), 11);
  EXPECT_TRUE(d.machine.tones.empty());
}

TEST(ReadKeyFrom, WhileWaitingThePromptShowsAQuestionMarkOverWhatWasThere) {
  Designer d;
  pc::MoveCursor(10, 4);
  pc::WriteText("AB");
  pc::MoveCursor(10, 4);
  // No key is typed, so the call would not return by itself; RunUntilWaiting hands control back
  // once it waits. The B beside the prompt shows that the question mark overwrites one cell and
  // shifts nothing.
  RunUntilWaiting([] { ReadKeyFrom(CharSet{'Y'}, false); });
  EXPECT_EQ(d.machine.RowText(4, 10, 2), "?B");
}

TEST(ReadKeyFrom, FoldingTakesSmallLettersAsCapitals) {
  Designer d;
  TypeKeys(d.machine, "n");
  EXPECT_EQ(ReadKeyFrom(CharSet{'Y', 'N'}, true), 'N');
  EXPECT_EQ(d.machine.CharAt(1, 1), 'N');

  // The unfolded n is not in the set and is skipped, so the call goes on to Enter.
  TypeKeys(d.machine, "n\r");
  EXPECT_EQ(ReadKeyFrom(CharSet{'Y', 'N', '\r'}, false), '\r') << "without folding n is not N";
}

TEST(ReadKeyFrom, AnExtendedKeyCountsByItsScanCode) {
  Designer d;
  // A set that holds 'H' therefore accepts the Up key as well, and the caller cannot tell the two
  // apart.
  TypeKeys(d.machine, kUp);  // scan code 72, the code of 'H'
  EXPECT_EQ(ReadKeyFrom(CharSet{'H'}, false), 'H');
}

TEST(SharedRoutines, BeepIs800HertzFor125Milliseconds) {
  Designer d;
  Beep();
  ASSERT_GE(d.machine.tones.size(), 1u);
  EXPECT_EQ(d.machine.tones.front().hertz, 800);
  EXPECT_EQ(d.machine.tones.front().milliseconds, 125);
  EXPECT_EQ(d.machine.tones.back().hertz, 0) << "the speaker is silent afterwards";
}

TEST(SharedRoutines, CursorShapeFollowsTheDisplayTypeAndHidingUsesStartLine16) {
  for (bool mono : {false, true}) {
    Designer d(pc::ScriptedOptions{.monochrome = mono});
    HideCursor();
    EXPECT_FALSE(d.machine.Screen().cursorVisible);
    EXPECT_EQ(d.machine.Screen().cursorStart, 0x10);
    ShowCursor();
    EXPECT_TRUE(d.machine.Screen().cursorVisible);
    EXPECT_EQ(d.machine.Screen().cursorStart, mono ? 12 : 6);
    EXPECT_EQ(d.machine.Screen().cursorEnd, mono ? 13 : 7);
  }
}

TEST(SharedRoutines, DialogAttributesFollowTheDisplayType) {
  Designer colour;
  EXPECT_EQ(FieldAttr(), 0x4E);
  EXPECT_EQ(CursorAttr(), 0x9F);
  EXPECT_EQ(ListNormalAttr(), 0x1F);
  EXPECT_EQ(ListHighlightAttr(), 0x4E);
}

TEST(SharedRoutines, DialogAttributesOnAMonochromeDisplay) {
  Designer mono(pc::ScriptedOptions{.monochrome = true});
  EXPECT_EQ(FieldAttr(), 0x07);
  // 0xF0 is the inverse attribute 0x70 with the top bit set, just as the colour display's 0x9F is
  // 0x1F with that bit.
  EXPECT_EQ(CursorAttr(), 0xF0);
  EXPECT_EQ(ListNormalAttr(), 0x07);
  EXPECT_EQ(ListHighlightAttr(), 0x70);
}

TEST(MenuMessage, WritesBlackOnGreyOnRowTwoThenSetsWhiteOnBlueAndBeeps) {
  Designer d;
  // Row two of a window whose top is row 8 is screen row 9. The message ignores the cursor set
  // below at 5,5, and its grey bar reaches the window's last column, 59, but not column 60.
  pc::SetOutputWindow(22, 8, 59, 20);
  pc::SetTextAttribute(0x1F);
  pc::MoveCursor(5, 5);
  MenuMessage("Hello");
  EXPECT_EQ(d.machine.RowText(9, 22, 6), "Hello ");
  EXPECT_EQ(d.machine.AttrAt(22, 9), 0x70);
  EXPECT_EQ(d.machine.AttrAt(59, 9), 0x70);
  EXPECT_EQ(d.machine.AttrAt(60, 9), 0x07) << "nothing beyond the window";
  EXPECT_EQ(pc::TextAttribute(), 0x1F);
  EXPECT_EQ(MenuBeeps(d.machine), 1);
}

}  // namespace
