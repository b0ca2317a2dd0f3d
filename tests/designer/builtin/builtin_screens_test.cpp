// Loxtrim's own screens: the constant tables and the objects they append for windows 1, 3, 8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/builtin/builtin_screens.h"
#include "designer/common/designer_windows.h"
#include "designer/menu/main_menu.h"
#include "platform/pc/console.h"
#include "tests/loxtrim_test_support.h"
#include "toolkit/windows.h"

namespace {

using namespace loxtrim_test;

// Follows LLForward from the base until null, so the vector has the order of the list itself.
std::vector<const ScreenObjLL*> ListElements() {
  std::vector<const ScreenObjLL*> elements;
  for (const ScreenObjLL* e = LX_ScreenLLBase; e != nullptr; e = e->LLForward) elements.push_back(e);
  return elements;
}

// Compares an object of the list with its constant record, the texts by content through View. The
// index only labels a failure.
void ExpectElementIs(const ScreenObjLL& e, const FldTyp& rec, uint8_t win, int index) {
  EXPECT_EQ(e.LLWindow, win) << "element " << index;
  EXPECT_EQ(e.LLTyp, rec.Typ) << "element " << index;
  EXPECT_EQ(e.LLCol, rec.Col) << "element " << index;
  EXPECT_EQ(e.LLRow, rec.Row) << "element " << index;
  EXPECT_EQ(e.LLAtr, rec.Atr) << "element " << index;
  EXPECT_EQ(e.LLlen, rec.Len) << "element " << index;
  EXPECT_EQ(std::string(View(e.LLTxt)), std::string(View(rec.Txt))) << "element " << index;
}

TEST(BuiltinScreens, TheTablesLieColourChartThenMenuThenPrompt) {
  const auto* base = reinterpret_cast<const unsigned char*>(&BuiltinScreens);
  // Records are 86 bytes. The chart takes 0 to 127, the menu 128 to 144 and the prompt 145 to 147,
  // with no gap between them.
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(BuiltinScreens.MainMenu), base + 128 * 86);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(BuiltinScreens.FieldPrompt), base + 145 * 86);
  EXPECT_EQ(sizeof(BuiltinScreens), 148u * 86u);
}

TEST(BuiltinScreens, ColourChartCellsShowEveryForegroundOnEveryBackground) {
  for (int k = 0; k < kColourChartCount; ++k) {
    const FldTyp& rec = BuiltinScreens.ColourChart[k];
    EXPECT_EQ(rec.Typ, 'T') << k;
    // The background runs across and the foreground down: record 10 is at column 18, row 3, with
    // the attribute 33, which is colour 1 on background 2.
    EXPECT_EQ(rec.Col, 2 + 8 * (k % 8)) << k;
    EXPECT_EQ(rec.Row, 2 + k / 8) << k;
    EXPECT_EQ(rec.Atr, 16 * (k % 8) + k / 8) << k;
    EXPECT_EQ(rec.Len, 8) << k;
    EXPECT_EQ(std::string(View(rec.Txt)), " A1B2C3 ") << k;
  }
}

TEST(BuiltinScreens, MenuTableKeepsTheLengthsAsListedEvenWhereTheyDifferFromTheText) {
  const FldTyp& title = BuiltinScreens.MainMenu[0];
  EXPECT_EQ(title.Len, 31);
  EXPECT_EQ(std::string(View(title.Txt)), "** Loxtrim V1.3 Vistaform Utility **");
  const FldTyp& exitLine = BuiltinScreens.MainMenu[11];
  // 7 covers only "Q) Exit", though the text goes on after it.
  EXPECT_EQ(exitLine.Len, 7);
  EXPECT_EQ(std::string(View(exitLine.Txt)), "Q) Exit              E) RAZevi");
  EXPECT_EQ(View(BuiltinScreens.FieldPrompt[2].Txt).size(), 77u);
}

TEST(BuiltinScreens, MenuPromptAndChartAppendOneRunEachInCallOrder) {
  Designer d;
  MainMenuScreen(1);
  FieldPromptScreen(3);
  ColourChartScreen(8);

  const std::vector<const ScreenObjLL*> elements = ListElements();
  // 17 menu lines, 3 prompt lines and 128 chart cells. The assertion ends the test here on a wrong
  // count, before the fixed offsets 17 and 20 could index past the vector.
  ASSERT_EQ(elements.size(), 148u);
  for (int i = 0; i < kMainMenuCount; ++i) ExpectElementIs(*elements[i], BuiltinScreens.MainMenu[i], 1, i);
  for (int i = 0; i < kFieldPromptCount; ++i)
    ExpectElementIs(*elements[17 + i], BuiltinScreens.FieldPrompt[i], 3, 17 + i);
  for (int i = 0; i < kColourChartCount; ++i)
    ExpectElementIs(*elements[20 + i], BuiltinScreens.ColourChart[i], 8, 20 + i);
  // The list's second pointer has to follow the appends and stand on the last object.
  EXPECT_EQ(LX_ScreenObjLL, elements.back());
  // The flag must be set for the three windows that got objects and stay clear for the others.
  for (int win = 1; win <= kWindowCount; ++win)
    EXPECT_EQ(LX_RiteFlag[win], win == 1 || win == 3 || win == 8) << "window " << win;
}

TEST(BuiltinScreens, AppendingGoesAfterObjectsAlreadyInTheList) {
  Designer d;
  FieldPromptScreen(3);
  // Taken before the second append, to show that the head of the list does not move.
  const ScreenObjLL* first = LX_ScreenLLBase;
  MainMenuScreen(1);
  const std::vector<const ScreenObjLL*> elements = ListElements();
  ASSERT_EQ(elements.size(), 20u);
  EXPECT_EQ(elements.front(), first);
  // The prompt fills elements 0 to 2, so 3 is the first menu line, and its link must lead on to
  // the next.
  EXPECT_EQ(elements[3]->LLWindow, 1);
  EXPECT_EQ(elements[3]->LLForward, elements[4]);
}

// Window 8 as the canvas's F2 opens it.
TEST(BuiltinScreens, ColourChartWindowShowsEachColourPair) {
  Designer d;
  // The windows are defined and the objects appended before WinOpen, which is what brings them to
  // the screen.
  DefineDesignerWindows();
  ColourChartScreen(8);
  WinOpen(8);
  for (int c = 0; c < 8; ++c) {
    for (int r = 0; r < 16; ++r) {
      // The record's column 2 and row 2 count within the window, so the first cell is at screen
      // column 8, row 6, and the last starts at column 64, row 21.
      const int col = 6 + 2 + 8 * c, row = 4 + 2 + r;
      EXPECT_EQ(d.machine.RowText(row, col, 8), " A1B2C3 ") << c << "," << r;
      for (int i = 0; i < 8; ++i) EXPECT_EQ(d.machine.AttrAt(col + i, row), 16 * c + r) << c << "," << r;
    }
  }
}

TEST(BuiltinScreens, PromptWindowShowsItsLabelsAndTheTextFieldBar) {
  Designer d;
  DefineDesignerWindows();
  FieldPromptScreen(3);
  WinOpen(3);
  EXPECT_EQ(d.machine.RowText(2, 2, 12), "Field Text :");
  EXPECT_EQ(d.machine.AttrAt(2, 2), 0x1F);
  EXPECT_EQ(d.machine.RowText(3, 2, 78), std::string(78, ' '));
  // The bar is made of blanks, so only the attribute shows that it covers columns 2 to 79.
  for (int col = 2; col <= 79; ++col) EXPECT_EQ(d.machine.AttrAt(col, 3), 0x4E) << col;
  EXPECT_EQ(d.machine.RowText(4, 2, 66), "  Obj Type  : Background : Foreground :  Blinking  :  Length     :");
}

}  // namespace
