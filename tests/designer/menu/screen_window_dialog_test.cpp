// "Define a screen": the four corners with their limits, moving back, the background list, Esc.
#include <gtest/gtest.h>

#include <string>

#include "designer/builtin/builtin_screens.h"
#include "designer/common/designer_state.h"
#include "designer/common/designer_windows.h"
#include "designer/design/design_table.h"
#include "designer/menu/screen_window_dialog.h"
#include "platform/pc/console.h"
#include "tests/loxtrim_test_support.h"
#include "toolkit/field_edit.h"
#include "toolkit/windows.h"

namespace {

using namespace loxtrim_test;

// The menu open, as when the user presses 3.
struct MenuOpen : Designer {
  // Sets the menu up without running the main loop, so that a test can call DefineScreen directly
  // and look at its result. The windows are defined first because WinOpen opens them by number.
  explicit MenuOpen(pc::ScriptedOptions options = {}) : Designer(options) {
    DefineDesignerWindows();
    MainMenuScreen(1);
    pc::SetTextAttribute(0x1F);
    WinOpen(1);
  }
};

// A field's new value typed over whatever it showed.
struct DialogCase {
  const char* behaviour;
  std::string keys;
  // The value DefineScreen returns: true when Esc ended the dialog, false when all five values
  // were given.
  bool escaped;
  // In the order in which the dialog asks for them, so a case's keys and its expected numbers can
  // be read side by side.
  int16_t top, left, bottom, right, background;
  int errorBeeps;
};

// Runs each case on a fresh menu, because the dialog leaves its results in globals. A case's keys
// must bring the dialog to its end, and the count of keys left shows that it took them all.
void RunDialogCases(const std::vector<DialogCase>& cases) {
  for (const DialogCase& c : cases) {
    MenuOpen d;
    TypeKeys(d.machine, c.keys);
    EXPECT_EQ(DefineScreen(), c.escaped) << c.behaviour;
    EXPECT_EQ(TopRow, c.top) << c.behaviour;
    EXPECT_EQ(LeftCol, c.left) << c.behaviour;
    EXPECT_EQ(BottomRow, c.bottom) << c.behaviour;
    EXPECT_EQ(RightCol, c.right) << c.behaviour;
    EXPECT_EQ(Background, c.background) << c.behaviour;
    EXPECT_EQ(ErrorBeeps(d.machine), c.errorBeeps) << c.behaviour;
    EXPECT_EQ(d.machine.KeysLeft(), 0u) << c.behaviour;
    EXPECT_EQ(WinStack->Next, nullptr) << "the list's window is closed again: " << c.behaviour;
  }
}

// Seven steps down from Black, item 0, reach White, item 7; the item's position is the colour
// number.
const std::string kDown7 = kDown + kDown + kDown + kDown + kDown + kDown + kDown;

TEST(DefineScreen, EnterOnEveryValueGivesTheWholeScreenWithTheChosenBackground) {
  RunDialogCases({
      {"Enter everywhere gives the whole screen in black", "\r\r\r\r\r", false, 1, 1, 25, 80, 0, 0},
      {"the last item, White, is colour 7", "\r\r\r\r" + kDown7 + "\r", false, 1, 1, 25, 80, 7, 0},
      {"Down and Ctrl+K move on like Enter", kDown + "\x0b" + kDown + "\r" + kDown + "\r", false, 1, 1, 25, 80, 1, 0},
  });
}

// The top row runs from 1 to 24, the left column from 1 to 79, the bottom row from the top row to
// 25 and the right column from the left column to 80, limits included. A refused value beeps once
// and keeps its field open: with top row 10, a bottom row of 9 is refused and 12 is then taken in
// the same field.
TEST(DefineScreen, CornersAcceptTheirLimitsAndRefuseWhatLiesOutside) {
  RunDialogCases({
      {"a window one row high and one column wide",
       Retyped("10\r") + Retyped("40\r") + Retyped("10\r") + Retyped("40\r") + "\r", false, 10, 40, 10, 40, 0, 0},
      {"the top row stops at 24", Retyped("25\r") + Retyped("24\r") + "\r\r\r\r", false, 24, 1, 25, 80, 0, 1},
      {"the left column stops at 79", "\r" + Retyped("80\r") + Retyped("79\r") + "\r\r\r", false, 1, 79, 25, 80, 0, 1},
      {"zero is no row", Retyped("0\r") + Retyped("1\r") + "\r\r\r\r", false, 1, 1, 25, 80, 0, 1},
      {"the bottom row may not lie above the top row",
       Retyped("10\r") + "\r" + Retyped("9\r") + Retyped("12\r") + "\r\r", false, 10, 1, 12, 80, 0, 1},
      {"the right column may not lie left of the left column",
       "\r" + Retyped("30\r") + "\r" + Retyped("29\r") + Retyped("31\r") + "\r", false, 1, 30, 25, 31, 0, 1},
  });
}

// Going back keeps the value just typed. In the first case 7 is typed as left column, Up returns
// to the top row for 3, and a plain Enter then confirms the 7.
TEST(DefineScreen, UpAndCode10GoBackOneValueFromTheSecondOn) {
  RunDialogCases({
      {"Up on the left column goes back to the top row",
       "\r" + Retyped("7") + kUp + Retyped("3\r") + "\r\r\r\r", false, 3, 7, 25, 80, 0, 0},
      {"code 10 on the bottom row goes back to the left column",
       "\r\r" + Retyped("20\n") + Retyped("5\r") + "\r\r\r", false, 1, 5, 20, 80, 0, 0},
      {"Up on the top row only beeps", kUp + "\r\r\r\r\r", false, 1, 1, 25, 80, 0, 1},
      {"Left in the list goes back to the right column",
       "\r\r\r\r" + kLeft + Retyped("70\r") + kDown + "\r", false, 1, 1, 25, 70, 1, 0},
  });
}

// After a bottom row of 10, three Ups lead from the right column to the top row, which becomes 20.
// Enter on the old 10 is now refused with a beep, and 22 is accepted.
TEST(DefineScreen, RaisingTheTopRowAboveTheBottomRowMakesTheBottomRowAskAgain) {
  RunDialogCases({
      {"the bottom row's lower limit comes from the new top row",
       "\r\r" + Retyped("10\r") + kUp + kUp + kUp + Retyped("20\r") + "\r" + "\r" + Retyped("22\r") + "\r\r",
       false, 20, 1, 22, 80, 0, 1},
  });
}

TEST(DefineScreen, EscKeepsTheValuesEditedSoFarAndTheDesign) {
  RunDialogCases({
      {"Esc on a field keeps what was typed in it", Retyped("5") + kEsc, true, 5, 1, 25, 80, 0, 0},
      {"Esc in the list keeps the four values and a black background",
       Retyped("5\r") + Retyped("6\r") + Retyped("7\r") + Retyped("8\r") + kEsc, true, 5, 6, 7, 8, 0, 0},
  });
  MenuOpen d;
  DesignTable[2] = DesignRec{'T', 3, 4, 0x1F, 2, ToStr80("ab")};
  EntryCount = 2;
  // Esc comes on the second value, before the dialog is complete, so the design must not have been
  // emptied yet.
  TypeKeys(d.machine, "\r" + std::string(kEsc));
  EXPECT_TRUE(DefineScreen());
  EXPECT_EQ(EntryCount, 2);
  EXPECT_EQ(DesignTable[2].Typ, 'T');
}

TEST(DefineScreen, EscLeavesTheLimitsOfTheLastFieldInForce) {
  MenuOpen d;
  // Esc is pressed on the right column, whose lower limit is the left column just entered, 30.
  // IntMin and IntMax are shared by the number fields and are not restored on leaving.
  TypeKeys(d.machine, "\r" + Retyped("30\r") + "\r" + kEsc);
  EXPECT_TRUE(DefineScreen());
  EXPECT_EQ(IntMin, 30);
  EXPECT_EQ(IntMax, 80);
}

TEST(DefineScreen, ACompletedDialogEmptiesTheDesignWithoutAskingAndLeavesFileLoaded) {
  MenuOpen d;
  DesignTable[2] = DesignRec{'T', 3, 4, 0x1F, 2, ToStr80("ab")};
  EntryCount = 2;
  FileLoaded = true;
  // Starts from foreground 7, so that the 15 found afterwards must have been set by the dialog.
  pc::SetTextAttribute(0x17);
  TypeKeys(d.machine, "\r\r\r\r\r");
  EXPECT_FALSE(DefineScreen());
  EXPECT_EQ(EntryCount, 1);
  EXPECT_EQ(DesignTable[2].Typ, ' ');
  EXPECT_TRUE(FileLoaded);
  EXPECT_EQ(pc::TextAttribute() & 0x0F, 15) << "the console foreground is white";
}

TEST(DefineScreen, BackgroundListShowsTheEightColoursInWindowTwo) {
  MenuOpen d;
  TypeKeys(d.machine, "\r\r\r\r");
  RunUntilWaiting([] { DefineScreen(); });
  const char* items[] = {"  Black     ", "  Blue      ", "  Green     ", "  Cyan      ",
                         "  Red       ", "  Magenta   ", "  Brown     ", "  White     "};
  for (int i = 0; i < 8; ++i) {
    // RowText takes the row first, while AttrAt and CharAt take the column first. The frame's
    // corner is at column 50, row 15, so the items start at column 51, row 16.
    EXPECT_EQ(d.machine.RowText(16 + i, 51, 12), items[i]);
    EXPECT_EQ(d.machine.AttrAt(51, 16 + i), i == 0 ? 0x4E : 0x1F) << items[i];
  }
  EXPECT_EQ(d.machine.CharAt(50, 15), 218) << "a single frame";
  EXPECT_EQ(d.machine.AttrAt(50, 15), 0x4E);
}

TEST(DefineScreen, MonochromeListHighlightsInReverse) {
  MenuOpen d(pc::ScriptedOptions{.monochrome = true});
  TypeKeys(d.machine, "\r\r\r\r");
  RunUntilWaiting([] { DefineScreen(); });
  // Without colour, the chosen item is black on light grey, 0x70, and the others are the plain
  // 0x07.
  EXPECT_EQ(d.machine.AttrAt(51, 16), 0x70);
  EXPECT_EQ(d.machine.AttrAt(51, 17), 0x07);
}

TEST(DefineScreen, CornersAreEditedOnTheMenusRowEight) {
  MenuOpen d;
  // Four different numbers show that each value stands in its own place; 15 and 56 also respect
  // the limits set by 12 and 34. The dialog then waits in the background list.
  TypeKeys(d.machine, Retyped("12\r") + Retyped("34\r") + Retyped("15\r") + Retyped("56\r"));
  RunUntilWaiting([] { DefineScreen(); });
  EXPECT_EQ(d.machine.RowText(MenuRow(8), MenuCol(5), 2), "12");
  EXPECT_EQ(d.machine.RowText(MenuRow(8), MenuCol(10), 2), "34");
  EXPECT_EQ(d.machine.RowText(MenuRow(8), MenuCol(18), 2), "15");
  EXPECT_EQ(d.machine.RowText(MenuRow(8), MenuCol(22), 2), "56");
  EXPECT_EQ(d.machine.AttrAt(MenuCol(5), MenuRow(8)), 0x4E);
}

}  // namespace
