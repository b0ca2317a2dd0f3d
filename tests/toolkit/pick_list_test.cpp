// The pick list: moving the bar, the keys that end it, and the screen it leaves.
#include <gtest/gtest.h>

#include <string>

#include "platform/pc/video.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/pick_list.h"
#include "toolkit/windows.h"

namespace {

using namespace loxtrim_test;

// Runs PickList on a scripted PC and checks its return value and the cells it leaves on the page.
// Each test builds a Toolkit, whose constructor runs ToolkitInit, then defines window 6, queues
// the keys and calls PickList. Tests of the result end the list with an exit key. Tests of the
// standing list queue no key that ends it and use RunUntilWaiting, which expects the exception
// thrown once the typed keys run out.
constexpr uint8_t kNormal = 0x70, kHighlight = 0x1F;
constexpr uint8_t kListWindow = 6;
// Scan codes of Left and Right. PickList returns the scan code itself, and 75 and 77 lie far above
// the item numbers of these short lists.
const CharSet kLeftRight{75, 77};
// Four items padded to the interior's width of 8.
const std::string kColours = "Black   \\Blue    \\Green   \\Cyan    \\";

// A window at (30, 5)-(39, 10): interior columns 31..38, rows 6..9.
void DefineListWindow() { WinDefine(kListWindow, 30, 5, 39, 10, 0, 1, 0x07); }

// The result is an item number counted from 1, 0 for Esc, or the scan code of the exit key.
struct ExitCase {
  const char* behaviour;
  std::string keys;
  CharSet exitKeys;
  uint8_t result;
};

TEST(PickList, ExitKeysAndChoices) {
  const ExitCase cases[] = {
      {"Enter on the first item returns 1", "\r", kLeftRight, 1},
      {"Enter on the third item returns 3", kDown + kDown + "\r", kLeftRight, 3},
      {"Esc returns 0 even after the bar moved", kDown + "\x1b", kLeftRight, 0},
      {"Up on the first item does nothing", kUp + "\r", kLeftRight, 1},
      {"Down on the last item does nothing", kDown + kDown + kDown + kDown + kDown + "\r", kLeftRight, 4},
      {"Left returns its scan code whatever item is highlighted", kDown + kLeft, kLeftRight, 75},
      {"Right returns its scan code", kRight, kLeftRight, 77},
      {"Left is ignored when only Right is an exit key", kLeft + kDown + "\r", CharSet{77}, 2},
      {"letters, digits and Tab are ignored", "c3\t" + kDown + "\r", kLeftRight, 2},
      {"F1 and PgDn are ignored", kF1 + kPgDn + "\r", kLeftRight, 1},
  };
  for (const ExitCase& c : cases) {
    // A new machine for each case, so that no leftover key or tone reaches the next one.
    Toolkit t;
    DefineListWindow();
    TypeKeys(t.machine, c.keys);
    EXPECT_EQ(PickList(kListWindow, kColours, 4, kNormal, kHighlight, c.exitKeys), c.result) << c.behaviour;
    // No key left over means the list ended on the last key typed and not before it.
    EXPECT_EQ(t.machine.KeysLeft(), 0u) << c.behaviour;
    EXPECT_TRUE(t.machine.tones.empty()) << c.behaviour;
  }
}

TEST(PickList, TheScreenUnderTheListComesBack) {
  Toolkit t;
  PaintPattern();
  const std::vector<uint8_t> before = PageBytes();
  DefineListWindow();
  TypeKeys(t.machine, kDown + "\r");
  PickList(kListWindow, kColours, 4, kNormal, kHighlight, kLeftRight);
  EXPECT_EQ(PageBytes(), before);
  // The test only defines the window, so an empty stack shows that PickList closed what it opened.
  EXPECT_EQ(WinStack, nullptr);
}

TEST(PickList, TheBarCoversTheWholeInteriorRowAndOthersKeepTheNormalAttribute) {
  Toolkit t;
  DefineListWindow();
  // With no Enter after it, Down leaves the list waiting with the bar on the second item, row 7.
  TypeKeys(t.machine, kDown);
  RunUntilWaiting([&] { PickList(kListWindow, kColours, 4, kNormal, kHighlight, kLeftRight); });
  EXPECT_EQ(t.machine.RowText(6, 31, 8), "Black   ");
  EXPECT_EQ(t.machine.RowText(7, 31, 8), "Blue    ");
  for (int col = 31; col <= 38; ++col) {
    EXPECT_EQ(t.machine.AttrAt(col, 6), kNormal) << col;
    EXPECT_EQ(t.machine.AttrAt(col, 7), kHighlight) << col;
    EXPECT_EQ(t.machine.AttrAt(col, 8), kNormal) << col;
  }
  EXPECT_EQ(t.machine.CharAt(30, 7), 0xB3);  // the frame keeps its own
  EXPECT_EQ(t.machine.AttrAt(39, 7), 0x07);
}

TEST(PickList, AnItemWithoutATrailingBackslashIsNotShownButItsRowCanBeChosen) {
  Toolkit t;
  DefineListWindow();
  TypeKeys(t.machine, kDown + kDown);
  // Only "Red" is closed by a backslash, so row 7 stays blank. The count of 3 still gives the bar
  // three rows, and two Downs take it from row 6 to row 8.
  RunUntilWaiting([&] { PickList(kListWindow, "Red\\Green", 3, kNormal, kHighlight, kLeftRight); });
  EXPECT_EQ(t.machine.RowText(6, 31, 8), "Red     ");
  EXPECT_EQ(t.machine.RowText(7, 31, 8), "        ");
  EXPECT_EQ(t.machine.AttrAt(31, 8), kHighlight);

  Toolkit again;
  DefineListWindow();
  TypeKeys(again.machine, kDown + kDown + "\r");
  EXPECT_EQ(PickList(kListWindow, "Red\\Green", 3, kNormal, kHighlight, kLeftRight), 3);
}

TEST(PickList, ItemsBeyondTheInteriorAreNeitherDrawnNorChosen) {
  Toolkit t;
  PaintPattern();
  const std::vector<uint8_t> before = PageBytes();
  DefineListWindow();
  // Six items for an interior of four rows, the first of them 20 characters long in a width of 8.
  const std::string items = "a-much-too-wide-item\\2\\3\\4\\5\\6\\";
  TypeKeys(t.machine, kDown + kDown + kDown + kDown + kDown + kDown);
  RunUntilWaiting([&] { PickList(kListWindow, items, 6, kNormal, kHighlight, kLeftRight); });
  EXPECT_EQ(t.machine.RowText(6, 31, 8), "a-much-t");
  EXPECT_EQ(t.machine.AttrAt(38, 9), kHighlight);  // the bar stops on the last interior row
  const std::vector<uint8_t> during = PageBytes();
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      // Skips the window's own rectangle, frame included; all other cells must still hold the
      // pattern.
      if (col >= 30 && col <= 39 && row >= 5 && row <= 10) continue;
      // Two bytes a cell and 160 a row, counted from 0: column 40 of row 5 is at 4 * 160 + 39 * 2
      // = 718, with its attribute at 719.
      const std::size_t at = static_cast<std::size_t>((row - 1) * 160 + (col - 1) * 2);
      // ASSERT ends the test at the first stray cell instead of reporting up to 1940 of them.
      ASSERT_EQ(during[at], before[at]) << col << "," << row;
      ASSERT_EQ(during[at + 1], before[at + 1]) << col << "," << row;
    }

  Toolkit again;
  DefineListWindow();
  TypeKeys(again.machine, kDown + kDown + kDown + kDown + kDown + "\r");
  // Five Downs from item 1 stop at item 4, the last one with a row.
  EXPECT_EQ(PickList(kListWindow, items, 6, kNormal, kHighlight, kLeftRight), 4);
}

TEST(PickList, AWindowWithScreenObjectsShowsThemInsteadOfTheItems) {
  Toolkit t;
  DefineListWindow();
  // The elements must be in the list before PickList opens the window, because opening is what
  // draws them.
  AppendObject(kListWindow, 'T', 1, 1, 0x4F, "Own one ");
  AppendObject(kListWindow, 'T', 1, 2, 0x4F, "Own two ");
  RunUntilWaiting([&] { PickList(kListWindow, kColours, 2, kNormal, kHighlight, kLeftRight); });
  EXPECT_EQ(t.machine.RowText(6, 31, 8), "Own one ");
  EXPECT_EQ(t.machine.AttrAt(31, 6), 0x4F);  // nothing highlighted until the bar moves

  Toolkit again;
  DefineListWindow();
  AppendObject(kListWindow, 'T', 1, 1, 0x4F, "Own one ");
  AppendObject(kListWindow, 'T', 1, 2, 0x4F, "Own two ");
  TypeKeys(again.machine, kDown);
  RunUntilWaiting([&] { PickList(kListWindow, kColours, 2, kNormal, kHighlight, kLeftRight); });
  // The first Down recolours both rows: the row the bar leaves loses its own 0x4F for the normal
  // attribute, while the element's text stays.
  EXPECT_EQ(again.machine.AttrAt(31, 6), kNormal);
  EXPECT_EQ(again.machine.AttrAt(31, 7), kHighlight);
  EXPECT_EQ(again.machine.RowText(7, 31, 8), "Own two ");
}

}  // namespace
