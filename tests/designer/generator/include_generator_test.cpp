// The include file written from a design, byte for byte, and the sort that comes before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "designer/design/design_table.h"
#include "designer/generator/include_generator.h"
#include "platform/testing/scripted_disk.h"
#include "tests/loxtrim_test_support.h"

namespace {

using namespace loxtrim_test;

// The length is given separately from the text here, so that a case can have the two differ: the
// first fixture text has length 31 and 10 characters.
DesignRec Object(char typ, int16_t row, int16_t col, int16_t atr, int16_t len, std::string_view txt) {
  return DesignRec{typ, row, col, atr, len, ToStr80(txt)};
}

// A screen window with its frame corner at column 21, row 7, and one object of each kind: texts
// with apostrophes, a field, a vertical and a horizontal text, and a deleted entry last.
void LoadFixtureDesign() {
  SetScreenWindow(7, 21, 21, 60, 1);
  // The header keeps the left column 21 in Row, the right column 60 in Col, the colour in Atr, and
  // the top and bottom rows in Len as 7 * 256 + 21.
  DesignTable[1] = Object('B', 21, 60, 1, 7 * 256 + 21, "ValidScreenFile");
  // Changing a position, a text or the window in this design means changing the expected lines in
  // kFixtureElements as well.
  DesignTable[2] = Object('T', 8, 22, 31, 31, "Don't stop");
  DesignTable[3] = Object('F', 10, 30, 78, 14, "");
  DesignTable[4] = Object('V', 11, 25, 14, 3, "A'B");
  DesignTable[5] = Object('H', 12, 22, 159, 6, "'Hi'");
  DesignTable[6] = Object('X', 3, 3, 31, 4, "gone");
  EntryCount = 6;
}

// Line ends as the file has them.
std::string Crlf(std::string_view text) {
  std::string result;
  for (char c : text) {
    // The expected texts are written with bare line feeds, and a carriage return is put before
    // each. Text that already had CR LF would get a second CR.
    if (c == '\n') result.push_back('\r');
    result.push_back(c);
  }
  return result;
}

// The raw string begins with a line break, which makes the blank line after the procedure heading.
// It ends just after "Const", so that the elements can follow directly.
constexpr std::string_view kRecordLines = R"(
{ Loxtrim V1.3 }

Type
  Str80  = String[80];
  FldTyp = Record
           Typ             : Char;
           Col,Row,Atr,Len : Byte;
           Txt             : Str80;
           End;

Const
)";

// Positions of T, F and H entries are counted from the frame corner (column 21, row 7): the field
// at column 30, row 10 becomes Col 9, Row 3. The V entry keeps its page position, 25 and 11,
// because the display procedure writes it by page offset. Apostrophes are doubled as Pascal
// requires, while Len keeps the design's value. The last element has no comma.
constexpr std::string_view kFixtureElements = R"(  NumFields   = 4;
  FieldsArray : Array[1..NumFields] of FldTyp =
  (
  (Typ:'T';Col:1;Row:1;Atr:31;Len:31;Txt:'Don''t stop'),
  (Typ:'F';Col:9;Row:3;Atr:78;Len:14;Txt:''),
  (Typ:'V';Col:25;Row:11;Atr:14;Len:3;Txt:'A''B'),
  (Typ:'H';Col:1;Row:5;Atr:159;Len:6;Txt:'''Hi''')
  );

Var
  I,J,K     : Integer;
  WorkStr   : Str80;
)";

// The first line still belongs to the Var section before it, so there is no blank line ahead of
// it. The generated procedure adds one list element per field: the first becomes the base of an
// empty list, later ones are linked behind LX_ScreenObjLL, which then moves on to the new last
// element.
constexpr std::string_view kOverlayBody = R"(  NewLLElem : LX_ScreenObjLLPtr;

Begin
LX_RiteFlag[WinNum] := True;
For I := 1 to NumFields do
  Begin
  New(NewLLElem);
  NewLLElem^.LLForward := Nil;
  NewLLElem^.LLWindow  := WinNum;
  NewLLElem^.LLTyp     := FieldsArray[I].Typ;
  NewLLElem^.LLCol     := FieldsArray[I].Col;
  NewLLElem^.LLRow     := FieldsArray[I].Row;
  NewLLElem^.LLAtr     := FieldsArray[I].Atr;
  NewLLElem^.LLlen     := FieldsArray[I].Len;
  NewLLElem^.LLTxt     := FieldsArray[I].Txt;
  If LX_ScreenLLBase = Nil then
    Begin
    LX_ScreenLLBase := NewLLElem;
    LX_ScreenObjLL  := NewLLElem;
    End
  Else
    Begin
    LX_ScreenObjLL^.LLForward := NewLLElem;
    LX_ScreenObjLL := NewLLElem;
    End;
  End;
End; {DemoScreen}
)";

// The leading line break closes the Var section with a blank line. A field is shown by filling
// WorkStr with Len blanks and setting its length byte. A vertical text is written by page offset,
// with 160 bytes to a row and 2 to a cell: the fixture's starts at 10 * 160 + 24 * 2 = 1648 and
// goes down by adding 160.
constexpr std::string_view kDisplayBody = R"(
Begin
For I := 1 to NumFields do
  With FieldsArray[I] do
    Case Typ of
  'T','H' : WinRite(Txt,Col,Row,Atr);
      'F' : Begin
            FillChar(WorkStr[1],Len,' ');
            WorkStr[0] := Chr(Ord(Len));
            WinRite(WorkStr,Col,Row,Atr);
            End;
      'V' : Begin
            J := ((Row - 1) * 160) + ((Col - 1) * 2);
            For K := 1 to Length(Txt) do
              Begin
              CharOut(J,Ord(Txt[K]),Atr);
              J := J + 160;
              End;
            End;
      End;
End; {DemoScreen}
)";

std::string ExpectedFixtureFile(bool overlay) {
  const std::string heading = overlay ? "Overlay Procedure DemoScreen(WinNum:Integer);\n" : "Procedure DemoScreen;\n";
  // Heading, record type and elements come first in both variants, and only the heading and the
  // body depend on the choice. The line ends are converted once, over the joined text.
  std::string text = heading + std::string(kRecordLines) + std::string(kFixtureElements);
  text += overlay ? kOverlayBody : kDisplayBody;
  return Crlf(text);
}

// The lines of a file, without their CR LF.
std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < file.size()) {
    const std::size_t end = file.find("\r\n", start);
    // A last line without CR LF is still returned, while a file ending in CR LF gives no empty
    // line after it. The last item is therefore the closing "End;" line.
    if (end == std::string::npos) {
      lines.push_back(file.substr(start));
      break;
    }
    lines.push_back(file.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool Has(const std::vector<std::string>& lines, std::string_view line) {
  // Whole lines are compared, so a comma too many or too few at the end makes the search fail.
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

struct GeneratorTest : ::testing::Test {
  Designer d;
  pc::ScriptedDisk disk;
  // The machine is declared before the disk and so is ready when the disk starts in this
  // constructor.
  GeneratorTest() { disk.StartDos(); }

  std::string Generate(std::string_view procName, bool overlay) {
    // This is an EXPECT because gtest's ASSERT macros return without a value and cannot be used in
    // a function that returns a string.
    EXPECT_TRUE(WriteIncludeFile("SCREEN.INC", procName, overlay));
    return disk.ReadBack("SCREEN.INC");
  }
};

TEST_F(GeneratorTest, OverlayVariantIsWrittenByteForByte) {
  LoadFixtureDesign();
  EXPECT_EQ(Generate("DemoScreen", true), ExpectedFixtureFile(true));
}

TEST_F(GeneratorTest, DisplayVariantIsWrittenByteForByte) {
  LoadFixtureDesign();
  EXPECT_EQ(Generate("DemoScreen", false), ExpectedFixtureFile(false));
}

TEST_F(GeneratorTest, TextsKeepTheirSingleApostrophesAndASecondRunGivesTheSameFile) {
  LoadFixtureDesign();
  // Doubling the apostrophes must not reach the table. If it did, the first run would leave
  // "Don''t stop" there, and the second would write four apostrophes where two belong.
  const std::string first = Generate("DemoScreen", false);
  EXPECT_EQ(View(DesignTable[2].Txt), "Don't stop");
  EXPECT_EQ(View(DesignTable[5].Txt), "'Hi'");
  EXPECT_EQ(Generate("DemoScreen", false), first);
}

TEST_F(GeneratorTest, AnEmptyDesignDeclaresNoFieldsAndNoElements) {
  // A count of 1 leaves only the header, so there is no object to write.
  EntryCount = 1;
  for (bool overlay : {true, false}) {
    const std::vector<std::string> lines = Lines(Generate("Empty", overlay));
    const auto open = std::find(lines.begin(), lines.end(), "  (");
    ASSERT_NE(open, lines.end()) << overlay;
    // The two ASSERTs stop the test before the line after the bracket is read, in case the bracket
    // is absent or is the last line.
    ASSERT_NE(open + 1, lines.end()) << overlay;
    EXPECT_EQ(*(open + 1), "  );") << overlay;
    EXPECT_TRUE(Has(lines, "  NumFields   = 0;")) << overlay;
  }
}

TEST_F(GeneratorTest, OnlyTheOverlayVariantTakesAWindowAndDeclaresTheNewElement) {
  struct Case {
    bool overlay;
    std::string_view procName;
    std::string_view heading;
  };
  // An empty procedure name is written as it is, which leaves the headings with nothing where the
  // name belongs.
  const Case cases[] = {
      {true, "", "Overlay Procedure (WinNum:Integer);"},
      {false, "", "Procedure ;"},
      {true, "Menu", "Overlay Procedure Menu(WinNum:Integer);"},
      {false, "Menu", "Procedure Menu;"},
  };
  LoadFixtureDesign();
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Lines(Generate(c.procName, c.overlay));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), c.heading);
    // The procedure name also stands in the comment that closes the file, so both places must use
    // the one given.
    EXPECT_EQ(lines.back(), "End; {" + std::string(c.procName) + "}");
    EXPECT_EQ(Has(lines, "  NewLLElem : LX_ScreenObjLLPtr;"), c.overlay) << c.heading;
    EXPECT_TRUE(Has(lines, "  WorkStr   : Str80;")) << c.heading;
  }
}

TEST_F(GeneratorTest, TheLastFieldHasNoCommaEvenWhenDeletedAndBlankEntriesFollowIt) {
  LoadFixtureDesign();
  // The last written object is entry 5, followed by a deleted, a blank and another deleted entry.
  // The comma has to depend on the last object written and not on EntryCount, or the H line would
  // end in one.
  DesignTable[7] = DesignRec{' ', 0, 0, 0, 0, {}};
  DesignTable[8] = Object('X', 20, 40, 7, 1, "x");
  EntryCount = 8;
  const std::vector<std::string> lines = Lines(Generate("P", true));
  EXPECT_TRUE(Has(lines, "  NumFields   = 4;"));
  EXPECT_TRUE(Has(lines, "  (Typ:'H';Col:1;Row:5;Atr:159;Len:6;Txt:'''Hi''')"));
  for (const std::string& line : lines) EXPECT_EQ(line.find("Typ:'X'"), std::string::npos) << line;
}

TEST_F(GeneratorTest, ObjectsLeftOfOrAboveTheFrameCornerGetNegativePositions) {
  LoadFixtureDesign();
  DesignTable[2] = Object('T', 7, 20, 7, 1, "x");
  // A count of 2 leaves this as the only object, so its line is also the last one and has no
  // comma.
  EntryCount = 2;
  EXPECT_TRUE(Has(Lines(Generate("P", false)), "  (Typ:'T';Col:-1;Row:0;Atr:7;Len:1;Txt:'x')"));
}

TEST_F(GeneratorTest, AHeaderSlotHoldingAnObjectTypeIsNeitherCountedNorWritten) {
  LoadFixtureDesign();
  DesignTable[1].Typ = 'T';  // a screen file whose header carries a stray type
  const std::vector<std::string> lines = Lines(Generate("P", false));
  // The four live objects start at entry 2. Counting the stray type in slot 1 would give 5.
  EXPECT_TRUE(Has(lines, "  NumFields   = 4;"));
}

TEST_F(GeneratorTest, AFileThatCannotBeCreatedIsReportedAndLeavesNothing) {
  LoadFixtureDesign();
  // The refusal covers the whole directory, so a temporary file cannot be created there either,
  // and the listing must stay empty.
  d.machine.files.RefuseNewFilesIn(disk.Root());
  EXPECT_FALSE(WriteIncludeFile("SCREEN.INC", "P", true));
  EXPECT_TRUE(disk.Names().empty());
}

TEST_F(GeneratorTest, AFullDiskKeepsTheOldFileWholeAndLeavesNoTemporaryFile) {
  LoadFixtureDesign();
  disk.MakeFile("SCREEN.INC", "old contents");
  // The 100 bytes do not hold even the fixed declarations, so the write breaks off partway. The
  // old file must still be complete and must be the only one listed.
  d.machine.files.LimitDiskSpace(100);
  EXPECT_FALSE(WriteIncludeFile("SCREEN.INC", "P", true));
  EXPECT_EQ(disk.ReadBack("SCREEN.INC"), "old contents");
  EXPECT_EQ(disk.Names(), std::vector<std::string>{"SCREEN.INC"});
}

TEST_F(GeneratorTest, AFileInASubdirectoryIsWrittenThere) {
  LoadFixtureDesign();
  disk.MakeDirectory("INC");
  // The generator is given a DOS path with a backslash, while the scripted disk is read back with
  // a forward slash.
  EXPECT_TRUE(WriteIncludeFile("INC\\DEMO.INC", "DemoScreen", true));
  EXPECT_EQ(disk.ReadBack("INC/DEMO.INC"), ExpectedFixtureFile(true));
  // Only the finished file may be listed in the subdirectory, so a temporary file left beside it
  // would fail here.
  EXPECT_EQ(disk.Names("INC"), std::vector<std::string>{"DEMO.INC"});
}

// ---- The sort.

struct Pos {
  int16_t row;
  int16_t col;
  char typ;
};

void LoadObjects(const std::vector<Pos>& objects) {
  // The header's row 25 is higher than the rows in the small cases, so a sort that took in slot 1
  // would move it.
  DesignTable[1] = Object('B', 25, 1, 0, 0, "ValidScreenFile");
  EntryCount = 1;
  // The count is raised before it is used as the index, so the first object goes to entry 2 and
  // the count ends as the index of the last one. The type letter doubles as the text, which lets a
  // test see whether a record moved whole.
  for (const Pos& p : objects) DesignTable[++EntryCount] = Object(p.typ, p.row, p.col, 7, 1, std::string(1, p.typ));
}

std::vector<std::pair<int, int>> Positions() {
  std::vector<std::pair<int, int>> result;
  // The list starts at entry 2, so its first item is entry 2 and its third is entry 4.
  for (int n = 2; n <= EntryCount; ++n) result.emplace_back(DesignTable[n].Row, DesignTable[n].Col);
  return result;
}

TEST(SortDesign, OrdersByRowThenColumnAndSortsDeletedEntriesWithTheOthers) {
  Designer d;
  LoadObjects({{9, 5, 'T'}, {2, 70, 'X'}, {9, 1, 'F'}, {2, 3, 'V'}, {15, 1, 'H'}, {2, 40, 'T'}});
  SortDesign(EntryCount);
  // Three objects share row 2 and two share row 9, so the column has to decide among them. The
  // deleted object at (2, 70) takes its place as entry 4.
  const std::vector<std::pair<int, int>> expected = {{2, 3}, {2, 40}, {2, 70}, {9, 1}, {9, 5}, {15, 1}};
  EXPECT_EQ(Positions(), expected);
  EXPECT_EQ(DesignTable[4].Typ, 'X');
  EXPECT_EQ(DesignTable[5].Typ, 'F');  // each entry moves whole
  EXPECT_EQ(View(DesignTable[5].Txt), "F");
}

TEST(SortDesign, LeavesTheHeaderEntryAndTheEntriesAfterTheCountAlone) {
  Designer d;
  LoadObjects({{5, 5, 'T'}, {1, 1, 'T'}, {3, 3, 'T'}});
  DesignTable[5] = Object('T', 1, 1, 7, 1, "after");
  // The argument is the index of the last entry to sort, not a number of objects. Entries 2 and 3
  // swap rows 5 and 1, while entry 4 keeps row 3 although that would belong between them.
  SortDesign(3);  // entries 2 and 3 only
  EXPECT_EQ(DesignTable[1].Typ, 'B');
  EXPECT_EQ(DesignTable[1].Row, 25);
  EXPECT_EQ(DesignTable[2].Row, 1);
  EXPECT_EQ(DesignTable[3].Row, 5);
  EXPECT_EQ(DesignTable[4].Row, 3);
  EXPECT_EQ(View(DesignTable[5].Txt), "after");
}

TEST(SortDesign, AFullTableComesOutSortedWithEveryEntryKept) {
  Designer d;
  std::vector<Pos> objects;
  unsigned seed = 12345;
  for (int n = 2; n <= MaxEntries; ++n) {
    // The fixed seed gives the same table on every run, so a failure can be repeated. Unsigned
    // overflow wraps, which this sequence relies on.
    seed = seed * 1103515245u + 12345u;
    // The remainders plus 1 keep rows within 1-25 and columns within 1-80.
    objects.push_back({static_cast<int16_t>(1 + (seed >> 16) % 25), static_cast<int16_t>(1 + (seed >> 8) % 80),
                       (seed & 1) != 0 ? 'T' : 'X'});
  }
  LoadObjects(objects);
  // The positions have to be copied before the sort, because afterwards the table no longer shows
  // what it held.
  std::vector<std::pair<int, int>> before = Positions();
  SortDesign(EntryCount);
  const std::vector<std::pair<int, int>> after = Positions();
  // Pairs compare by row first and then by column, which is the order the design must have.
  EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
  std::sort(before.begin(), before.end());
  // Two objects may share a position. Comparing the full sorted lists, repeats included, shows an
  // entry that was lost or copied over another.
  EXPECT_EQ(after, before);
}

TEST(SortDesign, ASingleObjectOrNoneStaysAsItIs) {
  Designer d;
  // A count of 1 covers only the header and 2 covers a single object. Entry 3 has the smaller row,
  // so a sort that went one entry too far would swap it with entry 2.
  for (int16_t count : {1, 2}) {
    LoadObjects({{9, 9, 'T'}, {1, 1, 'T'}});
    SortDesign(count);
    EXPECT_EQ(DesignTable[2].Row, 9) << count;
    EXPECT_EQ(DesignTable[3].Row, 1) << count;
  }
}

}  // namespace
