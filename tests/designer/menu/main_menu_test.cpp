// The main menu as the user sees it and its keys that need no screen file.
#include <gtest/gtest.h>

#include <string>

#include "designer/common/designer_state.h"
#include "designer/common/designer_windows.h"
#include "designer/design/design_table.h"
#include "designer/menu/loxtrim_main.h"
#include "designer/menu/main_menu.h"
#include "platform/pc/console.h"
#include "platform/pc/heap.h"
#include "platform/testing/hooks.h"
#include "tests/loxtrim_test_support.h"
#include "toolkit/field_edit.h"
#include "toolkit/windows.h"

namespace {

using namespace loxtrim_test;

// Rows and columns count from 1 inside the window; MenuRow and MenuCol turn them into places on
// the page.
struct MenuText {
  int row;
  int col;
  const char* text;
};

constexpr MenuText kMenuTexts[] = {
    {1, 1, "** Loxtrim V1.3 Vistaform Utility **"},
    {3, 1, "1) Load a screen   : "},
    {4, 1, "2) Save a screen   : "},
    {5, 1, "3) Define a screen :"},
    {6, 4, "Upper Left  Lower Right   Back"},
    {7, 5, "Row  Col     Row Col    Ground"},
    {9, 1, "4) Make procedures"},
    {10, 1, "5) Clear screen      7) Execute Turbo"},
    {11, 1, "6) Resume editing    8) Escape to DOS"},
    {12, 1, "Q) Exit              E) RAZevi"},
    {13, 1, "Select an option :<?>"},
};

struct MenuBar {
  int row;
  int col;
  int width;
};

// Two bars of 14 cells beside the load and save options, and four of 2 cells under the Row and Col
// headings.
constexpr MenuBar kMenuBars[] = {{3, 22, 14}, {4, 22, 14}, {8, 5, 2}, {8, 10, 2}, {8, 18, 2}, {8, 22, 2}};

TEST(MainMenu, WindowHasADoubleFrameInYellowOnRedAtColumns21To60Rows7To21) {
  Designer d;
  // With no keys to read, the run leaves the menu just as it was first drawn.
  d.RunLoxtrim("");
  const pc::ScriptedMachine& m = d.machine;
  // The numbers are the double line characters of code page 437: 201, 187, 200 and 188 are the
  // corners, 205 the horizontal and 186 the vertical line.
  EXPECT_EQ(m.CharAt(kMenuX1, kMenuY1), 201);
  EXPECT_EQ(m.CharAt(kMenuX2, kMenuY1), 187);
  EXPECT_EQ(m.CharAt(kMenuX1, kMenuY2), 200);
  EXPECT_EQ(m.CharAt(kMenuX2, kMenuY2), 188);
  for (int col = kMenuX1 + 1; col < kMenuX2; ++col) {
    EXPECT_EQ(m.CharAt(col, kMenuY1), 205) << col;
    EXPECT_EQ(m.CharAt(col, kMenuY2), 205) << col;
  }
  for (int row = kMenuY1 + 1; row < kMenuY2; ++row) {
    EXPECT_EQ(m.CharAt(kMenuX1, row), 186) << row;
    EXPECT_EQ(m.CharAt(kMenuX2, row), 186) << row;
  }
  for (int col = kMenuX1; col <= kMenuX2; ++col) EXPECT_EQ(m.AttrAt(col, kMenuY1), 0x4E) << col;
  EXPECT_EQ(m.AttrAt(kMenuX1, 14), 0x4E);
  // The cells just outside two opposite corners are blank, so the frame is no larger than its
  // constants say.
  EXPECT_EQ(m.CharAt(kMenuX1 - 1, kMenuY1), ' ');
  EXPECT_EQ(m.CharAt(kMenuX2 + 1, kMenuY2), ' ');
}

TEST(MainMenu, TextsAreWhiteOnBlueAndTheSixFieldsAreYellowOnRedBars) {
  Designer d;
  d.RunLoxtrim("");
  const pc::ScriptedMachine& m = d.machine;
  for (const MenuText& t : kMenuTexts) {
    const std::string text = t.text;
    EXPECT_EQ(m.RowText(MenuRow(t.row), MenuCol(t.col), static_cast<int>(text.size())), text);
    for (std::size_t i = 0; i < text.size(); ++i)
      EXPECT_EQ(m.AttrAt(MenuCol(t.col) + static_cast<int>(i), MenuRow(t.row)), 0x1F) << text;
  }
  for (const MenuBar& bar : kMenuBars) {
    for (int i = 0; i < bar.width; ++i) {
      EXPECT_EQ(m.CharAt(MenuCol(bar.col) + i, MenuRow(bar.row)), ' ') << bar.row << "," << bar.col;
      EXPECT_EQ(m.AttrAt(MenuCol(bar.col) + i, MenuRow(bar.row)), 0x4E) << bar.row << "," << bar.col;
    }
    // Looks one cell past the bar: the bar at column 22 with width 14 ends at column 35, and
    // column 36 must be the window's blue again.
    EXPECT_EQ(m.AttrAt(MenuCol(bar.col) + bar.width, MenuRow(bar.row)), 0x1F) << "bar ends";
  }
  EXPECT_EQ(MessageLine(m), "");
  EXPECT_EQ(m.AttrAt(MenuCol(1), MenuRow(2)), 0x1F);
  EXPECT_FALSE(m.Screen().cursorVisible);
}

TEST(MainMenu, KeysWithoutADesignSayFileNotLoadedAndChangeNothingElse) {
  for (const char* key : {"2", "B", "b", "4", "5", "6"}) {
    // Each key gets a new Designer; otherwise the message left by one key would hide a silent next
    // one, and the beeps would add up beyond 1.
    Designer d;
    d.RunLoxtrim(key);
    EXPECT_EQ(MessageLine(d.machine), "File not loaded.") << key;
    EXPECT_EQ(d.machine.AttrAt(MenuCol(1), MenuRow(2)), 0x70) << key;
    // With the frame at columns 21 and 60 there are 38 columns between, so this is the last cell
    // before the right side.
    EXPECT_EQ(d.machine.AttrAt(MenuCol(38), MenuRow(2)), 0x70) << "cleared to the frame, " << key;
    EXPECT_EQ(MenuBeeps(d.machine), 1) << key;
    EXPECT_FALSE(FileLoaded) << key;
  }
}

// The whole page, as the user sees it.
std::string Page(const pc::ScriptedMachine& m) {
  // Gathers character and attribute of all 2000 cells, 4000 bytes, so that comparing two pages
  // also finds a change of colour alone.
  std::string page;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      page.push_back(static_cast<char>(m.CharAt(col, row)));
      page.push_back(static_cast<char>(m.AttrAt(col, row)));
    }
  return page;
}

TEST(MainMenu, NineAndKeysOutsideTheMenuChangeNothing) {
  Designer fresh;
  fresh.RunLoxtrim("");
  const std::string menu = Page(fresh.machine);

  for (std::string keys : {std::string("9"), "xA0 \r" + kF1 + kEsc + "\x18"}) {
    Designer d;
    d.RunLoxtrim(keys);
    EXPECT_EQ(Page(d.machine), menu);
    EXPECT_TRUE(d.machine.tones.empty());
    // No key is left over, which shows that the keys were read and ignored, and that the page is
    // not unchanged merely because the program stopped early.
    EXPECT_EQ(d.machine.KeysLeft(), 0u);
  }
}

TEST(MainMenu, MessageStaysUntilTheNextMessageReplacesIt) {
  Designer d;
  // The three literals join into "29x": 2 brings up the message, while 9 and x do nothing and must
  // not wipe it.
  d.RunLoxtrim("2" "9" "x");
  EXPECT_EQ(MessageLine(d.machine), "File not loaded.");
}

TEST(MainMenu, QuitEndsWithAClearedScreenTheCursorOnRowSixAndAllMemoryGivenBack) {
  for (const char* quit : {"Q", "q"}) {
    Designer d;
    TypeKeys(d.machine, quit);
    // Calls the program directly, as here it has to end by itself on Q and the checks are about
    // what it leaves behind.
    LoxtrimMain();
    EXPECT_EQ(d.machine.KeysLeft(), 0u);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(d.machine.RowText(row), std::string(80, ' ')) << row;
    EXPECT_EQ(d.machine.AttrAt(1, 1), 0x0F) << "cleared in white on black";
    // The cells keep 0x0F because the page was cleared first; taking the intensity bit 0x08 from
    // 0x0F then leaves 0x07 for the console.
    EXPECT_EQ(pc::TextAttribute(), 0x07) << "then the intensity is taken off";
    const pc::ScreenState screen = d.machine.Screen();
    EXPECT_EQ(screen.cursorColumn, 1);
    EXPECT_EQ(screen.cursorRow, 6);
    EXPECT_TRUE(screen.cursorVisible);
    EXPECT_EQ(WinStack, nullptr);
    EXPECT_EQ(LX_ScreenLLBase, nullptr);
    EXPECT_EQ(pc::HeapInUse(), 0u);
  }
}

TEST(MainMenu, StartSetsTheFieldBoundsBackAndTheMenuClearsTheDesignState) {
  Designer d;
  // These values all differ from the expected ones, so a run that failed to set one of them would
  // show.
  IntMin = 3;
  IntMax = 4;
  FileLoaded = true;
  IncludeMade = true;
  EntryCount = 7;
  d.RunLoxtrim("");
  EXPECT_EQ(IntMin, -32767);
  EXPECT_EQ(IntMax, 32767);
  EXPECT_FALSE(FileLoaded);
  EXPECT_FALSE(IncludeMade);
  // An empty design has a count of 1, not 0; the first object placed goes into slot 2.
  EXPECT_EQ(EntryCount, 1);
}

TEST(MainMenu, DefineAScreenEscapedStaysInTheMenuWithTheValuesTyped) {
  Designer d;
  IncludeMade = false;
  // Types 5 over the first field and escapes from the second, so TopRow already has its new value
  // while LeftCol keeps 1.
  d.RunLoxtrim("3" + Retyped("5\r") + kEsc);
  EXPECT_EQ(TopRow, 5);
  EXPECT_EQ(LeftCol, 1);
  EXPECT_EQ(d.machine.RowText(MenuRow(8), MenuCol(5), 2), " 5");
  EXPECT_EQ(WinStack->Next, nullptr) << "only the menu is open";
}

TEST(MainMenu, DefineAScreenCompletedRunsTheCanvasAndOpensTheMenuAgain) {
  Designer d;
  // Four times Enter accepts the offered edges 1, 1, 25 and 80. Two steps down from colour 0
  // choose 2, Enter opens the canvas, and F10 leaves it again.
  d.RunLoxtrim(std::string("3") + "\r\r\r\r" + kDown + kDown + "\r" + kF10);
  EXPECT_EQ(TopRow, 1);
  EXPECT_EQ(BottomRow, 25);
  EXPECT_EQ(RightCol, 80);
  EXPECT_EQ(Background, 2);
  EXPECT_EQ(EntryCount, 1);
  // TopRow is still 1, but the menu is drawn anew without the values of the last definition.
  EXPECT_EQ(d.machine.RowText(MenuRow(8), MenuCol(5), 2), "  ") << "a freshly opened menu";
  EXPECT_EQ(PromptKey(d.machine), '?');
  EXPECT_EQ(WinStack->Next, nullptr) << "only the menu is open";
  EXPECT_FALSE(d.machine.Screen().cursorVisible);
}

TEST(MainMenu, MonochromeDisplayUsesTheMonochromeFrameAndLeavesTheConsoleAttribute) {
  Designer d(pc::ScriptedOptions{.monochrome = true});
  d.RunLoxtrim("");
  EXPECT_EQ(d.machine.AttrAt(kMenuX1, kMenuY1), 0x70);
  // The empty message line has the console attribute 0x07 here, where a colour display gives 0x1F,
  // while the title below keeps the colours it was defined with.
  EXPECT_EQ(d.machine.AttrAt(MenuCol(38), MenuRow(2)), 0x07);
  EXPECT_EQ(d.machine.AttrAt(MenuCol(1), MenuRow(1)), 0x1F) << "the table's own attribute";
}

}  // namespace
