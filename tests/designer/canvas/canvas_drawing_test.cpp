// The canvas's drawing: the empty screen window, one object of each kind, the whole design,
// and an object taken off the screen, also for records that no designer would write.
#include <gtest/gtest.h>

#include <string>

#include "tests/designer/canvas_fixtures.h"

namespace {

using namespace loxtrim_test;

TEST(WorkArea, AColouredBackgroundFillsTheScreenWindowWhiteOnItsColourOnABlackScreen) {
  Canvas d;
  // The arguments are top row, left column, bottom row, right column and background; both edges
  // belong to the window.
  SetScreenWindow(3, 5, 10, 20, 7);
  RedrawWorkArea();
  const pc::ScriptedMachine& m = d.machine;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const bool inside = row >= 3 && row <= 10 && col >= 5 && col <= 20;
      EXPECT_EQ(m.CharAt(col, row), ' ') << col << "," << row;
      if (inside) {
        // The background 7 is in the high half of the attribute and white, 15, in the low half.
        EXPECT_EQ(m.AttrAt(col, row), 0x7F) << col << "," << row;
      } else {
        // Only the background bits are compared, as the foreground of a blank cannot be seen.
        EXPECT_EQ(m.AttrAt(col, row) & 0xF0, 0x00) << "black outside: " << col << "," << row;
      }
    }
  }
  // CursorAt gives the column first, so this is the window's top left cell, row 3, column 5.
  EXPECT_EQ(CursorAt(m), std::make_pair(5, 3));
  // The console's background is shared state, which drawing the window must not leave on the
  // window's colour.
  EXPECT_EQ((pc::TextAttribute() >> 4) & 7, 1) << "the console background is blue again";
}

TEST(WorkArea, BlackOrMonochromeShowsAnOutlineOnTheWindowsOwnEdgeCells) {
  struct Case {
    const char* behaviour;
    bool monochrome;
    int16_t background;
  };
  // Either condition alone is enough for the outline: black on a colour display, or a monochrome
  // display with a background other than black.
  for (const Case& c : {Case{"a black window on a colour display", false, 0},
                        Case{"a white window on a monochrome display", true, 7}}) {
    Canvas d(pc::ScriptedOptions{.monochrome = c.monochrome});
    SetScreenWindow(4, 10, 8, 30, c.background);
    RedrawWorkArea();
    const pc::ScriptedMachine& m = d.machine;
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        const bool inside = row >= 4 && row <= 8 && col >= 10 && col <= 30;
        const bool edge = inside && (row == 4 || row == 8 || col == 10 || col == 30);
        EXPECT_EQ(m.CharAt(col, row), ' ') << c.behaviour;
        // The comparison works both ways: each edge cell has 0xF0 and no other cell of the page
        // does. The characters are blanks, so the attribute alone makes the outline.
        EXPECT_EQ(m.AttrAt(col, row) == 0xF0, edge) << c.behaviour << ": " << col << "," << row;
      }
    }
    EXPECT_EQ(CursorAt(m), std::make_pair(10, 4)) << c.behaviour;
  }
}

TEST(WorkArea, AScreenWindowOutsideThePageFromAFileIsCutToThePage) {
  for (int16_t background : {0, 3}) {
    Canvas d;
    // Each edge lies off the page: rows -4 to 40 and columns -10 to 300 leave rows 1 to 25 and
    // columns 1 to 80.
    SetScreenWindow(-4, -10, 40, 300, background);
    // Copied before the drawing, so that a write past the last row shows up as a difference.
    const std::vector<uint8_t> beyond = BeyondThePage();
    RedrawWorkArea();
    EXPECT_EQ(BeyondThePage(), beyond) << "nothing is written below row 25";
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        EXPECT_EQ(d.machine.AttrAt(col, row), background == 0 ? 0x0F : 0x3F)
            << "the fill covers the page, and the outline's edges lie off it: " << col << "," << row;
      }
    }
    EXPECT_EQ(CursorAt(d.machine), std::make_pair(1, 1));
  }
}

// One record and the complete list of cells it may change. `attr` is the byte expected on the
// page, which can differ from the record's wider Atr: 0x71E is shown as 0x1E.
struct DrawCase {
  const char* behaviour;
  DesignRec rec;
  std::vector<std::tuple<int, int, char>> cells;  // column, row, character
  uint8_t attr;
};

void ExpectDrawn(const DrawCase& c) {
  Canvas d;
  // The page before the drawing is the base of the expected one, so a cell that is not listed must
  // keep both its character and its attribute.
  const std::vector<uint8_t> blank = PageBytes();
  const std::vector<uint8_t> beyond = BeyondThePage();
  const DesignRec before = c.rec;
  DrawObject(c.rec);
  std::vector<uint8_t> expected = blank;
  for (const auto& [col, row, ch] : c.cells) {
    // A row is 160 bytes, a character and an attribute for each of 80 columns. Column 10 of row 5
    // has its character at byte 658 and its attribute at 659.
    expected[(row - 1) * 160 + (col - 1) * 2] = static_cast<uint8_t>(ch);
    expected[(row - 1) * 160 + (col - 1) * 2 + 1] = c.attr;
  }
  EXPECT_EQ(PageBytes(), expected) << c.behaviour;
  EXPECT_EQ(BeyondThePage(), beyond) << c.behaviour;
  ExpectSameEntry(c.rec, before, "the record is not changed");
}

TEST(DrawObject, EachKindShowsItsCellsInItsAttribute) {
  // A DesignRec lists type, row, column, attribute, length and text, while the expected cells name
  // the column before the row.
  const DrawCase cases[] = {
      {"a text from its cell to the right", Text(5, 10, 0x1E, "Name"),
       {{10, 5, 'N'}, {11, 5, 'a'}, {12, 5, 'm'}, {13, 5, 'e'}}, 0x1E},
      {"a horizontal text likewise", DesignRec{'H', 7, 3, 0x0F, 3, ToStr80("\xC4\xC4\xC4")},
       {{3, 7, '\xC4'}, {4, 7, '\xC4'}, {5, 7, '\xC4'}}, 0x0F},
      {"a field as blanks of its length, whatever its text", DesignRec{'F', 2, 40, 0xCF, 3, ToStr80("abc")},
       {{40, 2, ' '}, {41, 2, ' '}, {42, 2, ' '}}, 0xCF},
      {"a vertical text downward", Vertical(7, 3, 0x8E, "\xB3\xC5\xB3"),
       {{3, 7, '\xB3'}, {3, 8, '\xC5'}, {3, 9, '\xB3'}}, 0x8E},
      {"only the attribute's low byte counts", DesignRec{'T', 1, 1, 0x71E, 1, ToStr80("x")}, {{1, 1, 'x'}}, 0x1E},
      {"control characters are written as they are", Text(3, 3, 0x07, "\x07\x0A"), {{3, 3, '\x07'}, {4, 3, '\x0A'}}, 0x07},
      {"a type the designer does not know shows nothing", DesignRec{'Q', 5, 5, 0x1F, 3, ToStr80("abc")}, {}, 0},
  };
  for (const DrawCase& c : cases) ExpectDrawn(c);
}

// A text is drawn as the generated program draws it: at the length of its text, whatever its
// Len, and past column 80 on at the start of the next row; nothing lands off the page.
TEST(DrawObject, RecordsFromAForeignScreenFileAreDrawnAsTheGeneratedProgramDrawsThem) {
  // Horizontal kinds treat the page as one run of cells. Row 5, column -1 is cell 4 * 80 - 2 = 318
  // counted from 0, which is column 79 of row 4. A vertical text has no such wrap and ends at row
  // 25.
  const DrawCase cases[] = {
      {"a vertical text stops at row 25", Vertical(23, 80, 0x1F, "abcde"), {{80, 23, 'a'}, {80, 24, 'b'}, {80, 25, 'c'}}, 0x1F},
      {"a text past column 80 goes on at the next row's start", DesignRec{'T', 5, 77, 0x1F, 6, ToStr80("abcdef")},
       {{77, 5, 'a'}, {78, 5, 'b'}, {79, 5, 'c'}, {80, 5, 'd'}, {1, 6, 'e'}, {2, 6, 'f'}}, 0x1F},
      {"a horizontal text likewise", DesignRec{'H', 5, 80, 0x1F, 1, ToStr80("\xC4\xC4")}, {{80, 5, '\xC4'}, {1, 6, '\xC4'}}, 0x1F},
      {"a field past column 80 likewise", DesignRec{'F', 5, 79, 0x4E, 3, Str80{}}, {{79, 5, ' '}, {80, 5, ' '}, {1, 6, ' '}}, 0x4E},
      {"a text on row 25 stops at the page's last cell", DesignRec{'T', 25, 79, 0x1F, 4, ToStr80("abcd")},
       {{79, 25, 'a'}, {80, 25, 'b'}}, 0x1F},
      {"a text left of column 1 starts at the end of the row above", DesignRec{'T', 5, -1, 0x1F, 4, ToStr80("abcd")},
       {{79, 4, 'a'}, {80, 4, 'b'}, {1, 5, 'c'}, {2, 5, 'd'}}, 0x1F},
      {"a text shorter than its length is drawn at its own length", DesignRec{'T', 6, 1, 0x1F, 4, ToStr80("ab")},
       {{1, 6, 'a'}, {2, 6, 'b'}}, 0x1F},
      {"a text longer than its length is drawn whole", DesignRec{'T', 6, 1, 0x1F, 2, ToStr80("abcd")},
       {{1, 6, 'a'}, {2, 6, 'b'}, {3, 6, 'c'}, {4, 6, 'd'}}, 0x1F},
      {"a text of length 0 is drawn whole too", DesignRec{'H', 6, 1, 0x1F, 0, ToStr80("\xCD\xCD")},
       {{1, 6, '\xCD'}, {2, 6, '\xCD'}}, 0x1F},
      {"a row below 25 shows nothing", Text(26, 1, 0x1F, "abc"), {}, 0},
      {"a negative length shows nothing", DesignRec{'F', 6, 1, 0x1F, -5, Str80{}}, {}, 0},
  };
  for (const DrawCase& c : cases) ExpectDrawn(c);

  Canvas d;
  // Read before the drawing, since a field of 300 cells from the start of row 9 would run over
  // this cell if its length were not cut to 80.
  const uint8_t untouched = d.machine.AttrAt(1, 10);
  DrawObject(DesignRec{'F', 9, 1, 0x4E, 300, Str80{}});
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(d.machine.AttrAt(col, 9), 0x4E) << "a field above 80 is drawn as 80 cells";
  EXPECT_EQ(d.machine.AttrAt(1, 10), untouched) << "and not on the next row";
}

TEST(RedrawDesign, ShowsTheLiveEntriesInTableOrderOverTheEmptyWindow) {
  Canvas d;
  SetScreenWindow(2, 2, 20, 70, 1);
  // Entry 1 is the header, so the objects added below become entries 2, 3 and 4.
  DesignTable[1] = DesignRec{'B', 2, 70, 1, 2 * 256 + 20, ToStr80("ValidScreenFile")};
  AddObject(Text(5, 10, 0x1E, "AAAAAA"));
  AddObject(Text(5, 12, 0x4F, "BB"));
  AddObject(DesignRec{'X', 8, 10, 0x1E, 3, ToStr80("old")});
  RedrawDesign();
  const pc::ScriptedMachine& m = d.machine;
  // The A's take columns 10 to 15 and the B's 12 and 13, so column 14 has the first text's
  // attribute again.
  EXPECT_EQ(m.RowText(5, 10, 6), "AABBAA") << "the later entry covers the earlier one";
  EXPECT_EQ(m.AttrAt(12, 5), 0x4F);
  EXPECT_EQ(m.AttrAt(14, 5), 0x1E);
  EXPECT_EQ(m.RowText(8, 10, 3), "   ") << "a deleted entry is not drawn";
  // This is the window's own fill, white on 1, and not the 0x1E of the deleted entry.
  EXPECT_EQ(m.AttrAt(10, 8), 0x1F);
  EXPECT_EQ(m.RowText(2, 2, 15), std::string(15, ' ')) << "the header is never drawn";
  EXPECT_EQ(CursorAt(m), std::make_pair(2, 2));
}

TEST(RedrawDesign, AFullTableIsDrawnToItsLastEntryAndNoFurther) {
  Canvas d;
  SetScreenWindow(1, 1, 25, 80, 0);
  // The columns stop at 78, so both letters fit in the row and no text wraps onto another.
  for (int i = 2; i <= MaxEntries; ++i) AddObject(Text(static_cast<int16_t>(1 + i % 25), static_cast<int16_t>(1 + i % 78), 0x1F, "ab"));
  ASSERT_EQ(EntryCount, MaxEntries);
  RedrawDesign();
  // Entry 300 goes to row 1, column 67. No earlier entry touches these two cells, so the letters
  // there cannot come from another one.
  EXPECT_EQ(d.machine.RowText(1 + 300 % 25, 1 + 300 % 78, 2), "ab") << "entry 300 is drawn";
}

// Erasing, then drawing the design again from the table, gives the same characters and
// background colours: the erase takes off everything that was drawn, a text's own cells as
// well as its Len cells.
TEST(EraseObject, BlanksExactlyTheObjectsCellsInTheWindowsBackgroundAndMarksItDeleted) {
  // The lengths and texts disagree on purpose: a Len far above the text's 80 characters, texts
  // longer than their Len that may wrap to the next row, a text shorter than its Len, and a
  // vertical one cut at row 25.
  const DesignRec objects[] = {
      Text(5, 10, 0x1E, "Name"),
      Field(6, 20, 0xCF, 12),
      DesignRec{'H', 7, 3, 0x0F, 3, ToStr80("\xC4\xC4\xC4")},
      Vertical(3, 40, 0x8E, "\xB3\xB3\xB3\xB3"),
      Vertical(23, 60, 0x1F, "abcdef"),
      DesignRec{'T', 9, 70, 0x1F, 200, ToStr80(std::string(80, 'w'))},
      DesignRec{'T', 11, 5, 0x1F, 3, ToStr80("longer than its length")},
      DesignRec{'H', 12, 75, 0x1F, 2, ToStr80("\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4")},
      DesignRec{'T', 13, 5, 0x1F, 20, ToStr80("short")},
  };
  for (const DesignRec& object : objects) {
    // A new canvas for each object keeps the entry numbers fixed: "keep" is entry 2 and the object
    // under test is entry 3.
    Canvas d;
    SetScreenWindow(1, 1, 25, 80, 2);
    AddObject(Text(4, 1, 0x1F, "keep"));
    AddObject(object);
    RedrawDesign();
    const std::vector<uint8_t> beyond = BeyondThePage();
    EraseObject(3);
    EXPECT_EQ(DesignTable[3].Typ, 'X') << View(object.Txt);
    // The window's background 2 in the high half, 0 for black in the low half.
    EXPECT_EQ(DesignTable[3].Atr, 0x20) << "black on the window's background";
    EXPECT_EQ(BeyondThePage(), beyond);
    // The erased page has to be copied before RedrawDesign, which skips the deleted entry and so
    // shows the page as if the object had never been drawn.
    const std::vector<uint8_t> erased = PageBytes();
    RedrawDesign();
    const std::vector<uint8_t> redrawn = PageBytes();
    for (std::size_t i = 0; i < erased.size(); i += 2) {
      EXPECT_EQ(erased[i], redrawn[i]) << "cell " << i / 2 << " of " << View(object.Txt);
      // Only the background bits can match: the erase leaves black on 2, 0x20, where the window's
      // fill is white on 2, 0x2F. On blanks the two look the same.
      EXPECT_EQ(erased[i + 1] & 0x70, redrawn[i + 1] & 0x70) << "cell " << i / 2 << " of " << View(object.Txt);
    }
    EXPECT_EQ(d.machine.RowText(4, 1, 4), "keep");
  }
}

TEST(EraseObject, LeavesTheScreenAloneForEntriesThatAreNotLiveObjects) {
  Canvas d;
  SetScreenWindow(1, 1, 25, 80, 1);
  AddObject(Text(4, 1, 0x1F, "keep"));
  AddObject(DesignRec{'X', 4, 1, 0x1F, 4, ToStr80("keep")});
  RedrawDesign();
  const std::vector<uint8_t> page = PageBytes();
  // In turn: below the table, the header, a deleted entry, one above EntryCount, which is 3 here,
  // and one past the table's end.
  for (int16_t index : {-1, 0, 1, 3, 4, MaxEntries + 1}) EraseObject(index);
  EXPECT_EQ(PageBytes(), page);
  // The live entry must not be marked either, although the deleted one covers the same cells.
  EXPECT_EQ(DesignTable[2].Typ, 'T');
  EXPECT_EQ(DesignTable[4].Typ, ' ') << "an entry above EntryCount is left as it is";
}

}  // namespace
