#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/pc/cp437.h"
#include "platform/pc/video.h"
#include "platform/testing/scripted_machine.h"
#include "platform/testing/scripted_terminal.h"
#include "tests/platform/platform_test_support.h"

namespace pc {
namespace {

using platform_test::Page;

// Starts from an empty string, so the result holds the bytes of this one call. The renderer is
// taken by non-const reference because each call also moves its record of the terminal on; a
// second call with the same page returns an empty string.
std::string Update(Renderer& renderer, const Page& page) {
  std::string out;
  renderer.Update(page.screen, out);
  return out;
}

// A renderer that has drawn `page` once, so that what follows is a change.
struct Shown {
  Renderer renderer;
  explicit Shown(const Page& page, ColourDepth depth = ColourDepth::kAnsi16,
                 TerminalKind kind = TerminalKind::kXterm, TerminalCharset charset = TerminalCharset::kUtf8)
      : renderer(depth, kind, charset) {
    Update(renderer, page);
  }
};

constexpr TerminalCharset kAscii = TerminalCharset::kAscii;

// The first byte above 0x7F, or -1.
int FirstHighByte(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (static_cast<uint8_t>(bytes[i]) >= 0x80) return static_cast<int>(i);
  return -1;
}

// Counts matches that do not overlap, stepping over each one found. `what` must not be empty: the
// search would then find the same place again without end.
std::size_t Count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

TEST(Renderer, NothingChangedSendsNothing) {
  Page page;
  Shown shown(page);
  EXPECT_EQ(Update(shown.renderer, page), "");
}

// Put takes the column first while the escape sequence has the row first, so (10, 5) becomes 5;10.
// Attribute 0x1F splits into foreground 15, sent as 97, and background 1, sent as 44. The last
// sequence returns the cursor to the top left corner, where the page has it.
TEST(Renderer, AChangedCellSendsItsPlaceColoursAndGlyphAndTheCursorGoesBack) {
  Page page;
  Shown shown(page);
  page.Put(10, 5, 'A', 0x1F);
  std::string out = Update(shown.renderer, page);
  EXPECT_EQ(out, "\x1B[5;10H\x1B[97;44mA\x1B[H");
  // The exact string is 19 bytes: 7 for the move, 8 for the colours, 1 for the glyph and 3 for the
  // way back.
  EXPECT_LE(out.size(), 20u);
}

TEST(Renderer, ACursorMoveSendsOnlyThePosition) {
  Page page;
  Shown shown(page);
  page.screen.cursorColumn = 40;
  page.screen.cursorRow = 12;
  EXPECT_EQ(Update(shown.renderer, page), "\x1B[12;40H");
  // The row is still 12 from the update before, so a column-only move is enough.
  page.screen.cursorColumn = 3;
  EXPECT_EQ(Update(shown.renderer, page), "\x1B[3G");
}

TEST(Renderer, ColoursAreMappedFromPcOrderToAnsiOrder) {
  struct Row {
    uint8_t attribute;
    const char* sgr;
  };
  const Row rows[] = {
      {0x00, "\x1B[30m"}, {0x01, "\x1B[34m"}, {0x02, "\x1B[32m"}, {0x03, "\x1B[36m"},
      {0x04, "\x1B[31m"}, {0x05, "\x1B[35m"}, {0x06, "\x1B[33m"}, {0x08, "\x1B[90m"},
      {0x09, "\x1B[94m"}, {0x0C, "\x1B[91m"}, {0x0E, "\x1B[93m"}, {0x0F, "\x1B[97m"},
      {0x17, "\x1B[44m"}, {0x47, "\x1B[41m"}, {0x67, "\x1B[43m"}, {0x87, "\x1B[5m"},
      {0xF1, "\x1B[34;47;5m"},
  };
  for (const Row& row : rows) {
    Page page;
    Shown shown(page);
    page.Put(2, 1, 'X', row.attribute);
    EXPECT_EQ(Update(shown.renderer, page), std::string("\x1B[C") + row.sgr + "X\r")
        << "attribute " << int(row.attribute);
  }
}

// Colour 6 is the palette's exception: brown is 170,85,0, with green halved, not the dark yellow
// 170,170,0 that its bits would give. Bright colours add 85 to every component, so 0x0D is
// 255,85,255. The cursor's return to column 1 is a one-byte carriage return here, where 16-colour
// mode sends a four-byte column move.
TEST(Renderer, TrueColourUsesTheVgaPalette) {
  struct Row {
    uint8_t attribute;
    const char* sgr;
  };
  const Row rows[] = {
      {0x01, "\x1B[38;2;0;0;170m"},
      {0x06, "\x1B[38;2;170;85;0m"},
      {0x0D, "\x1B[38;2;255;85;255m"},
      {0x37, "\x1B[48;2;0;170;170m"},
  };
  for (const Row& row : rows) {
    Page page;
    Shown shown(page, ColourDepth::kTrueColour);
    page.Put(2, 1, 'X', row.attribute);
    // The blank before it is written again: shorter than a move over it.
    EXPECT_EQ(Update(shown.renderer, page), std::string(" ") + row.sgr + "X\r") << "attribute " << int(row.attribute);
  }
  // Two values of the variable select 24-bit colour; another value, or a null pointer for an unset
  // variable, falls back to 16 colours.
  EXPECT_EQ(ColourDepthFromColorterm("truecolor"), ColourDepth::kTrueColour);
  EXPECT_EQ(ColourDepthFromColorterm("24bit"), ColourDepth::kTrueColour);
  EXPECT_EQ(ColourDepthFromColorterm("yes"), ColourDepth::kAnsi16);
  EXPECT_EQ(ColourDepthFromColorterm(nullptr), ColourDepth::kAnsi16);
}

// In 24-bit colour each change goes in the fewest bytes: a short run of unchanged cells is
// written again where that is shorter than a move, moves take their shortest exact form, and
// an SGR sequence carries only the parts that changed, or a reset when that is shorter.
TEST(Renderer, TrueColourSendsEachChangeInItsShortestForm) {
  struct Cell {
    int column;
    uint8_t character;
    uint8_t attribute;
  };
  // One change on row 3: `before` is on the terminal already, `after` is put over it, and `bytes`
  // is the second update alone. Cells in `before` that `after` does not name stay as they are, and
  // are the ones the renderer may write again instead of moving.
  struct Case {
    const char* what;
    std::vector<Cell> before;  // on row 3 of a page of blanks in white on blue (0x1F)
    std::vector<Cell> after;
    int cursorColumn;  // on row 3 after the change; before it, the cursor is at (1, 25)
    std::string bytes;
  };
  // The byte counts decide each case. Rewriting x, y and z takes 3 bytes against 4 for a move of
  // three columns, but passing over the 0x4F cell takes 3 bytes against two colour changes. From
  // column 6 to 40, the column move and a move right by 34 are both 5 bytes, and the column form
  // is expected. Going from 0x9F to 0x47 changes foreground, background and blink, so a leading 0
  // replaces the 25 that would end the blink and saves one byte.
  const Case cases[] = {
      {"a blank between two words is written, not moved over", {{10, 'a', 0x1F}, {12, 'b', 0x1F}},
       {{10, 'c', 0x1F}, {12, 'd', 0x1F}}, 13, "\x1B[3;10Hc d"},
      {"three cells of one look are written rather than moved over",
       {{10, 'a', 0x1F}, {11, 'x', 0x1F}, {12, 'y', 0x1F}, {13, 'z', 0x1F}, {14, 'b', 0x1F}},
       {{10, 'c', 0x1F}, {14, 'd', 0x1F}}, 15, "\x1B[3;10Hcxyzd"},
      {"a cell in another look is moved over: writing it takes two SGR sequences",
       {{10, 'a', 0x1F}, {11, 'x', 0x4F}, {12, 'b', 0x1F}}, {{10, 'c', 0x1F}, {12, 'd', 0x1F}}, 13,
       "\x1B[3;10Hc\x1B[Cd"},
      {"a long stretch is moved over by the shortest move", {{5, 'a', 0x1F}, {40, 'b', 0x1F}},
       {{5, 'c', 0x1F}, {40, 'd', 0x1F}}, 41, "\x1B[3;5Hc\x1B[40Gd"},
      {"only the part of the look that changed is sent", {{10, 'a', 0x1F}, {11, 'b', 0x1F}},
       {{10, 'c', 0x1F}, {11, 'd', 0x1C}}, 12, "\x1B[3;10Hc\x1B[38;2;255;85;85md"},
      {"a reset is sent where it is shorter than the changes", {{10, 'a', 0x9F}, {11, 'b', 0x1F}},
       {{10, 'c', 0x9F}, {11, 'd', 0x47}}, 12,
       "\x1B[3;10H\x1B[5mc\x1B[0;38;2;170;170;170;48;2;170;0;0md"},
      {"the cursor goes back by backspaces", {{10, 'a', 0x1F}}, {{10, 'c', 0x1F}}, 9, "\x1B[3;10Hc\b\b"},
      {"the cursor goes to the first column by a carriage return", {{10, 'a', 0x1F}}, {{10, 'c', 0x1F}}, 1,
       "\x1B[3;10Hc\r"},
      {"the cursor goes on over a cell by writing it", {{10, 'a', 0x1F}, {11, 'q', 0x1F}}, {{10, 'c', 0x1F}}, 12,
       "\x1B[3;10Hcq"},
  };
  for (const Case& c : cases) {
    Page page;
    // Attributes are the odd bytes of the page, each after its character. They are set before
    // Shown draws, so the blanks on the terminal are already white on blue and a change in 0x1F
    // needs no colour sequence.
    for (std::size_t i = 1; i < kPageBytes; i += 2) page.bytes[i] = 0x1F;
    for (const Cell& cell : c.before) page.Put(cell.column, 3, cell.character, cell.attribute);
    // Parking the cursor in another row makes every expected string open with a full row and
    // column position.
    page.screen.cursorColumn = 1;
    page.screen.cursorRow = 25;
    Shown shown(page, ColourDepth::kTrueColour);
    for (const Cell& cell : c.after) page.Put(cell.column, 3, cell.character, cell.attribute);
    page.screen.cursorColumn = c.cursorColumn;
    page.screen.cursorRow = 3;
    EXPECT_EQ(Update(shown.renderer, page), c.bytes) << c.what;
  }
}

// The model terminal that the replays below rely on refuses what a real terminal could place
// elsewhere, so that a renderer relying on it fails there.
TEST(ScriptedTerminalTest, RefusesMovesThatAnotherTerminalPlacesElsewhere) {
  const std::string reset = "\x1B[r\x1B[20l";  // the margins and the line-feed mode as the renderer leaves them
  struct Case {
    std::string bytes;
    bool applies;
  } cases[] = {
      {"\x1B[3;80HX\x1B[4;1HY", true},  // after the last column, a move to a place is exact
      {"\x1B[3;80HX\x1B[4dY", false},   // a row alone leaves the column unknown
      {"\x1B[3;80HX\x1B[4d\x1B[2GY", true},
      {"\x1B[3;80HX\rY", false},        // a terminal that wraps at once is on the next row by then
      {"\x1B[3;80HX\x1B[C", false},     // from column 81 on a wider terminal
      {"\x1B[3;80HXY", false},           // the wrap that an 80-column terminal makes
      {"\x1B[3;80HX\b", false},
      {reset + "\x1B[3;80HX\n", false},
      {"X", false},                      // before the first move nothing is known
      {"\x1B[3;5H\x1B[76C", false},     // off the page
      {reset + "\x1B[1;5H\x1B[A", false},
      {reset + "\x1B[25;5H\x1B[B", false},
      {"\x1B[3;5H\x1B[B", false},       // a move down stops at a margin that another program set
      {"\x1B[r\x1B[3;5H\x1B[2B\x1B[AX", true},
      {"\x1B[r\x1B[3;5H\n", false},    // a line feed goes to the first column in new-line mode
      {reset + "\x1B[3;5H\n\nX", true},
      {reset + "\x1B[25;5H\n", false},  // a line feed at the last row scrolls
      {"\x1B[3;5H\x1B(A", false},       // a set other than ASCII and the line-drawing set
      {"\x1B[2;20r", false},             // margins other than the whole terminal
  };
  for (const Case& c : cases) {
    ScriptedTerminal terminal;
    EXPECT_EQ(terminal.Apply(c.bytes), c.applies) << c.bytes << ": " << terminal.Error();
  }
  {
    ScriptedTerminal terminal;  // a reset of the margins homes the cursor
    ASSERT_TRUE(terminal.Apply("\x1B[9;9H\x1B[r"));
    EXPECT_EQ(terminal.CursorColumn(), 1);
    EXPECT_EQ(terminal.CursorRow(), 1);
  }
  ScriptedTerminal terminal;
  ASSERT_TRUE(terminal.Apply("\x1B[0m\x1B[2J\x1B[2;3H\x1B[38;2;0;0;170;48;2;170;85;0;5mA\x1B[0;97mB\x1B[?25l"));
  EXPECT_EQ(terminal.Cell(3, 2).glyph, "A");
  EXPECT_EQ(terminal.Cell(3, 2).style.foreground, (TerminalColour{TerminalColour::kRgb, 0x0000AA}));
  EXPECT_EQ(terminal.Cell(3, 2).style.background, (TerminalColour{TerminalColour::kRgb, 0xAA5500}));
  EXPECT_TRUE(terminal.Cell(3, 2).style.blink);
  EXPECT_EQ(terminal.Cell(4, 2).style, (TerminalStyle{{TerminalColour::kAnsi, 15}, {}, false, false, false, false}));
  EXPECT_EQ(terminal.CursorColumn(), 5);
  EXPECT_FALSE(terminal.CursorVisible());
  // The line-drawing set shows lines for its characters, and the letters again after ASCII.
  ASSERT_TRUE(terminal.Apply("\x1B[1;1H\x1B(0lqA_x\x1B(Bq"));
  EXPECT_EQ(terminal.Cell(1, 1).glyph + terminal.Cell(2, 1).glyph + terminal.Cell(3, 1).glyph +
                terminal.Cell(4, 1).glyph + terminal.Cell(5, 1).glyph + terminal.Cell(6, 1).glyph,
            "┌─A\u00A0│q");
  EXPECT_FALSE(terminal.LineDrawing());
  ASSERT_TRUE(terminal.Apply("\x1B(0"));
  EXPECT_TRUE(terminal.LineDrawing());
}

// What a terminal shows once a fresh renderer has drawn `page` whole.
ScriptedTerminal DrawnWhole(const Page& page, ColourDepth depth, TerminalCharset charset = TerminalCharset::kUtf8) {
  Renderer renderer(depth, TerminalKind::kXterm, charset);
  ScriptedTerminal terminal;
  EXPECT_TRUE(terminal.Apply(Update(renderer, page))) << terminal.Error();
  return terminal;
}

// Changes as screens make them: words, runs of one look and single cells, the cursor moved,
// shown and hidden; after each, the terminal that took every update shows what a terminal
// shows after a whole redraw of the page, with the cursor in its place.
TEST(Renderer, EveryUpdateBringsTheTerminalToThePageInEveryColourDepthAndOnMonochrome) {
  struct Mode {
    const char* name;
    ColourDepth depth;
    bool monochrome;
    TerminalCharset charset;
  } modes[] = {
      {"16 colours", ColourDepth::kAnsi16, false, TerminalCharset::kUtf8},
      {"24-bit colour", ColourDepth::kTrueColour, false, TerminalCharset::kUtf8},
      {"monochrome", ColourDepth::kTrueColour, true, TerminalCharset::kUtf8},
      {"16 colours in ASCII", ColourDepth::kAnsi16, false, kAscii},
      {"24-bit colour in ASCII", ColourDepth::kTrueColour, false, kAscii},
      {"monochrome in ASCII", ColourDepth::kTrueColour, true, kAscii},
  };
  for (const Mode& mode : modes) {
    std::mt19937 random(1985);
    Page page(mode.monochrome);
    for (std::size_t i = 1; i < kPageBytes; i += 2) page.bytes[i] = 0x17;
    Renderer renderer(mode.depth, TerminalKind::kXterm, mode.charset);
    ScriptedTerminal terminal;
    ASSERT_TRUE(terminal.Apply(Update(renderer, page))) << terminal.Error();
    for (int update = 0; update < 300; ++update) {
      for (int pieces = static_cast<int>(random() % 12) + 1; pieces > 0; --pieces) {
        int column = static_cast<int>(random() % kScreenColumns) + 1, row = static_cast<int>(random() % kScreenRows) + 1;
        uint8_t attribute = random() % 3 == 0 ? static_cast<uint8_t>(random()) : 0x17;
        for (int length = static_cast<int>(random() % 8) + 1; length > 0 && column <= kScreenColumns; --length)
          page.Put(column++, row, random() % 3 == 0 ? ' ' : static_cast<uint8_t>(random()), attribute);
      }
      page.screen.cursorColumn = static_cast<int>(random() % kScreenColumns) + 1;
      page.screen.cursorRow = static_cast<int>(random() % kScreenRows) + 1;
      page.screen.cursorVisible = random() % 4 != 0;
      std::string out = Update(renderer, page);
      ASSERT_TRUE(terminal.Apply(out)) << mode.name << ", update " << update << ": " << terminal.Error();
      if (mode.charset == kAscii) {
        ASSERT_EQ(FirstHighByte(out), -1) << mode.name << ", update " << update;
        ASSERT_FALSE(terminal.LineDrawing()) << mode.name << ", update " << update << " left the line-drawing set";
      }
      ScriptedTerminal whole = DrawnWhole(page, mode.depth, mode.charset);
      for (int row = 1; row <= kScreenRows; ++row)
        for (int column = 1; column <= kScreenColumns; ++column)
          ASSERT_EQ(terminal.Cell(column, row), whole.Cell(column, row))
              << mode.name << ", update " << update << ", cell " << column << "," << row;
      ASSERT_EQ(terminal.CursorVisible(), page.screen.cursorVisible) << mode.name << ", update " << update;
      if (!page.screen.cursorVisible) continue;
      ASSERT_EQ(terminal.CursorColumn(), page.screen.cursorColumn) << mode.name << ", update " << update;
      ASSERT_EQ(terminal.CursorRow(), page.screen.cursorRow) << mode.name << ", update " << update;
    }
  }
}

// The colour forms that the cursor's moves are tried in.
struct ColourForm {
  const char* name;
  ColourDepth depth;
  bool monochrome;
};
constexpr ColourForm kColourForms[] = {
    {"16 colours", ColourDepth::kAnsi16, false},
    {"24-bit colour", ColourDepth::kTrueColour, false},
    {"monochrome", ColourDepth::kAnsi16, true},
};

// A renderer that has drawn a page of blanks, and the model terminal that took its bytes.
struct MovingCursor {
  Page page;
  Renderer renderer;
  ScriptedTerminal terminal;
  explicit MovingCursor(const ColourForm& form) : page(form.monochrome), renderer(form.depth, TerminalKind::kXterm) {
    EXPECT_TRUE(terminal.Apply(Update(renderer, page))) << terminal.Error();
  }
  // The bytes that take the cursor to (column, row), replayed on the terminal; "?" and why
  // when the terminal cannot take them.
  std::string MoveTo(int column, int row) {
    page.screen.cursorColumn = column;
    page.screen.cursorRow = row;
    std::string out = Update(renderer, page);
    if (!terminal.Apply(out)) return "?" + terminal.Error();
    return out;
  }
  bool At(int column, int row) const { return terminal.CursorColumn() == column && terminal.CursorRow() == row; }
};

struct MoveCase {
  const char* what;
  int fromColumn, fromRow;
  int column, row;
  std::string bytes;  // in 16 colours and on monochrome
};

// Each move of the cursor is the shortest exact one in every colour form, a move to a
// neighbouring cell at most 3 bytes, and lands where it should on the model terminal. In 24-bit
// colour a move may write the cells it passes instead, never in more bytes.
TEST(Renderer, TheCursorGoesByTheShortestExactMoveInEveryColourForm) {
  const MoveCase cases[] = {
      {"one cell right", 10, 5, 11, 5, "\x1B[C"},
      {"one cell left", 10, 5, 9, 5, "\b"},
      {"one cell down", 10, 5, 10, 6, "\n"},
      {"one cell up", 10, 5, 10, 4, "\x1B[A"},
      {"one cell right from the second last column", 79, 5, 80, 5, "\x1B[C"},
      {"one cell down to the last row", 10, 24, 10, 25, "\n"},
      {"one cell up to the first row: the row", 80, 2, 80, 1, "\x1B[d"},
      {"one cell left to the first column", 2, 9, 1, 9, "\r"},
      {"two cells left", 10, 5, 8, 5, "\b\b"},
      {"five cells left: the column", 10, 5, 5, 5, "\x1B[5G"},
      {"far right: the column", 3, 5, 60, 5, "\x1B[60G"},
      {"three rows down", 10, 5, 10, 8, "\n\n\n"},
      {"five rows down", 10, 5, 10, 10, "\x1B[5B"},
      {"far up: the row", 10, 20, 10, 2, "\x1B[2d"},
      {"to the first row", 10, 20, 10, 1, "\x1B[d"},
      {"the first column of the next row", 40, 5, 1, 6, "\r\n"},
      {"one cell down and left", 10, 5, 9, 6, "\b\n"},
      {"far, both ways: the place", 10, 3, 70, 22, "\x1B[22;70H"},
      {"the top left", 40, 12, 1, 1, "\x1B[H"},
  };
  for (const ColourForm& form : kColourForms) {
    for (const MoveCase& c : cases) {
      SCOPED_TRACE(std::string(form.name) + ": " + c.what);
      MovingCursor cursor(form);
      cursor.MoveTo(c.fromColumn, c.fromRow);
      ASSERT_TRUE(cursor.At(c.fromColumn, c.fromRow));
      const std::string out = cursor.MoveTo(c.column, c.row);
      EXPECT_TRUE(cursor.At(c.column, c.row)) << out;
      if (form.depth == ColourDepth::kTrueColour)
        EXPECT_LE(out.size(), c.bytes.size()) << out;
      else
        EXPECT_EQ(out, c.bytes);
    }
  }
}

// From every cell to each of its neighbours, and from the corners, the middle and beside the
// last column to every cell: each move lands, no move is longer than a move to the place
// (ESC [ 2 5 ; 8 0 H), and one to a neighbouring cell takes at most 3 bytes.
TEST(Renderer, EveryMoveOfTheCursorLandsWhereItShouldAndANeighbourIsAtMostThreeBytesAway) {
  constexpr int kSteps[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const ColourForm& form : kColourForms) {
    SCOPED_TRACE(form.name);
    MovingCursor cursor(form);
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        for (const auto& step : kSteps) {
          const int toColumn = column + step[0], toRow = row + step[1];
          if (toColumn < 1 || toColumn > kScreenColumns || toRow < 1 || toRow > kScreenRows) continue;
          cursor.MoveTo(column, row);
          const std::string out = cursor.MoveTo(toColumn, toRow);
          SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row) + " to " + std::to_string(toColumn) + "," +
                       std::to_string(toRow) + ": " + out);
          ASSERT_TRUE(cursor.At(toColumn, toRow));
          ASSERT_LE(out.size(), 3u);
        }
      }
    }
    constexpr int kStarts[][2] = {{1, 1}, {80, 1}, {1, 25}, {80, 25}, {40, 12}, {79, 13}};
    for (const auto& start : kStarts) {
      for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
          cursor.MoveTo(start[0], start[1]);
          const std::string out = cursor.MoveTo(column, row);
          SCOPED_TRACE(std::to_string(start[0]) + "," + std::to_string(start[1]) + " to " + std::to_string(column) +
                       "," + std::to_string(row) + ": " + out);
          ASSERT_TRUE(cursor.At(column, row));
          ASSERT_LE(out.size(), 8u);
        }
      }
    }
  }
}

// After a glyph in the last column the cursor waits to wrap, stands in column 81 of a wider
// terminal, or has wrapped at once: the next move goes to the place, whatever is shorter from
// a known one.
TEST(Renderer, AfterAGlyphInTheLastColumnTheCursorGoesToItsPlace) {
  struct Case {
    int column, row;
    std::string move;
  } cases[] = {{1, 6, "\x1B[6H"}, {80, 5, "\x1B[5;80H"}, {79, 5, "\x1B[5;79H"}, {80, 6, "\x1B[6;80H"}};
  for (const ColourForm& form : kColourForms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(form.name) + ", to " + std::to_string(c.column) + "," + std::to_string(c.row));
      MovingCursor cursor(form);
      cursor.MoveTo(80, 5);
      cursor.page.Put(80, 5, 'X', 0x07);
      const std::string out = cursor.MoveTo(c.column, c.row);
      EXPECT_EQ(out, "X" + c.move);
      EXPECT_TRUE(cursor.At(c.column, c.row));
    }
  }
}

// Another program may leave scroll margins or the new-line mode set: the renderer resets both
// whenever it clears the terminal after another program, before any move down or up.
TEST(Renderer, TheMarginsAndTheLineFeedModeAreResetWhenTheTerminalIsClearedAfterAnotherProgram) {
  Page page;
  Renderer renderer(ColourDepth::kAnsi16, TerminalKind::kXterm);
  std::string first = Update(renderer, page);
  EXPECT_EQ(first.rfind("\x1B[0m\x1B[2J\x1B[r\x1B[20l", 0), 0u) << first;
  page.screen.pictureOn = false;
  EXPECT_EQ(Update(renderer, page), "\x1B[0m\x1B[2J\x1B[?25l") << "the renderer's own clear needs no reset";
  page.screen.pictureOn = true;
  EXPECT_EQ(Update(renderer, page).find("\x1B[r"), std::string::npos);
  std::string handed;
  renderer.ShowForAnotherProgram(page.screen, handed);
  EXPECT_EQ(handed.rfind("\x1B[0m\x1B[2J\x1B[r\x1B[20l", 0), 0u) << handed;
  renderer.Invalidate();
  EXPECT_EQ(Update(renderer, page).rfind("\x1B[0m\x1B[2J\x1B[r\x1B[20l", 0), 0u);
  renderer.SetTerminalSize(100, 40);
  EXPECT_EQ(Update(renderer, page).rfind("\x1B[0m\x1B[2J\x1B[r\x1B[20l", 0), 0u);
}

TEST(Renderer, TheLinuxConsoleGetsBrightColoursAsBold) {
  Page page;
  Shown shown(page, ColourDepth::kAnsi16, TerminalKind::kLinuxConsole);
  page.Put(2, 1, 'X', 0x0E);
  EXPECT_EQ(Update(shown.renderer, page), "\x1B[C\x1B[33;1mX\r");
}

TEST(Renderer, GlyphsComeFromCodePage437) {
  std::vector<int> codes = {0, 1, 254, 255};
  for (int code = 176; code <= 223; ++code) codes.push_back(code);
  for (int code : codes) {
    Page page;
    Shown shown(page);
    page.Put(2, 1, static_cast<uint8_t>(code), 0x07);
    std::string glyph(Cp437Glyph(static_cast<uint8_t>(code)));
    EXPECT_EQ(Update(shown.renderer, page), "\x1B[C" + glyph + "\r") << "code " << code;
  }
  // A few by their looks, so that a wrong table shows here too.
  Page page;
  Shown shown(page);
  page.Put(2, 1, 1, 0x07);
  page.Put(3, 1, 0xC9, 0x07);
  page.Put(4, 1, 0xFE, 0x07);
  page.Put(5, 1, 0xFF, 0x07);
  EXPECT_EQ(Update(shown.renderer, page), "\x1B[C☺╔■\u00A0\r");
}

// What a terminal shows in the line-drawing set for the characters that the glyphs use.
std::string LineDrawingShown(char character) {
  switch (character) {
    case 'a': return "▒";
    case 'j': return "┘";
    case 'k': return "┐";
    case 'l': return "┌";
    case 'm': return "└";
    case 'n': return "┼";
    case 'q': return "─";
    case 't': return "├";
    case 'u': return "┤";
    case 'v': return "┴";
    case 'w': return "┬";
    case 'x': return "│";
    default: return "?";
  }
}

TEST(Renderer, AnAsciiTerminalShowsEveryGlyphAsItsAsciiCharacterOrLine) {
  Page page;
  for (int code = 0; code < 256; ++code)
    page.Put(1 + code % 64, 1 + code / 64, static_cast<uint8_t>(code), static_cast<uint8_t>(0x07 + (code % 3) * 0x10));
  for (ColourDepth depth : {ColourDepth::kAnsi16, ColourDepth::kTrueColour}) {
    Renderer renderer(depth, TerminalKind::kXterm, kAscii);
    std::string out = Update(renderer, page);
    EXPECT_EQ(FirstHighByte(out), -1);
    ScriptedTerminal terminal;
    ASSERT_TRUE(terminal.Apply(out)) << terminal.Error();
    EXPECT_FALSE(terminal.LineDrawing());
    for (int code = 0; code < 256; ++code) {
      AsciiGlyph glyph = Cp437AsciiGlyph(static_cast<uint8_t>(code));
      std::string expected = glyph.lineDrawing ? LineDrawingShown(glyph.character) : std::string(1, glyph.character);
      EXPECT_EQ(terminal.Cell(1 + code % 64, 1 + code / 64).glyph, expected) << "code " << code;
    }
  }
}

TEST(Renderer, AnAsciiTerminalGetsFramesInTheLineDrawingSetAndIsLeftInAscii) {
  Page page;
  Shown shown(page, ColourDepth::kAnsi16, TerminalKind::kXterm, kAscii);
  page.Put(2, 1, "\xC9\xCD\xBB", 0x07);  // ╔═╗, drawn with single lines
  EXPECT_EQ(Update(shown.renderer, page), "\x1B[C\x1B(0lqk\r\x1B(B");
  // Moves and capitals between lines keep the set; a lower-case letter needs ASCII.
  page.Put(2, 2, "\xBA A \xBA" "b\xB3", 0x07);
  EXPECT_EQ(Update(shown.renderer, page), "\x1B[C\n\x1B(0x\x1B[CA\x1B[Cx\x1B(Bb\x1B(0x\x1B[H\x1B(B");
  // A whole redraw starts from ASCII, whatever another program left.
  shown.renderer.Invalidate();
  EXPECT_EQ(Update(shown.renderer, page).rfind("\x1B[0m\x1B[2J\x1B[r\x1B[20l\x1B(B", 0), 0u);
  // A UTF-8 terminal gets the glyphs, and no switch.
  Page same = page;
  Renderer utf8(ColourDepth::kAnsi16, TerminalKind::kXterm);
  std::string whole = Update(utf8, same);
  EXPECT_NE(whole.find("╔═╗"), std::string::npos) << whole;
  EXPECT_EQ(whole.find("\x1B("), std::string::npos) << whole;
}

// The shortest encoding counts the switches: an unchanged cell is written again rather than
// moved over only where its set costs no more than the move.
TEST(Renderer, AnAsciiTerminalsShortestEncodingCountsTheSwitchesOfSet) {
  struct Cell {
    int column;
    uint8_t character;
  };
  struct Case {
    const char* what;
    std::vector<Cell> before;  // on row 3 of a page of blanks in white on blue (0x1F)
    std::vector<Cell> after;
    int cursorColumn;  // on row 3 after the change; before it, the cursor is at (1, 25)
    std::string bytes;
  };
  const Case cases[] = {
      {"a blank between two lines is written in the line-drawing set", {{10, 0xB3}, {12, 0xB3}},
       {{10, 0xC4}, {12, 0xC4}}, 13, "\x1B[3;10H\x1B(0q q\x1B(B"},
      {"a letter between two lines is moved over: writing it takes two switches", {{10, 0xB3}, {11, 'x'}, {12, 0xB3}},
       {{10, 0xC4}, {12, 0xC4}}, 13, "\x1B[3;10H\x1B(0q\x1B[Cq\x1B(B"},
      {"a line before the cursor is moved over from ASCII", {{10, 'a'}, {11, 0xB3}}, {{10, 'c'}}, 12,
       "\x1B[3;10Hc\x1B[C"},
      {"two letters between lines are written in ASCII", {{10, 'a'}, {11, 'x'}, {12, 'y'}, {13, 'b'}},
       {{10, 'c'}, {13, 'd'}}, 14, "\x1B[3;10Hcxyd"},
  };
  for (const Case& c : cases) {
    Page page;
    for (std::size_t i = 1; i < kPageBytes; i += 2) page.bytes[i] = 0x1F;
    for (const Cell& cell : c.before) page.Put(cell.column, 3, cell.character, 0x1F);
    page.screen.cursorColumn = 1;
    page.screen.cursorRow = 25;
    Shown shown(page, ColourDepth::kTrueColour, TerminalKind::kXterm, kAscii);
    for (const Cell& cell : c.after) page.Put(cell.column, 3, cell.character, 0x1F);
    page.screen.cursorColumn = c.cursorColumn;
    page.screen.cursorRow = 3;
    EXPECT_EQ(Update(shown.renderer, page), c.bytes) << c.what;
  }
}

TEST(Renderer, ALateColourDepthRedrawsThePageOnce) {
  Page page;
  page.Put(2, 1, 'A', 0x1F);
  Shown shown(page);
  shown.renderer.SetColourDepth(ColourDepth::kAnsi16);
  EXPECT_EQ(Update(shown.renderer, page), "") << "the same depth changes nothing";
  shown.renderer.SetColourDepth(ColourDepth::kTrueColour);
  std::string out = Update(shown.renderer, page);
  EXPECT_EQ(out.rfind("\x1B[0m\x1B[2J", 0), 0u) << out;
  EXPECT_NE(out.find("38;2;255;255;255;48;2;0;0;170"), std::string::npos) << out;
  EXPECT_EQ(Update(shown.renderer, page), "");
}

TEST(Renderer, MonochromeShowsIntenseUnderlineReverseAndBlink) {
  struct Row {
    uint8_t attribute;
    const char* cell;
  };
  const Row rows[] = {
      {0x07, "X"},                 // normal: the terminal's own colours
      {0x03, "X"},                 // any other colour is normal on a monochrome display
      {0x0F, "\x1B[1mX"},          // intense
      {0x01, "\x1B[4mX"},          // underline
      {0x09, "\x1B[1;4mX"},        // intense underline
      {0x70, "\x1B[7mX"},          // reverse
      {0xF0, "\x1B[5;7mX"},        // blinking reverse
      {0x87, "\x1B[5mX"},          // blinking
      {0x00, " "},                 // black on black shows nothing
      {0x88, " "},
  };
  for (const Row& row : rows) {
    Page page(true);
    Shown shown(page);
    page.Put(2, 1, 'X', row.attribute);
    EXPECT_EQ(Update(shown.renderer, page), std::string("\x1B[C") + row.cell + "\r")
        << "attribute " << int(row.attribute);
  }
}

// The shape follows from the cursor's scan lines: 0 to 7 fills the cell and gives a block, 6 to 7
// an underline. The new shape is sent before the cursor is shown again.
TEST(Renderer, TheCursorsShapeAndVisibilityFollowTheHardwareCursor) {
  Page page;
  Shown shown(page);
  page.screen.cursorVisible = false;
  EXPECT_EQ(Update(shown.renderer, page), "\x1B[?25l");
  EXPECT_EQ(Update(shown.renderer, page), "");
  page.screen.cursorVisible = true;
  page.screen.cursorStart = 0;
  page.screen.cursorEnd = 7;
  EXPECT_EQ(Update(shown.renderer, page), "\x1B[1 q\x1B[?25h");
  page.screen.cursorStart = 6;
  EXPECT_EQ(Update(shown.renderer, page), "\x1B[3 q");

  Page mono(true);
  mono.screen.cursorStart = 12;
  mono.screen.cursorEnd = 13;
  Renderer console(ColourDepth::kAnsi16, TerminalKind::kLinuxConsole);
  EXPECT_NE(Update(console, mono).find("\x1B[?2c"), std::string::npos);
  mono.screen.cursorStart = 0;
  EXPECT_EQ(Update(console, mono), "\x1B[?6c");
}

TEST(Renderer, PictureOffClearsTheTerminalAndOnShowsThePageAgain) {
  Page page;
  page.Put(1, 1, 'Q', 0x1E);
  Shown shown(page);
  page.screen.pictureOn = false;
  // The attributes are reset before the erase, because many terminals fill erased cells with the
  // background colour in force.
  EXPECT_EQ(Update(shown.renderer, page), "\x1B[0m\x1B[2J\x1B[?25l");
  EXPECT_EQ(Update(shown.renderer, page), "");
  page.screen.pictureOn = true;
  std::string out = Update(shown.renderer, page);
  EXPECT_EQ(out.rfind("\x1B[0m\x1B[2J", 0), 0u);
  EXPECT_EQ(Count(out, "Q"), 1u);
  // After the clear the blanks are written too, since on a page they have colours of their own:
  // 2000 cells less the Q. A cursor shape sequence contains a space as well, so this count also
  // shows that none was sent again.
  EXPECT_EQ(Count(out, " "), kScreenColumns * kScreenRows - 1);
  EXPECT_NE(out.find("\x1B[?25h"), std::string::npos);
  EXPECT_EQ(Update(shown.renderer, page), "");
}

// The new size is larger than the page and the page is unchanged, so the resize alone causes the
// redraw.
TEST(Renderer, AResizeRedrawsEverything) {
  Page page;
  Shown shown(page);
  shown.renderer.SetTerminalSize(100, 30);
  std::string out = Update(shown.renderer, page);
  EXPECT_EQ(out.rfind("\x1B[0m\x1B[2J", 0), 0u);
  EXPECT_EQ(Count(out, " "), kScreenColumns * kScreenRows);
}

// One column short is enough for the notice. While it stands, page changes send nothing, but they
// are not lost: the R put meanwhile appears beside the Q once the terminal is large enough. At 20
// columns the first line stops after 18 characters, because the next word would make it 27.
TEST(Renderer, ASmallTerminalGetsANoticeUntilItIsLargeEnough) {
  Page page;
  page.Put(1, 1, 'Q', 0x07);
  Shown shown(page);
  shown.renderer.SetTerminalSize(79, 25);
  std::string out = Update(shown.renderer, page);
  EXPECT_NE(out.find("Please enlarge the terminal to 80 x 25 (now 79 x 25)"), std::string::npos);
  EXPECT_EQ(out.find('Q'), std::string::npos);
  page.Put(2, 1, 'R', 0x07);
  EXPECT_EQ(Update(shown.renderer, page), "");
  shown.renderer.SetTerminalSize(20, 10);
  out = Update(shown.renderer, page);
  // Broken between words to the width.
  EXPECT_NE(out.find("Please enlarge the\r\nterminal to 80 x 25\r\n(now 20 x 10)"), std::string::npos) << out;
  shown.renderer.SetTerminalSize(80, 25);
  out = Update(shown.renderer, page);
  EXPECT_NE(out.find("QR"), std::string::npos);
}

// With false the text follows the notice as a further sentence; with true it replaces the notice.
// The same text again sends nothing, a new one is drawn at once. PageFits answers from the size
// last set, without an Update in between.
TEST(Renderer, TheNoticeSaysTheWayOutItOffersAndShowsItAnewWhenThatChanges) {
  Page page;
  Shown shown(page);
  shown.renderer.SetTerminalSize(80, 24);
  shown.renderer.SetNoticeWayOut("Ctrl+Q ends it.", false);
  EXPECT_FALSE(shown.renderer.PageFits());
  std::string out = Update(shown.renderer, page);
  EXPECT_NE(out.find("Please enlarge the terminal to 80 x 25 (now 80 x 24). Ctrl+Q ends it."), std::string::npos) << out;
  EXPECT_EQ(Update(shown.renderer, page), "");
  shown.renderer.SetNoticeWayOut("End it? (Y/N)", true);
  out = Update(shown.renderer, page);
  EXPECT_NE(out.find("\x1B[?25lEnd it? (Y/N)"), std::string::npos) << "the question alone: " << out;
  EXPECT_EQ(out.find("Ctrl+Q"), std::string::npos);
  EXPECT_EQ(out.find("Please"), std::string::npos);
  shown.renderer.SetTerminalSize(80, 25);
  EXPECT_TRUE(shown.renderer.PageFits());
}

TEST(Renderer, AnotherProgramsUseOfTheTerminalMeansAFullRedraw) {
  Page page;
  page.Fill('X');
  Shown shown(page);
  // The page has not changed, so without this call the update would send nothing. Afterwards all
  // 2000 cells and the cursor's visibility are sent again.
  shown.renderer.Invalidate();
  std::string out = Update(shown.renderer, page);
  EXPECT_EQ(Count(out, "X"), kScreenColumns * kScreenRows);
  EXPECT_NE(out.find("\x1B[?25h"), std::string::npos);
}

TEST(Renderer, AnAsciiTerminalHandedToAnotherProgramIsLeftInAscii) {
  Page page;
  page.Put(1, 1, "\xC9\xCD", 0x4E);
  Shown shown(page, ColourDepth::kAnsi16, TerminalKind::kXterm, kAscii);
  std::string out;
  shown.renderer.ShowForAnotherProgram(page.screen, out);
  EXPECT_NE(out.find("\x1B(0lq"), std::string::npos) << out;
  EXPECT_TRUE(out.ends_with("\x1B(B")) << out;
  EXPECT_EQ(FirstHighByte(out), -1);
}

TEST(Renderer, TheCursorsShapeIsToldOnceAnUpdateHasSetIt) {
  Page page;
  page.screen.cursorVisible = false;
  Shown shown(page);
  EXPECT_FALSE(shown.renderer.ShapedTheCursor());
  page.screen.cursorVisible = true;
  Update(shown.renderer, page);
  EXPECT_TRUE(shown.renderer.ShapedTheCursor());
}

TEST(Renderer, AnotherProgramGetsThePagesCharactersInTheTerminalsOwnColours) {
  Page page;
  page.Put(1, 1, 'T', 0x07);
  page.Put(2, 1, 'o', 0x1F);
  page.Put(79, 25, 0xC9, 0x4E);  // ╔
  page.screen.cursorColumn = 1;
  page.screen.cursorRow = 4;
  page.screen.cursorVisible = true;
  for (ColourDepth depth : {ColourDepth::kAnsi16, ColourDepth::kTrueColour}) {
    Shown shown(page, depth);
    std::string out;
    shown.renderer.ShowForAnotherProgram(page.screen, out);
    EXPECT_EQ(out.rfind("\x1B[0m\x1B[2J", 0), 0u) << out;
    // The one m is the end of the opening reset. The count works because the page itself holds no
    // letter m.
    EXPECT_EQ(Count(out, "m"), 1u) << "no colour but the terminal's own: " << out;
    EXPECT_NE(out.find("To"), std::string::npos) << out;
    // The jump straight to row 25, column 79 shows that the blanks before it are left to the clear
    // and not written.
    EXPECT_NE(out.find("\x1B[25;79H" + std::string(Cp437Glyph(0xC9))), std::string::npos) << out;
    EXPECT_TRUE(out.ends_with("\x1B[4H")) << out;
    // Taken back, the page is drawn whole in its colours.
    std::string back = Update(shown.renderer, page);
    EXPECT_EQ(back.rfind("\x1B[0m\x1B[2J", 0), 0u) << back;
    EXPECT_NE(back.find(depth == ColourDepth::kTrueColour ? "48;2;0;0;170" : "44"), std::string::npos) << back;
  }
}

TEST(Renderer, AFullPageOfVariedAttributesStaysUnder40Kilobytes) {
  // Every cell differs from its neighbour in glyph and attribute.
  Page page;
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Steps of 7 and 37, cut to a byte, change both glyph and attribute from each cell to the
      // next, so no two in a row can share a colour sequence. The limit allows about 20 bytes for
      // each of the 2000 cells.
      int i = (row - 1) * kScreenColumns + column;
      page.Put(column, row, static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 37));
    }
  Renderer ansi(ColourDepth::kAnsi16, TerminalKind::kXterm);
  EXPECT_LT(Update(ansi, page).size(), 40u * 1024);
  // Attributes in runs, as windows and fields make them, in 24-bit colour.
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      page.Put(column, row, static_cast<uint8_t>(column + row), static_cast<uint8_t>((column / 4) * 13 + row));
  // A new renderer, so the second page is drawn whole and not as a change from the first.
  Renderer trueColour(ColourDepth::kTrueColour, TerminalKind::kXterm);
  EXPECT_LT(Update(trueColour, page).size(), 40u * 1024);
}

TEST(Renderer, AWriteBelowThePageChangesNothingShown) {
  ScriptedMachine machine;
  Renderer renderer(ColourDepth::kAnsi16, TerminalKind::kXterm);
  std::string out;
  renderer.Update(CurrentScreen(), out);
  std::array<uint8_t, kPageBytes> before;
  std::copy(CurrentScreen().page, CurrentScreen().page + kPageBytes, before.begin());
  // The page is 80 x 25 cells of 2 bytes, offsets 0 to 3999. The offsets tried are the first two
  // bytes past it, the last byte of what would be a 26th row, the last byte of 16 KB and the last
  // of the segment.
  for (uint32_t offset : {4000u, 4001u, 4159u, 16383u, 0xFFFFu}) Poke({kColourSegment, static_cast<uint16_t>(offset)}, 'Z');
  Poke({kMonoSegment, 0}, 'Z');  // not the installed adapter's buffer
  // The first drawing must be out of the string, so that what is compared is the second update
  // alone.
  out.clear();
  renderer.Update(CurrentScreen(), out);
  EXPECT_EQ(out, "");
  // Checks the memory as well as the output, so a write that wrapped round into the page would
  // show here.
  EXPECT_TRUE(std::equal(before.begin(), before.end(), CurrentScreen().page));
}

}  // namespace
}  // namespace pc
