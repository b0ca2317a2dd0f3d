// F1 on the canvas: new objects of every kind in their colours, and the question about the
// object already under the cursor or under the new object's span.
#include <gtest/gtest.h>

#include <string>

#include "designer/common/designer_state.h"
#include "designer/editing/canvas_loop.h"
#include "designer/editing/canvas_place.h"
#include "designer/store/store_field_dialog.h"
#include "tests/designer/canvas_fixtures.h"

namespace {

using namespace loxtrim_test;

// A blue screen window of rows 3-20 and columns 5-60 on the canvas, cursor at (5, 3).
struct BlueCanvas : Canvas {
  // The constructor sets only the window. A test adds its objects next and then calls Open, whose
  // redraw shows them together.
  BlueCanvas() { SetScreenWindow(3, 5, 20, 60, 1); }
  void Open() { RedrawDesign(); }
};

// The cursor moved from (5, 3) to (col, row).
std::string MoveTo(int col, int row) { return Repeat(kRight, col - 5) + Repeat(kDown, row - 3); }

// The keys describe the dialog's answers, and the stored record is the entry they must produce, at
// row 4 and column 7 in all the cases.
struct PlaceCase {
  const char* behaviour;
  ObjectKeys keys;
  DesignRec stored;
  std::vector<std::pair<int, int>> cells;  // where the object shows, in order of its text
};

// The attribute is the background times 16 plus the foreground, plus 128 for blinking. White (15)
// on red (4) with blinking gives 128 + 64 + 15 = 0xCF, and yellow (14) on green (2) with blinking
// gives 0xAE.
TEST(PlaceObject, F1StoresAndDrawsEachKindWithItsColoursAndBlinking) {
  const std::string line(5, '\xC4');
  const PlaceCase cases[] = {
      {"a text in yellow on blue", {'T', 1, 14, false, 4, "Name"}, Text(4, 7, 0x1E, "Name"),
       {{7, 4}, {8, 4}, {9, 4}, {10, 4}}},
      {"a blinking field in white on red", {'F', 4, 15, true, 6, ""}, Field(4, 7, 0xCF, 6),
       {{7, 4}, {8, 4}, {9, 4}, {10, 4}, {11, 4}, {12, 4}}},
      {"a horizontal line", {'H', 0, 10, false, 5, line}, DesignRec{'H', 4, 7, 0x0A, 5, ToStr80(line)},
       {{7, 4}, {8, 4}, {9, 4}, {10, 4}, {11, 4}}},
      {"a vertical line", {'V', 2, 14, true, 3, "\xB3\xC5\xB3"}, Vertical(4, 7, 0xAE, "\xB3\xC5\xB3"),
       {{7, 4}, {7, 5}, {7, 6}}},
      {"a text shorter than its length, padded with blanks", {'T', 0, 15, false, 6, "ab"},
       DesignRec{'T', 4, 7, 0x0F, 6, ToStr80("ab    ")}, {{7, 4}, {8, 4}, {9, 4}, {10, 4}, {11, 4}, {12, 4}}},
  };
  for (const PlaceCase& c : cases) {
    BlueCanvas d;
    d.Open();
    TypeKeys(d.machine, MoveTo(7, 4) + kF1 + DialogKeys(c.keys));
    RunUntilWaiting([] { EditScreen(); });
    // The count includes the header in entry 1, so the first object placed is entry 2. The check
    // is an ASSERT because the lines below read that entry.
    ASSERT_EQ(EntryCount, 2) << c.behaviour;
    ExpectSameEntry(DesignTable[2], c.stored, c.behaviour);
    ExpectSameEntry(NewObject, c.stored, c.behaviour);
    EXPECT_TRUE(FileLoaded) << c.behaviour;
    // A field is stored with an empty text but shows as blanks in its colours. The 6 is the length
    // of the one field case, so a field case of another length needs this line changed too.
    const std::string shown = c.stored.Typ == 'F' ? std::string(6, ' ') : std::string(View(c.stored.Txt));
    // The cells follow the order of the text, so a vertical text is checked downwards and the
    // other kinds to the right.
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
      const auto [col, row] = c.cells[i];
      EXPECT_EQ(d.machine.CharAt(col, row), static_cast<uint8_t>(shown[i])) << c.behaviour << " cell " << i;
      EXPECT_EQ(d.machine.AttrAt(col, row), c.stored.Atr) << c.behaviour << " cell " << i;
    }
    EXPECT_EQ(WinStack, nullptr) << "the prompt window is closed: " << c.behaviour;
    EXPECT_EQ(d.machine.RowText(1, 1, 80), std::string(80, ' ')) << "the top of the canvas is back: " << c.behaviour;
    EXPECT_EQ(CursorAt(d.machine), std::make_pair(7, 4)) << c.behaviour;
    EXPECT_TRUE(d.machine.Screen().cursorVisible) << c.behaviour;
  }
}

TEST(PlaceObject, EscInTheDialogStoresAndDrawsNothing) {
  BlueCanvas d;
  d.Open();
  const std::vector<uint8_t> page = PageBytes();
  // Two steps are accepted with Enter before Esc gives up, so answers already taken must leave no
  // trace. F10 then leaves the canvas.
  TypeKeys(d.machine, kF1 + "\r\r" + kEsc + kF10);
  EditScreen();
  EXPECT_EQ(EntryCount, 1);
  EXPECT_FALSE(FileLoaded);
  EXPECT_EQ(PageBytes(), page);
}

// Entry 2: "AAAAAA" at columns 10-15 of row 5, white on blue.
struct CanvasWithText : BlueCanvas {
  // The object has to be in the table before Open draws it.
  CanvasWithText() {
    AddObject(Text(5, 10, 0x1F, "AAAAAA"));
    Open();
  }
};

TEST(CurrentFieldQuestion, F1OnAnObjectAsksAboutIt) {
  CanvasWithText d;
  // Column 12 is the third cell of the old text, which shows that the question comes up inside an
  // object and not just at its start.
  TypeKeys(d.machine, MoveTo(12, 5) + kF1);
  RunUntilWaiting([] { EditScreen(); });
  const std::string question = "Fields overlap. Replace current field? (Y/N/O/R): ";
  // The question is 50 characters long, and the "?" in the 51st cell marks the answer still
  // awaited.
  EXPECT_EQ(d.machine.RowText(2, 21, 51), question + "?");
  EXPECT_EQ(d.machine.AttrAt(21, 2), 0x1F) << "in the prompt's own colours";
  EXPECT_EQ(MenuBeeps(d.machine), 1);
}

TEST(CurrentFieldQuestion, NLeavesEverythingAsItWas) {
  CanvasWithText d;
  const std::vector<uint8_t> page = PageBytes();
  TypeKeys(d.machine, MoveTo(12, 5) + kF1 + "xN" + kF10);
  EditScreen();
  EXPECT_EQ(EntryCount, 2);
  EXPECT_EQ(DesignTable[2].Typ, 'T');
  EXPECT_FALSE(FileLoaded);
  EXPECT_EQ(PageBytes(), page) << "an answer outside Y, N, O, R is not taken";
}

// The lower-case "y" answers the question about the current field, the first "Y" the one about the
// next field, and the last "Y" confirms the store. The new text covers columns 12-14, so columns
// 10, 11 and 15 of the old one are left to be blanked. The old entry stays in the table as type X,
// and the new one goes in behind it.
TEST(CurrentFieldQuestion, YReplacesTheOldObjectWhoseOtherCellsTurnBlank) {
  CanvasWithText d;
  // The new span ends on the old object too, so the length step asks about it once more.
  TypeKeys(d.machine, MoveTo(12, 5) + kF1 + "y" + KeysToLength({'T', 0, 14, false, 3, ""}) + "Y" + "new" + "Y" + kF10);
  EditScreen();
  EXPECT_EQ(DesignTable[2].Typ, 'X');
  ExpectSameEntry(DesignTable[3], Text(5, 12, 0x0E, "new"), "the new object");
  EXPECT_EQ(d.machine.RowText(5, 10, 6), "  new ");
  EXPECT_EQ(d.machine.AttrAt(10, 5), 0x10) << "black on the window's blue";
  EXPECT_EQ(d.machine.AttrAt(15, 5), 0x10);
  EXPECT_EQ(d.machine.AttrAt(12, 5), 0x0E);
}

TEST(CurrentFieldQuestion, YThenEscKeepsTheOldObjectInTheTableAndOnScreen) {
  CanvasWithText d;
  const std::vector<uint8_t> page = PageBytes();
  // The answer Y only notes the replacement, and nothing is erased until the new object is stored.
  // Esc after four accepted steps therefore leaves both the table and the page alone.
  TypeKeys(d.machine, MoveTo(12, 5) + kF1 + "Y" + "\r\r\r\r" + kEsc + kF10);
  EditScreen();
  EXPECT_EQ(EntryCount, 2);
  EXPECT_EQ(DesignTable[2].Typ, 'T');
  EXPECT_EQ(PageBytes(), page);
}

TEST(CurrentFieldQuestion, OKeepsBothAndTheNewObjectIsOnTopAlsoAfterARedraw) {
  CanvasWithText d;
  // "xy" covers columns 12-13 of the old columns 10-15. The O is given twice because the new span
  // also ends on the old text, which brings the second question.
  TypeKeys(d.machine, MoveTo(12, 5) + kF1 + "O" + KeysToLength({'T', 4, 15, false, 2, ""}) + "O" + "xy" + "Y" + kF10);
  EditScreen();
  EXPECT_EQ(DesignTable[2].Typ, 'T');
  EXPECT_EQ(DesignTable[3].Typ, 'T');
  EXPECT_EQ(d.machine.RowText(5, 10, 6), "AAxyAA");
  // The first check sees what the store drew. The redraw builds the page again from the table,
  // where the newer entry has to come out on top by its position.
  RedrawDesign();
  EXPECT_EQ(d.machine.RowText(5, 10, 6), "AAxyAA");
  EXPECT_EQ(d.machine.AttrAt(12, 5), 0x4F);
}

// Column 12 lies in both texts: entry 2 covers columns 10-15 and entry 3 covers 8-17. R takes the
// lower index, entry 2, and opens no dialog, so the F10 typed next leaves the canvas.
TEST(CurrentFieldQuestion, RRemovesOnlyTheObjectWithTheLowerIndexAndTheRedrawShowsTheOther) {
  BlueCanvas d;
  AddObject(Text(5, 10, 0x1F, "AAAAAA"));
  AddObject(Text(5, 8, 0x4E, "BBBBBBBBBB"));
  d.Open();
  TypeKeys(d.machine, MoveTo(12, 5) + kF1 + "r" + kF10);
  EditScreen();
  EXPECT_EQ(DesignTable[2].Typ, 'X');
  EXPECT_EQ(DesignTable[3].Typ, 'T');
  EXPECT_EQ(EntryCount, 3) << "the deleted entry still counts";
  EXPECT_EQ(d.machine.RowText(5, 8, 10), "BBBBBBBBBB");
  EXPECT_EQ(CursorAt(d.machine), std::make_pair(12, 5));
  EXPECT_EQ(WinStack, nullptr);
}

TEST(CurrentFieldQuestion, AskedAboutAVerticalTextOnAnyOfItsCellsAndRTakesAllOfThem) {
  BlueCanvas d;
  AddObject(Vertical(4, 9, 0x1E, "\xB3\xB3\xB3"));
  d.Open();
  // The cursor is on row 6, the last cell of a text that starts at row 4, so the search has to
  // follow a vertical text downwards. The R must then blank rows 4 to 6.
  TypeKeys(d.machine, MoveTo(9, 6) + kF1 + "R" + kF10);
  EditScreen();
  EXPECT_EQ(DesignTable[2].Typ, 'X');
  for (int row = 4; row <= 6; ++row) EXPECT_EQ(d.machine.CharAt(9, row), ' ') << row;
}

TEST(CurrentFieldQuestion, NotAskedOnACellCoveredOnlyByDeletedObjects) {
  BlueCanvas d;
  // Type X marks a deleted object. It keeps its position and length in the table, so only its type
  // stops the question from being asked.
  AddObject(DesignRec{'X', 5, 10, 0x1F, 6, ToStr80("AAAAAA")});
  d.Open();
  TypeKeys(d.machine, MoveTo(12, 5) + kF1);
  RunUntilWaiting([] { EditScreen(); });
  EXPECT_EQ(MenuBeeps(d.machine), 0);
  EXPECT_EQ(d.machine.RowText(6, 3, 11), "  Text     ") << "the type list is open";
}

// The new text at column 15 of row 5 runs into "ZZZ" at columns 20-22.
struct SpanCase : BlueCanvas {
  // The old text starts five cells to the right of the new one. A new length of 5 ends at column
  // 19 and is free, while 6 ends at column 20 on the first "Z" and 8 ends at column 22 on the
  // last.
  SpanCase() {
    AddObject(Text(5, 20, 0x1F, "ZZZ"));
    Open();
  }
  // These keys go as far as entering the length, so whatever a test adds answers the question
  // about the next field.
  std::string UpToLength(int length) { return MoveTo(15, 5) + kF1 + KeysToLength({'T', 0, 14, false, length, ""}); }
};

TEST(NextFieldQuestion, ALengthRunningIntoAnObjectAsksAboutItInBlackOnLightGrey) {
  SpanCase d;
  TypeKeys(d.machine, d.UpToLength(8));
  RunUntilWaiting([] { EditScreen(); });
  const std::string question = "Fields overlap. Replace Next field?: (Y/N/O) : ";
  EXPECT_EQ(d.machine.RowText(2, 21, 48), question + "?");
  EXPECT_EQ(d.machine.AttrAt(21, 2), 0x70);
  // The question takes 47 cells from column 21, so the answer stands in the 48th, at column 68, in
  // colours of its own.
  EXPECT_EQ(d.machine.AttrAt(21 + 48 - 1, 2), 0x1F) << "the answer is white on blue";
  EXPECT_EQ(MenuBeeps(d.machine), 1);
}

TEST(NextFieldQuestion, YErasesTheObjectAfterTheStoreAndOKeepsBoth) {
  struct AnswerCase {
    const char* behaviour;
    char answer;
    char oldType;           // entry 2, "ZZZ" at columns 20-22, after the store
    const char* cells;      // columns 15-22 of row 5
    uint8_t lastCellAttr;   // column 22
  };
  // With length 6 the new text covers columns 15-20 and hides one "Z". Y blanks the other two in
  // the window's blue, 0x10, while O leaves them as they were, 0x1F.
  const AnswerCase cases[] = {
      {"Y erases the old object after the store", 'Y', 'X', "abcdef  ", 0x10},
      {"O keeps both objects", 'O', 'T', "abcdefZZ", 0x1F},
  };
  for (const AnswerCase& c : cases) {
    SpanCase d;
    TypeKeys(d.machine, d.UpToLength(6) + c.answer + "abcdef" + "Y" + kF10);
    EditScreen();
    EXPECT_EQ(DesignTable[2].Typ, c.oldType) << c.behaviour;
    EXPECT_EQ(d.machine.RowText(5, 15, 8), c.cells) << c.behaviour;
    EXPECT_EQ(d.machine.AttrAt(22, 5), c.lastCellAttr) << c.behaviour;
  }
}

TEST(NextFieldQuestion, NSendsTheUserBackToTheLength) {
  SpanCase d;
  // After N the length is typed again as 5, which ends at column 19, just before the old text, so
  // the question does not return.
  TypeKeys(d.machine, d.UpToLength(8) + "N" + Retyped("5\r") + "abcde" + "Y" + kF10);
  EditScreen();
  EXPECT_EQ(DesignTable[2].Typ, 'T');
  ExpectSameEntry(DesignTable[3], Text(5, 15, 0x0E, "abcde"), "the shorter object");
  EXPECT_EQ(MenuBeeps(d.machine), 1) << "a length that is free asks nothing";
}

TEST(NextFieldQuestion, TheReplacementIsDroppedWhenTheDialogStartsOver) {
  SpanCase d;
  // The N after "abcdef" refuses the store and starts the dialog over. The second object covers
  // only columns 15-17, so the Y given for the first one must no longer count, or "ZZZ" would be
  // erased without having been asked about.
  TypeKeys(d.machine, d.UpToLength(6) + "Y" + "abcdef" + "N" + DialogKeys({'T', 0, 14, false, 3, "abc"}) + kF10);
  EditScreen();
  EXPECT_EQ(DesignTable[2].Typ, 'T');
  EXPECT_EQ(d.machine.RowText(5, 15, 8), "abc  ZZZ");
}

TEST(NextFieldQuestion, EscAfterYErasesNothing) {
  SpanCase d;
  // Esc comes after the Y but before the store, so the replacement agreed to is dropped with the
  // dialog.
  TypeKeys(d.machine, d.UpToLength(6) + "Y" + kEsc + kF10);
  EditScreen();
  EXPECT_EQ(EntryCount, 2);
  EXPECT_EQ(DesignTable[2].Typ, 'T');
  EXPECT_EQ(d.machine.RowText(5, 20, 3), "ZZZ");
}

TEST(NextFieldQuestion, TheSameObjectCanBeOfferedByBothQuestions) {
  CanvasWithText d;
  // Columns 12-14 lie wholly inside the old text at columns 10-15. O keeps that object, which is
  // then found again when the length is checked: two questions and two beeps for one entry.
  TypeKeys(d.machine, MoveTo(12, 5) + kF1 + "O" + KeysToLength({'T', 0, 14, false, 3, ""}));
  RunUntilWaiting([] { EditScreen(); });
  EXPECT_EQ(d.machine.RowText(2, 21, 35), "Fields overlap. Replace Next field?");
  EXPECT_EQ(MenuBeeps(d.machine), 2);
}

TEST(NextFieldQuestion, CurrentYAndNextYOnTwoObjectsEraseBoth) {
  CanvasWithText d;
  AddObject(Text(5, 20, 0x1F, "ZZZ"));
  RedrawDesign();
  // The new text covers columns 12-21. It starts on entry 2 and ends on entry 3, and the one
  // question about the next field concerns entry 3 although the span crosses the rest of entry 2
  // as well.
  TypeKeys(d.machine, MoveTo(12, 5) + kF1 + "Y" + KeysToLength({'T', 0, 14, false, 10, ""}) + "Y" + "0123456789" +
                          "Y" + kF10);
  EditScreen();
  EXPECT_EQ(DesignTable[2].Typ, 'X');
  EXPECT_EQ(DesignTable[3].Typ, 'X');
  // Columns 10-11 are left over from the first old text and column 22 from the second, so these
  // must turn blank around the ten digits.
  EXPECT_EQ(d.machine.RowText(5, 10, 13), "  0123456789 ");
  EXPECT_EQ(d.machine.AttrAt(10, 5), 0x10);
  EXPECT_EQ(d.machine.AttrAt(22, 5), 0x10);
  EXPECT_EQ(d.machine.AttrAt(21, 5), 0x0E) << "the new object is drawn after the erases";
}

}  // namespace
