// The store dialog: its six steps forward and back, Esc, the store question, the bounds of the
// length, the text line, and the sample of the chosen colours.
#include <gtest/gtest.h>

#include <string>

#include "designer/common/designer_state.h"
#include "designer/store/store_field_dialog.h"
#include "tests/designer/canvas_fixtures.h"
#include "toolkit/field_edit.h"

namespace {

using namespace loxtrim_test;

// The prompt window open over a canvas of rows 3-20 and columns 5-60, as F1 leaves it for the
// dialog, with the placement cell at (col, row).
struct Dialog : Canvas {
  Placement placement{};
  // The window's right column is 60 and its bottom row 20, so the default cell leaves 60 - 10 + 1
  // = 51 cells to the right and 20 - 12 + 1 = 9 rows downward. Tests of the length choose another
  // cell to change this room.
  explicit Dialog(int col = 10, int row = 12, pc::ScriptedOptions options = {}) : Canvas(options) {
    SetScreenWindow(3, 5, 20, 60, 1);
    RedrawDesign();
    placement.CurCol = static_cast<uint8_t>(col);
    placement.CurRow = static_cast<uint8_t>(row);
    placement.Answer = 'N';
    WinOpen(3);
  }
  // For dialogs that end: the keys must lead to a stored or a cancelled object, after which the
  // placement and the design can be read.
  void Run(const std::string& keys) {
    TypeKeys(machine, keys);
    StoreFieldDialog(placement);
  }
  void RunUntilWaiting(const std::string& keys) {
    TypeKeys(machine, keys);
    // The qualified name is needed, since this member hides the free function of the same name. It
    // stops the dialog at the first key that was not typed, which leaves its screen in place to be
    // read.
    loxtrim_test::RunUntilWaiting([this] { StoreFieldDialog(placement); });
  }
};

const std::string kLength = kClearField;  // the length typed over the offered one
// Right in a list keeps the value already set, whereas Enter takes the highlighted item, which is
// the first when a list opens. Three Rights therefore keep black, white and no blinking, while
// three Enters would give black on black.
const std::string kKeep3 = kRight + kRight + kRight;
// A text in white on black, steady: the offered values kept up to the length step.
const std::string kToLength = "\r" + kKeep3;

struct StepCase {
  const char* behaviour;
  std::string keys;
  DesignRec stored;  // at (10, 12)
};

// Choose counts items from 1, but colours count from 0: Choose(2) and Choose(15) give blue 1 and
// yellow 14, thus 1 * 16 + 14 = 0x1E. A text that fills its length moves on to the store question
// by itself, so "Name" at length 4 is followed directly by Y. A shorter one needs Enter and is
// padded with blanks: after N the offered length is 51 again, and x is stored with 50 blanks.
TEST(StoreFieldSteps, MoveForwardAndBackAsTheKeysSay) {
  const StepCase cases[] = {
      {"Left in the first step does nothing and Right keeps the type",
       kLeft + kRight + Choose(2) + Choose(15) + Choose(1) + kLength + "4\r" + "Name" + "Y", Text(12, 10, 0x1E, "Name")},
      {"Left in the background list goes back to the type",
       "\r" + kLeft + Choose(2) + Choose(5) + Choose(16) + Choose(2) + kLength + "6\r" + "Y", Field(12, 10, 0xCF, 6)},
      {"Right keeps each colour and the blinking",
       "\r" + kRight + kRight + kRight + kLength + "3\r" + "abc" + "Y", Text(12, 10, 0x0F, "abc")},
      {"Lt. Blue, item 10 of the foreground list, moves forward to the blinking",
       "\r\r" + Choose(10) + Choose(1) + kLength + "2\r" + "ab" + "Y", Text(12, 10, 0x09, "ab")},
      {"Left in the blinking list goes back to the foreground",
       "\r\r\r" + kLeft + Choose(3) + "\r" + kLength + "1\r" + "a" + "Y", Text(12, 10, 0x02, "a")},
      {"Up in the length step goes back to the blinking",
       "\r" + kRight + kRight + "\r" + kUp + Choose(2) + kLength + "3\r" + "abc" + "Y", Text(12, 10, 0x8F, "abc")},
      {"code 10 in the length step goes back too",
       "\r" + kRight + kRight + "\r" + kCode10 + Choose(2) + kLength + "3\r" + "abc" + "Y", Text(12, 10, 0x8F, "abc")},
      {"Down in the length step goes forward with the length typed",
       kToLength + kLength + "4" + kDown + "abcd" + "Y", Text(12, 10, 0x0F, "abcd")},
      {"Ctrl+K in the length step goes forward too",
       kToLength + kLength + "2" + kCtrlK + "ab" + "Y", Text(12, 10, 0x0F, "ab")},
      {"Up in the text step goes back to the length, which is asked again",
       kToLength + kLength + "5\r" + "ab" + kUp + kLength + "2\r" + "\r" + "Y", Text(12, 10, 0x0F, "ab")},
      {"code 10 in the text step goes back too",
       kToLength + kLength + "5\r" + "ab" + kCode10 + kLength + "3\r" + "\r" + "Y", Text(12, 10, 0x0F, "ab ")},
      {"a text typed at a greater length is cut to the length chosen since",
       kToLength + kLength + "5\r" + "abcd" + kUp + kLength + "2\r" + "\r" + "Y", Text(12, 10, 0x0F, "ab")},
      {"an input field goes from the length straight to the store question",
       Choose(2) + kKeep3 + kLength + "7\r" + "Y", Field(12, 10, 0x0F, 7)},
      {"a type switched to a field and back keeps the text typed",
       kToLength + kLength + "3\r" + "ab" + kUp + kUp + kLeft + kLeft + kLeft + Choose(2) + kRight + kRight + kRight +
           kUp + kLeft + kLeft + kLeft + Choose(1) + kRight + kRight + kRight + "\r" + "\r" + "Y",
       Text(12, 10, 0x0F, "ab ")},
      {"Down in the text step with no text stores blanks of the length",
       kToLength + kLength + "4\r" + kDown + "Y", Text(12, 10, 0x0F, "    ")},
      {"Enter with no text keeps the text field open",
       kToLength + kLength + "2\r" + "\r" + "ok" + "y", Text(12, 10, 0x0F, "ok")},
      {"N to the store question starts over with the first values",
       Choose(2) + Choose(3) + Choose(3) + Choose(2) + kLength + "3\r" + "N" + kToLength + "\r" + "x\r" + "Y",
       Text(12, 10, 0x0F, "x" + std::string(50, ' '))},
  };
  for (const StepCase& c : cases) {
    Dialog d;
    d.Run(c.keys);
    EXPECT_FALSE(d.placement.Cancelled) << c.behaviour;
    // One entry more than the empty design's 1. The assertion ends the test here on failure, so
    // that an entry that was not stored is not compared.
    ASSERT_EQ(EntryCount, 2) << c.behaviour;
    ExpectSameEntry(DesignTable[2], c.stored, c.behaviour);
    ExpectSameEntry(NewObject, c.stored, c.behaviour);
    EXPECT_TRUE(FileLoaded) << c.behaviour;
    EXPECT_EQ(d.machine.KeysLeft(), 0u) << c.behaviour;
  }
}

TEST(StoreFieldSteps, EscInAnyStepStoresNothing) {
  // One run of keys for each of the six steps: type, background, foreground, blinking, length and
  // text. The text is left shorter than its length, so the dialog is still in that step when Esc
  // comes.
  const std::string steps[] = {
      "", "\r", "\r\r", "\r\r\r", "\r\r\r\r", kToLength + kLength + "3\r" + "a",
  };
  for (const std::string& before : steps) {
    Dialog d;
    d.Run(before + kEsc);
    // The number of keys typed names the failing step, as the keys themselves are mostly control
    // codes.
    EXPECT_TRUE(d.placement.Cancelled) << before.size();
    EXPECT_EQ(EntryCount, 1) << before.size();
    EXPECT_FALSE(FileLoaded) << before.size();
    EXPECT_EQ(d.machine.KeysLeft(), 0u) << before.size();
  }
}

TEST(StoreFieldSteps, TheStoreQuestionStandsOnThePromptsMessageLine) {
  Dialog d;
  // A field has no text step, so the fourth Enter, which accepts the offered length, leads
  // straight to the store question.
  d.RunUntilWaiting(Choose(2) + "\r\r\r\r");
  EXPECT_EQ(d.machine.RowText(2, 21, 21), "Store field? (Y/N): ?");
  EXPECT_EQ(d.machine.AttrAt(21, 2), 0x1F);
}

TEST(StoreFieldSteps, NeverAppendsPastTheLastEntry) {
  Dialog d;
  // Only the count is raised, which is enough to make the table full. Y is then answered as a
  // cancellation instead of writing beyond the last entry.
  EntryCount = MaxEntries;
  d.Run(Choose(2) + "\r\r\r\r" + "Y");
  EXPECT_TRUE(d.placement.Cancelled);
  EXPECT_EQ(EntryCount, MaxEntries);
}

TEST(StoreFieldLength, WithThePlacementOnTheRightColumnTheOnlyLengthIsOne) {
  Dialog d(60, 12);
  d.RunUntilWaiting("\r\r\r\r");
  EXPECT_EQ(d.machine.RowText(4, 64, 2), "1_") << "the length offered";
  Dialog e(60, 12);
  // 2 exceeds the one cell of room and 0 is below the least length, so each beeps and the length
  // is asked again; 1 is accepted. The field is cleared before each new number.
  e.Run(kToLength + kLength + "2\r" + kLength + "0\r" + kLength + "1\r" + "a" + "Y");
  EXPECT_EQ(ErrorBeeps(e.machine), 2);
  ExpectSameEntry(DesignTable[2], Text(12, 60, 0x0F, "a"), "one cell");
}

TEST(StoreFieldLength, IsShownAtColumns64And65InTheFieldColours) {
  for (bool monochrome : {false, true}) {
    Dialog d(10, 12, pc::ScriptedOptions{.monochrome = monochrome});
    d.RunUntilWaiting("\r\r\r\r");
    // 60 - 10 + 1 = 51, counting the placement cell itself.
    EXPECT_EQ(d.machine.RowText(4, 64, 2), "51") << "the room to the right edge";
    EXPECT_EQ(d.machine.AttrAt(64, 4), 0xF0) << "the cursor cell";
    EXPECT_EQ(d.machine.AttrAt(65, 4), monochrome ? 0x07 : 0x4E);
  }
}

TEST(StoreFieldLength, AVerticalTextIsBoundedByTheRoomBelow) {
  Dialog d(10, 18);
  d.RunUntilWaiting(Choose(4) + "\r\r\r");
  EXPECT_EQ(d.machine.RowText(4, 64, 2), "3_") << "rows 18 to 20";
  Dialog e(10, 18);
  // From row 18 to the bottom row 20 there are three cells, so 4 is refused although the row has
  // 51 cells to the right.
  e.Run(Choose(4) + kKeep3 + kLength + "4\r" + kLength + "3\r" + "\xB3\xB3\xB3" + "Y");
  EXPECT_EQ(ErrorBeeps(e.machine), 1);
  ExpectSameEntry(DesignTable[2], Vertical(18, 10, 0x0F, "\xB3\xB3\xB3"), "three cells down");
}

TEST(StoreFieldLength, ALengthBeyondTheRoomOfTheTypeChosenSinceIsCutToTheRoom) {
  Dialog d(58, 5);  // 3 cells to the right, 16 rows below
  // A vertical text may have length 10 here, as 16 rows are free. Two Ups and three Lefts return
  // to the type list, Text is chosen, and three Rights lead to the length again, which now offers
  // 60 - 58 + 1 = 3.
  d.RunUntilWaiting(Choose(4) + "\r\r\r" + kLength + "10\r" + "\xB3" + kUp + kUp + kLeft + kLeft + kLeft + Choose(1) +
                    kRight + kRight + kRight);
  EXPECT_EQ(d.machine.RowText(4, 64, 2), "3_");
}

// The field is as wide as the offered length. Column 3 leaves 80 - 3 + 1 = 78 cells, which fit
// between the frame's sides in columns 2 to 79. Column 2 leaves 79, which cover the left side too,
// and column 1 leaves 80, which cover both.
TEST(StoreFieldText, IsTypedOnThePromptsTextLineAndAWideFieldStartsOnTheFrameColumn) {
  struct Case {
    int col;       // placement column in a window of the whole screen
    int first;     // first screen column of the text field
    int last;
  };
  for (const Case& c : {Case{3, 2, 79}, Case{2, 1, 79}, Case{1, 1, 80}}) {
    Canvas d;
    SetScreenWindow(1, 1, 25, 80, 0);
    Placement placement{};
    placement.CurCol = static_cast<uint8_t>(c.col);
    placement.CurRow = 10;
    WinOpen(3);
    // Type, three lists and the offered length, each accepted with Enter; the dialog then waits in
    // the empty text field.
    TypeKeys(d.machine, "\r\r\r\r\r");
    RunUntilWaiting([&] { StoreFieldDialog(placement); });
    EXPECT_EQ(d.machine.AttrAt(c.first, 3), 0xF0) << c.col << ": the cursor cell first";
    EXPECT_EQ(d.machine.CharAt(c.last, 3), '_') << c.col;
    EXPECT_EQ(d.machine.AttrAt(c.last, 3), 0x4E) << c.col;
    if (c.first > 1) {
      EXPECT_EQ(d.machine.CharAt(c.first - 1, 3), 179) << c.col << ": the frame stays";
    }
    if (c.last < 80) {
      EXPECT_EQ(d.machine.CharAt(c.last + 1, 3), 179) << c.col << ": the frame stays";
    }
  }
}

TEST(StoreFieldText, HorizontalAndVerticalTextsTakeLineDrawingCharactersOnly) {
  Dialog d;
  // The accepted codes run from 179 to 218, and 178 and 219 lie just outside them at either end.
  // The three refused characters take no place, so 179, 218 and 196 fill the length of 3.
  d.Run(Choose(3) + kKeep3 + kLength + "3\r" + "a\xB3\xB2\xDA\xDB\xC4" + "Y");
  EXPECT_EQ(ErrorBeeps(d.machine), 3) << "a, 178 and 219 are refused";
  ExpectSameEntry(DesignTable[2], DesignRec{'H', 12, 10, 0x0F, 3, ToStr80("\xB3\xDA\xC4")}, "line characters");
  CharSet lines;
  lines.IncludeRange(179, 218);
  // The set is a global and still holds the line characters after the dialog has returned.
  EXPECT_EQ(MaskChars, lines);
}

struct SampleCase {
  const char* behaviour;
  std::string keys;
  // Eleven characters wide, from column 68 to 78 of the prompt's row 4; both end cells are looked
  // at for the colour.
  const char* sample;
  uint8_t attr;
};

TEST(StoreFieldSample, ShowsTheChosenColoursAfterTheLengthLabel) {
  // The sample follows each choice at once, before the remaining steps are done. With blue chosen
  // and the foreground list still open, it shows blue with the first foreground, white: 1 * 16 +
  // 15 = 0x1F.
  const SampleCase cases[] = {
      {"white on black when the dialog starts", "", " ABCD 1234 ", 0x0F},
      {"eleven blanks for a field", Choose(2), "           ", 0x0F},
      {"the background chosen", "\r" + Choose(2), " ABCD 1234 ", 0x1F},
      {"yellow on blue", "\r" + Choose(2) + Choose(15), " ABCD 1234 ", 0x1E},
      {"blinking white on red", "\r" + Choose(5) + Choose(16) + Choose(2), " ABCD 1234 ", 0xCF},
      {"the first values again after N", Choose(2) + Choose(5) + "\r\r" + kLength + "2\r" + "N", " ABCD 1234 ", 0x0F},
  };
  for (const SampleCase& c : cases) {
    Dialog d;
    d.RunUntilWaiting(c.keys);
    EXPECT_EQ(d.machine.RowText(4, 68, 11), c.sample) << c.behaviour;
    EXPECT_EQ(d.machine.AttrAt(68, 4), c.attr) << c.behaviour;
    EXPECT_EQ(d.machine.AttrAt(78, 4), c.attr) << c.behaviour;
  }
}

TEST(StoreFieldSample, AttributeIsBackgroundTimesSixteenPlusForegroundPlus128WhenBlinking) {
  struct Case {
    int16_t back, fore;
    char blink;
    uint8_t attr;
  };
  // The second case adds up to 4 * 16 + 15 + 128 = 207, or 0xCF. The last gives 255, the highest
  // value the attribute byte can hold.
  for (const Case& c : {Case{1, 14, 'N', 0x1E}, Case{4, 15, 'Y', 0xCF}, Case{0, 0, 'N', 0x00}, Case{7, 15, 'Y', 0xFF}}) {
    Placement placement{};
    placement.BackColour = c.back;
    placement.ForeColour = c.fore;
    placement.Blink = c.blink;
    EXPECT_EQ(ObjectAttribute(placement), c.attr);
  }
}

struct ListCase {
  const char* behaviour;
  std::string keys;
  int x1, y1;  // the list window's frame corner
  // Written with their padding, since the highlight and the comparison cover the blanks around
  // each name.
  std::vector<std::string> items;
};

TEST(StoreFieldLists, OpenBelowTheirLabelsWithTheFirstItemHighlighted) {
  const ListCase cases[] = {
      {"the types in window 4", "", 2, 5, {"  Text     ", "  Field    ", "  Horiz    ", "  Vert     "}},
      {"the backgrounds in window 5", "\r", 14, 5,
       {"  Black     ", "  Blue      ", "  Green     ", "  Cyan      ", "  Red       ", "  Magenta   ", "  Brown     ",
        "  Lt. Gray  "}},
      {"the foregrounds in window 6", "\r\r", 27, 5,
       {" Black      ", " Blue       ", " Green      ", " Cyan       ", " Red        ", " Magenta    ", " Brown      ",
        " Lt. Gray   ", " Dk. Gray   ", " Lt. Blue   ", " Lt. Green  ", " Lt. Cyan   ", " Lt. Red    ", " Lt.Magena  ",
        " Yellow     ", " White      "}},
      {"blinking in window 7", "\r\r\r", 40, 5, {"     No     ", "     Yes    "}},
      {"a list opened again starts on its first item, whatever was chosen", "\r" + Choose(5) + kLeft, 14, 5,
       {"  Black     ", "  Blue      ", "  Green     ", "  Cyan      ", "  Red       ", "  Magenta   ", "  Brown     ",
        "  Lt. Gray  "}},
  };
  for (const ListCase& c : cases) {
    Dialog d;
    d.RunUntilWaiting(c.keys);
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      // The items begin one row below and one column right of the frame's corner. Item 0 carries
      // the highlight even when the list is reopened after Red was chosen.
      const int row = c.y1 + 1 + static_cast<int>(i);
      EXPECT_EQ(d.machine.RowText(row, c.x1 + 1, static_cast<int>(c.items[i].size())), c.items[i]) << c.behaviour;
      EXPECT_EQ(d.machine.AttrAt(c.x1 + 1, row), i == 0 ? 0x4E : 0x1F) << c.behaviour << " " << c.items[i];
    }
  }
}

TEST(StoreFieldLists, HighlightInReverseOnAMonochromeDisplay) {
  Dialog d(10, 12, pc::ScriptedOptions{.monochrome = true});
  d.RunUntilWaiting("");
  // The type list's frame corner is at column 2, row 5, so its first item starts at column 3, row
  // 6.
  EXPECT_EQ(d.machine.AttrAt(3, 6), 0x70);
  EXPECT_EQ(d.machine.AttrAt(3, 7), 0x07);
}

}  // namespace
