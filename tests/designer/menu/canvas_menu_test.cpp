// The menu's ways into the canvas: 3 on a new screen window, 6 on the design in memory, 1 on
// a design just loaded, and back to the menu with F10.
#include <gtest/gtest.h>

#include <string>

#include "designer/common/designer_state.h"
#include "platform/testing/scripted_disk.h"
#include "tests/designer/canvas_fixtures.h"
#include "tests/designer/screen_file_fixtures.h"

namespace {

using namespace loxtrim_test;

// The Designer base is built before the disk member, and DOS is started on the disk only once both
// exist.
struct LoxtrimOnDisk : Designer {
  pc::ScriptedDisk disk;
  LoxtrimOnDisk() { disk.StartDos(); }
};

// 3 with the screen window rows 5-15, columns 10-50 in cyan; then "Hello" in yellow on blue
// placed at (12, 6).
const std::string kDefineCyanWindow = "3" + Retyped("5\r") + Retyped("10\r") + Retyped("15\r") + Retyped("50\r") + Choose(4);
// The cursor starts in the window's corner (10, 5); two steps right and one down bring it to (12,
// 6) before F1 opens the dialog. Background 1 with foreground 14 gives the attribute 0x1E.
const std::string kPlaceHello = kRight + kRight + kDown + kF1 + DialogKeys({'T', 1, 14, false, 5, "Hello"});

void ExpectCyanWindowWithHello(const pc::ScriptedMachine& m) {
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const bool hello = row == 6 && col >= 12 && col <= 16;
      const bool inside = row >= 5 && row <= 15 && col >= 10 && col <= 50;
      // Inside the window 0x3F is background 3 with foreground 15. Outside, the expected value is
      // the cell's own attribute without its high half, so the check asks for a black background
      // and accepts whatever foreground is there.
      const uint8_t attr = hello ? 0x1E : inside ? 0x3F : m.AttrAt(col, row) & 0x0F;
      EXPECT_EQ(m.AttrAt(col, row), attr) << col << "," << row;
      if (!hello) {
        EXPECT_EQ(m.CharAt(col, row), ' ') << col << "," << row;
      }
    }
  }
  EXPECT_EQ(m.RowText(6, 12, 5), "Hello");
}

TEST(MenuToCanvas, ThreeShowsTheEmptyScreenWindowWithTheCursorInItsCorner) {
  LoxtrimOnDisk d;
  // The keys run out while the canvas is open, so the checks look at the canvas and not at the
  // menu.
  d.RunLoxtrim(kDefineCyanWindow);
  EXPECT_EQ(WinStack, nullptr) << "the menu is closed";
  EXPECT_EQ(d.machine.AttrAt(10, 5), 0x3F);
  EXPECT_EQ(d.machine.AttrAt(9, 5) & 0xF0, 0x00);
  EXPECT_EQ(CursorAt(d.machine), std::make_pair(10, 5));
  EXPECT_TRUE(d.machine.Screen().cursorVisible);
}

TEST(MenuToCanvas, F1PlacesATextThatTheCanvasShows) {
  LoxtrimOnDisk d;
  d.RunLoxtrim(kDefineCyanWindow + kPlaceHello);
  ExpectCyanWindowWithHello(d.machine);
  EXPECT_TRUE(FileLoaded);
  EXPECT_EQ(CursorAt(d.machine), std::make_pair(12, 6));
}

TEST(MenuToCanvas, F10ReturnsToTheMenuAndSixResumesOnTheSameScreen) {
  LoxtrimOnDisk d;
  d.RunLoxtrim(kDefineCyanWindow + kPlaceHello + kF10 + "6");
  ExpectCyanWindowWithHello(d.machine);
  EXPECT_EQ(WinStack, nullptr);
  // Resuming puts the cursor back in the window's corner, not at (12, 6), where it stood when F10
  // was pressed.
  EXPECT_EQ(CursorAt(d.machine), std::make_pair(10, 5));
}

TEST(MenuToCanvas, ASavedScreenLoadedWithOneShowsTheSameScreen) {
  LoxtrimOnDisk d;
  // B saves and keeps the design; 2 saves it again and clears it; 1 loads it back.
  d.RunLoxtrim(kDefineCyanWindow + kPlaceHello + kF10 + "B\r" + "2\r" + "1\r");
  ExpectCyanWindowWithHello(d.machine);
  EXPECT_EQ(EntryCount, 2);
  // The header holds left 10, right 50, background 3, bottom 15 and top 5. An object record gives
  // its row before its column, so 6, 12 is the cell (12, 6).
  EXPECT_EQ(d.disk.ReadBack("SCREEN.DAT"),
            HeaderRecord(10, 50, 3, 15, 5) + ObjectRecord('T', 6, 12, 0x1E, 5, "Hello"));
}

TEST(MenuToCanvas, OneShowsTheObjectsOfTheLoadedFileInTableOrder) {
  LoxtrimOnDisk d;
  d.disk.MakeFile("SCREEN.DAT", HeaderRecord(1, 80, 0, 25, 1) + ObjectRecord('T', 3, 4, 0x1F, 4, "AAAA") +
                                    ObjectRecord('V', 2, 5, 0x4E, 3, "xyz") + ObjectRecord('X', 8, 8, 0x1F, 3, "old"));
  d.RunLoxtrim("1\r");
  // The text fills columns 4 to 7 of row 3. The vertical text starts at row 2 in column 5, so its
  // second letter, y, lands on row 3 over the second A.
  EXPECT_EQ(d.machine.RowText(3, 4, 4), "AyAA") << "the vertical text, later in the file, covers the text";
  EXPECT_EQ(d.machine.CharAt(5, 2), 'x');
  EXPECT_EQ(d.machine.CharAt(5, 4), 'z');
  EXPECT_EQ(d.machine.RowText(8, 8, 3), "   ") << "a deleted record is not drawn";
  EXPECT_EQ(d.machine.AttrAt(1, 1), 0xF0) << "the black window's outline";
  EXPECT_EQ(WinStack, nullptr);
}

TEST(MenuToCanvas, AFileWithForeignRecordsIsShownWithoutWritingBeyondThePage) {
  LoxtrimOnDisk d;
  // The left edge -5, right edge 200, bottom row 40 and top row 0 all lie off the page.
  std::string file = HeaderRecord(-5, 200, 2, 40, 0);
  // Thirty letters down from row 20 would reach row 49; only rows 20 to 25 exist.
  file += ObjectRecord('V', 20, 80, 0x1F, 30, std::string(30, 'v'));
  file += ObjectRecord('F', 25, 70, 0x4E, 500, "");
  file += ObjectRecord('T', -3, 1, 0x1F, 5, "never");
  // Q is a record type that is not drawn, so its cells must stay blank.
  file += ObjectRecord('Q', 5, 5, 0x1F, 5, "seen?");
  d.disk.MakeFile("SCREEN.DAT", file);
  // Taken before the run, so that the comparison afterwards shows up a write past the last cell of
  // the page.
  const std::vector<uint8_t> beyond = BeyondThePage();
  d.RunLoxtrim("1\r");
  EXPECT_EQ(BeyondThePage(), beyond);
  EXPECT_EQ(d.machine.CharAt(80, 24), 'v') << "the vertical text stops at row 25";
  EXPECT_EQ(d.machine.AttrAt(80, 25), 0x4E) << "where the field, drawn as 80 cells at most, covers it";
  EXPECT_EQ(d.machine.AttrAt(69, 25), 0x2F);
  EXPECT_EQ(d.machine.RowText(5, 5, 5), "     ");
  EXPECT_EQ(CursorAt(d.machine), std::make_pair(1, 1)) << "the corner of the window, cut to the page";
}

TEST(MenuToCanvas, ForeignRecordsCanBePlacedOnAndRemoved) {
  LoxtrimOnDisk d;
  d.disk.MakeFile("SCREEN.DAT", HeaderRecord(-5, 200, 2, 40, 0) + ObjectRecord('V', 20, 80, 0x1F, 30, std::string(30, 'v')));
  // The first F1 places "a" at (1, 1). Then 79 steps right and 21 down lead to (80, 22), a cell in
  // the middle of the vertical text, where F1 and R remove it.
  d.RunLoxtrim("1\r" + kF1 + DialogKeys({'T', 0, 15, false, 1, "a"}) + Repeat(kRight, 79) + Repeat(kDown, 21) +
                    kF1 + "R");
  // Removing only turns the type into X: the vertical text keeps slot 2, the new "a" has slot 3,
  // and the count does not go down.
  EXPECT_EQ(EntryCount, 3);
  EXPECT_EQ(DesignTable[2].Typ, 'X');
  EXPECT_EQ(d.machine.CharAt(80, 22), ' ');
  EXPECT_EQ(d.machine.CharAt(1, 1), 'a');
  EXPECT_EQ(CursorAt(d.machine), std::make_pair(80, 22));
}

}  // namespace
