// The canvas loop: the cursor inside the screen window, the keys it ignores, the colour chart,
// the full table, and the ways out.
#include <gtest/gtest.h>

#include <string>

#include "designer/common/cursor_shape.h"
#include "designer/editing/canvas_loop.h"
#include "platform/pc/keyboard.h"
#include "tests/designer/canvas_fixtures.h"

namespace {

using namespace loxtrim_test;

// A screen window of rows 3-4 and columns 5-7, the canvas on it with the cursor at (5, 3).
struct SmallCanvas : Canvas {
  // The window has to be set before the redraw, which draws the canvas from it. The arguments are
  // top row, left column, bottom row, right column and colour.
  SmallCanvas() {
    SetScreenWindow(3, 5, 4, 7, 1);
    RedrawDesign();
  }
};

// The keys are typed from the start cell (5, 3). The column and row are where the cursor ends, and
// the beeps count the moves refused at an edge.
struct MoveCase {
  const char* behaviour;
  std::string keys;
  int col;
  int row;
  int beeps;
};

TEST(CanvasCursor, MovesInsideTheScreenWindowAndBeepsAtItsEdges) {
  // In the fourth case two Rights reach column 7 and one Down reaches row 4, so the last Right and
  // the last Down are refused: two beeps at (7, 4). In the third, Ctrl+D twice, Ctrl+X, Ctrl+S and
  // Ctrl+E go right to 7, down to 4, left to 6 and up to 3.
  const MoveCase cases[] = {
      {"Up and Left at the top left corner beep and stay", kUp + kLeft, 5, 3, 2},
      {"Right and Down move one cell", kRight + kDown, 6, 4, 0},
      {"Ctrl+D, Ctrl+X, Ctrl+S and Ctrl+E are the arrows' twins", "\x04\x04\x18\x13\x05", 6, 3, 0},
      {"Down and Right at the bottom right corner beep and stay", kRight + kRight + kDown + kRight + kDown, 7, 4, 2},
      {"Ctrl+D and Ctrl+X beep at the edges too", "\x04\x04\x04\x18\x18", 7, 4, 2},
      {"F3, Home, PgUp, PgDn, letters, Enter and Esc do nothing", kF3 + kHome + kPgUp + kPgDn + "ab1 \r\x1b;<D", 5, 3, 0},
  };
  for (const MoveCase& c : cases) {
    SmallCanvas d;
    // F10 ends the loop. Without it EditScreen would ask for a key that was not typed, and the
    // script would throw.
    TypeKeys(d.machine, c.keys + kF10);
    const std::vector<uint8_t> page = PageBytes();
    EditScreen();
    EXPECT_EQ(CursorAt(d.machine), std::make_pair(c.col, c.row)) << c.behaviour;
    EXPECT_EQ(MenuBeeps(d.machine), c.beeps) << c.behaviour;
    EXPECT_EQ(PageBytes(), page) << "nothing is drawn: " << c.behaviour;
    EXPECT_EQ(WinStack, nullptr) << c.behaviour;
  }
}

// An arrow held against the screen window's edge beeps for each repeat that the keyboard
// buffer takes and loses the rest, so that F1 pressed after it opens the prompt once the 15
// keys in the buffer have beeped, not after one beep per repeat.
TEST(CanvasCursor, AnArrowHeldAgainstTheEdgeKeepsNoMoreThanTheKeyBufferBehindIt) {
  SmallCanvas d;
  TypeKeys(d.machine, Repeat(kUp, 150) + kF1);
  RunUntilWaiting([] { EditScreen(); });
  EXPECT_EQ(d.machine.RowText(2, 2, 12), "Field Text :") << "F1 has opened the prompt";
  // The repeats come for 6 s, in which the canvas beeps about 48 times; then the buffer's 15.
  const int whileHeld = 150 * pc::ScriptedMachine::kRepeatMilliseconds / 125;
  // The bound is 48 + 15 + 1 = 64 beeps, far below the 150 that one beep per repeat would give.
  EXPECT_LE(MenuBeeps(d.machine), whileHeld + static_cast<int>(pc::kKeyBufferKeys) + 1);
}

TEST(CanvasCursor, IsShownWhileTheCanvasWaitsAndHiddenWhenItEnds) {
  SmallCanvas d;
  // The cursor is hidden first, so that only the canvas can have made it visible.
  HideCursor();
  TypeKeys(d.machine, kRight);
  RunUntilWaiting([] { EditScreen(); });
  EXPECT_TRUE(d.machine.Screen().cursorVisible);
  EXPECT_EQ(CursorAt(d.machine), std::make_pair(6, 3));
}

TEST(CanvasCursor, F10AndCtrlZLeaveAtOnceWithTheCursorHidden) {
  for (const std::string& leave : {kF10, std::string("\x1a")}) {
    SmallCanvas d;
    // The Right behind the leave key is bait: if it were read, no key would be left and the cursor
    // would stand at column 7.
    TypeKeys(d.machine, kRight + leave + kRight);
    EditScreen();
    EXPECT_EQ(d.machine.KeysLeft(), 1u) << "the key after the leave key is not read";
    EXPECT_EQ(CursorAt(d.machine), std::make_pair(6, 3));
    EXPECT_FALSE(d.machine.Screen().cursorVisible);
  }
}

TEST(CanvasCursor, StaysInsideAScreenWindowThatAFileSetOffThePage) {
  Canvas d;
  // The window reaches beyond the 80 by 25 page, and only rows 1-25 and columns 70-80 can be used.
  // From (70, 1) the Up beeps, ten Rights reach column 80 and the eleventh beeps, which makes the
  // two beeps expected below.
  SetScreenWindow(-3, 70, 40, 200, 0);
  RedrawDesign();
  TypeKeys(d.machine, kUp + Repeat(kRight, 11) + kF10);
  EditScreen();
  EXPECT_EQ(CursorAt(d.machine), std::make_pair(80, 1));
  EXPECT_EQ(MenuBeeps(d.machine), 2);
}

TEST(ColourChart, F2ShowsTheChartUntilAKeyAndThenTheCanvasAsItWas) {
  SmallCanvas d;
  TypeKeys(d.machine, kF2);
  RunUntilWaiting([] { EditScreen(); });
  const pc::ScriptedMachine& m = d.machine;
  // Character 201 is the top left corner of a double frame in the PC character set.
  EXPECT_EQ(m.CharAt(6, 4), 201) << "window 8's double frame";
  EXPECT_EQ(m.RowText(6, 8, 8), " A1B2C3 ");
  EXPECT_EQ(m.AttrAt(8, 6), 0x00);
  // Chart columns are 8 cells apart and stand for the background, while rows stand for the
  // foreground. Column 4 starts at 8 + 32 = 40, row 14 is page row 20, and the attribute is 4 * 16
  // + 14 = 0x4E.
  EXPECT_EQ(m.AttrAt(8 + 8 * 4, 6 + 14), 0x4E) << "chart column 4, row 14: yellow on red";
  EXPECT_FALSE(m.Screen().cursorVisible);
}

TEST(ColourChart, TheKeyThatClosesTheChartAndKeysTypedMeanwhileAreThrownAway) {
  SmallCanvas d;
  const std::vector<uint8_t> page = PageBytes();
  // The "x" closes the chart, and the Right and Down waiting behind it must be dropped. If they
  // were kept, the cursor would end at (7, 4) instead of (6, 3).
  TypeKeys(d.machine, kF2 + "x" + kRight + kDown);
  // Scan codes 77 and 68 are Right and F10. They are held back until the program asks for a key,
  // so they are not thrown away with the keys typed ahead.
  d.machine.TypeWhenAskedKey(pc::KeyEvent{0, 77, 0});
  d.machine.TypeWhenAskedKey(pc::KeyEvent{0, 68, 0});
  EditScreen();
  EXPECT_EQ(PageBytes(), page);
  EXPECT_EQ(CursorAt(d.machine), std::make_pair(6, 3)) << "only the Right typed after the chart closed moves";
  EXPECT_EQ(WinStack, nullptr);
}

// The table's entry 1 is the header, so it holds 299 objects, deleted ones included.
struct FullTable : Canvas {
  // Deleted entries fill the table as well as live ones do, and because they are not drawn and
  // raise no overlap question, F1 meets nothing but the size check. The cursor is placed after the
  // redraw, at a cell away from row 25.
  explicit FullTable(int objects) {
    SetScreenWindow(1, 1, 25, 80, 1);
    for (int i = 0; i < objects; ++i) AddObject(DesignRec{'X', 25, 1, 0x1F, 1, ToStr80("x")});
    RedrawDesign();
    pc::MoveCursor(10, 12);
  }
};

TEST(FullTable, F1ReportsItOnThePromptsMessageLine) {
  // The header and MaxEntries - 1 objects take up the whole table.
  FullTable d(MaxEntries - 1);
  TypeKeys(d.machine, kF1);
  RunUntilWaiting([] { EditScreen(); });
  const pc::ScriptedMachine& m = d.machine;
  const std::string message = "Table size reached. Save and re-load.";
  EXPECT_EQ(m.RowText(2, 21, static_cast<int>(message.size())), message);
  EXPECT_EQ(m.AttrAt(21, 2), 0x70) << "black on light grey";
  EXPECT_EQ(m.AttrAt(79, 2), 0x70) << "to the end of the line";
  EXPECT_EQ(m.RowText(2, 2, 12), "Field Text :") << "on the prompt window";
  EXPECT_EQ(MenuBeeps(m), 1);
  EXPECT_EQ((pc::TextAttribute()), 0x1F) << "the console is white on blue again";
}

TEST(FullTable, TheKeyAfterTheMessageClosesThePromptWithTheCanvasAsItWas) {
  FullTable d(MaxEntries - 1);
  const std::vector<uint8_t> page = PageBytes();
  // F1 brings up the message, F3 dismisses it and F10 leaves the canvas. F3 is an extended key, so
  // a second half left unread would reach the canvas as a key of its own.
  TypeKeys(d.machine, kF1 + kF3 + kF10);
  EditScreen();
  EXPECT_EQ(PageBytes(), page);
  EXPECT_EQ(EntryCount, MaxEntries);
  EXPECT_EQ(CursorAt(d.machine), std::make_pair(10, 12));
  EXPECT_EQ(d.machine.KeysLeft(), 0u) << "both halves of the extended key were read";
}

TEST(FullTable, With299EntriesOneMoreObjectIsStoredAndTheNextF1IsRefused) {
  // The header and MaxEntries - 2 objects leave one slot free.
  FullTable d(MaxEntries - 2);
  ObjectKeys object;
  object.length = 2;
  object.text = "ok";
  // The new text covers columns 10-11. The two Rights move to column 12, off the new object, so
  // that the second F1 meets the full table and not the overlap question.
  TypeKeys(d.machine, kF1 + DialogKeys(object) + kRight + kRight + kF1);
  RunUntilWaiting([] { EditScreen(); });
  EXPECT_EQ(EntryCount, MaxEntries);
  EXPECT_EQ(DesignTable[MaxEntries].Typ, 'T');
  EXPECT_EQ(d.machine.RowText(2, 21, 19), "Table size reached.");
  EXPECT_EQ(WinStack->Next, nullptr) << "only the prompt is open: no store dialog";
}

}  // namespace
