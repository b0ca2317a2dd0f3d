// The overlap search: which object a new object's first cell, or its whole span, would meet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/designer/canvas_fixtures.h"

namespace {

using namespace loxtrim_test;

// Each row pairs a design with one search and the entry it should give. AddObject raises
// EntryCount before it stores, so the first of `objects` becomes entry 2 and the second entry 3; a
// `foundIdx` of 2 therefore means the first object listed.
struct OverlapCase {
  const char* behaviour;
  std::vector<DesignRec> objects;  // entries 2, 3, ...
  int col;
  int row;
  char newType;
  int newLen;
  int16_t foundIdx;  // 0: nothing found
};

// Every case gets a Canvas of its own, because AddObject appends to the shared DesignTable and the
// expected indexes count from entry 2 each time. `behaviour` is printed with a failure, since all
// the rows run inside one test.
void ExpectOverlaps(OverlapMode mode, const std::vector<OverlapCase>& cases) {
  for (const OverlapCase& c : cases) {
    Canvas d;
    for (const DesignRec& object : c.objects) AddObject(object);
    // The braces give the fields that no case sets a defined starting value, so a result cannot
    // depend on leftover memory.
    Placement placement{};
    placement.CurCol = static_cast<uint8_t>(c.col);
    placement.CurRow = static_cast<uint8_t>(c.row);
    placement.ObjType = c.newType;
    placement.ObjLen = static_cast<int16_t>(c.newLen);
    FindOverlap(mode, placement);
    EXPECT_EQ(placement.Found, c.foundIdx != 0) << c.behaviour;
    // FoundIdx is compared only after an expected hit; what it holds after a miss is left open.
    if (c.foundIdx != 0) {
      EXPECT_EQ(placement.FoundIdx, c.foundIdx) << c.behaviour;
    }
  }
}

const DesignRec kText10To15 = Text(5, 10, 0x1F, "AAAAAA");
// Same cells as kText10To15 and only the type differs, so a miss on this entry can come from
// nothing but the 'X'.
const DesignRec kDeleted10To15{'X', 5, 10, 0x1F, 6, ToStr80("AAAAAA")};

// A horizontal object covers columns Col to Col + Len - 1 of its row: six characters from column
// 10 cover 10 to 15, so 9 and 16 miss. A vertical one covers rows the same way: four from row 3
// end at row 6. Len decides, not the text: with Len 2 the six letters cover only 10 and 11, and
// column 12 misses.
TEST(PointTest, FindsTheFirstLiveObjectInTableOrderThatCoversTheCell) {
  ExpectOverlaps(OverlapMode::PointTest, {
      {"a cell inside a text", {kText10To15}, 12, 5, 'T', 1, 2},
      {"the text's first cell", {kText10To15}, 10, 5, 'T', 1, 2},
      {"the text's last cell", {kText10To15}, 15, 5, 'T', 1, 2},
      {"the cell before the text", {kText10To15}, 9, 5, 'T', 1, 0},
      {"the cell after the text", {kText10To15}, 16, 5, 'T', 1, 0},
      {"a field covers its length", {Field(5, 20, 0x4E, 5)}, 24, 5, 'T', 1, 2},
      {"another row never counts, whatever its length", {Text(6, 1, 0x1F, std::string(80, 'a'))}, 12, 5, 'T', 1, 0},
      {"a deleted object does not count", {kDeleted10To15}, 12, 5, 'T', 1, 0},
      {"the one with the lower index of two", {Text(5, 8, 0x1F, "BBBBBBBB"), kText10To15}, 12, 5, 'T', 1, 2},
      {"a deleted first entry leaves the second", {kDeleted10To15, Text(5, 8, 0x1F, "BBBBBBBB")}, 12, 5, 'T', 1, 3},
      {"a vertical text on any of its cells", {Vertical(3, 30, 0x1F, "abcd")}, 30, 6, 'T', 1, 2},
      {"below a vertical text's last cell", {Vertical(3, 30, 0x1F, "abcd")}, 30, 7, 'T', 1, 0},
      {"beside a vertical text", {Vertical(3, 30, 0x1F, "abcd")}, 31, 4, 'T', 1, 0},
      {"a field above 80 covers the row to column 80", {Field(5, 1, 0x4E, 500)}, 80, 5, 'T', 1, 2},
      {"an object of a type the designer does not know covers nothing", {DesignRec{'Q', 5, 10, 0x1F, 6, ToStr80("AAAAAA")}}, 12, 5, 'T', 1, 0},
      {"a text drawn past its length covers only its length", {DesignRec{'T', 5, 10, 0x1F, 2, ToStr80("AAAAAA")}}, 12, 5, 'T', 1, 0},
      {"a text shorter than its length covers its length", {DesignRec{'T', 5, 10, 0x1F, 6, ToStr80("AA")}}, 15, 5, 'T', 1, 2},
  });
}

// The span search leaves out an object that starts before the span and ends inside it: columns 8
// to 12 against 10 to 19 give no hit, because that object covers the first cell, where the point
// search finds it. A caller needs both modes to learn of every overlap. With two hits the lower
// index wins, even when the other object lies further left.
TEST(SpanTest, FindsAnObjectUnderTheNewObjectsLastCellOrInsideItsSpan) {
  // The new text runs from column 10 to 19 of row 5.
  ExpectOverlaps(OverlapMode::SpanTest, {
      {"the last cell lies on an object", {Text(5, 19, 0x1F, "ZZZZZ")}, 10, 5, 'T', 10, 2},
      {"an object inside the span", {Text(5, 12, 0x1F, "ZZZ")}, 10, 5, 'T', 10, 2},
      {"an object from the first cell ending inside", {Text(5, 10, 0x1F, "ZZZ")}, 10, 5, 'T', 10, 2},
      {"an object over the whole span", {Text(5, 5, 0x1F, std::string(30, 'Z'))}, 10, 5, 'F', 10, 2},
      {"an object over the first cells only is the point test's", {Text(5, 8, 0x1F, "ZZZZZ")}, 10, 5, 'T', 10, 0},
      {"an object after the span", {Text(5, 20, 0x1F, "ZZZ")}, 10, 5, 'H', 10, 0},
      {"an object on another row", {Text(6, 12, 0x1F, "ZZZ")}, 10, 5, 'T', 10, 0},
      {"only the first in table order", {Text(5, 18, 0x1F, "ZZ"), Text(5, 12, 0x1F, "YY")}, 10, 5, 'T', 10, 2},
      {"a deleted object does not count", {DesignRec{'X', 5, 12, 0x1F, 3, ToStr80("ZZZ")}}, 10, 5, 'T', 10, 0},
      {"a vertical text crossing the span", {Vertical(3, 15, 0x1F, "abcde")}, 10, 5, 'T', 10, 2},
      {"a vertical text crossing the span's first cell", {Vertical(5, 10, 0x1F, "ab")}, 10, 5, 'T', 10, 2},
      {"a vertical text that ends above the row", {Vertical(1, 15, 0x1F, "abcd")}, 10, 5, 'T', 10, 0},
      {"a vertical text right of the span", {Vertical(3, 20, 0x1F, "abcde")}, 10, 5, 'T', 10, 0},
      {"an object whose text reaches into the span but whose length does not", {DesignRec{'T', 5, 2, 0x1F, 3, ToStr80(std::string(12, 'Z'))}}, 10, 5, 'T', 10, 0},
      {"an object whose length reaches the last cell but whose text does not", {DesignRec{'T', 5, 15, 0x1F, 6, ToStr80("Z")}}, 10, 5, 'T', 10, 2},
  });
}

// For type 'V' the length counts rows: 4 cells from row 5 end at row 8. The division of work is
// the same as for a horizontal span: a vertical text on rows 3 to 6 covers the first cell but
// starts above it and misses the last, so this mode passes it over, while one starting on row 6 or
// 8 is found.
TEST(SpanTest, ANewVerticalTextsSpanIsItsColumnOfCells) {
  // The new vertical text runs down column 10 from row 5 to row 8.
  ExpectOverlaps(OverlapMode::SpanTest, {
      {"a text crossing the column", {Text(7, 8, 0x1F, "ZZZZ")}, 10, 5, 'V', 4, 2},
      {"a text crossing the last cell", {Text(8, 10, 0x1F, "Z")}, 10, 5, 'V', 4, 2},
      {"a text on the row below the span", {Text(9, 8, 0x1F, "ZZZZ")}, 10, 5, 'V', 4, 0},
      {"a text on the span's rows but beside the column", {Text(6, 11, 0x1F, "ZZZZ")}, 10, 5, 'V', 4, 0},
      {"a vertical text under the last cell", {Vertical(8, 10, 0x1F, "abc")}, 10, 5, 'V', 4, 2},
      {"a vertical text inside the span", {Vertical(6, 10, 0x1F, "a")}, 10, 5, 'V', 4, 2},
      {"a vertical text over the first cells only is the point test's", {Vertical(3, 10, 0x1F, "abcd")}, 10, 5, 'V', 4, 0},
      {"a vertical text in the next column", {Vertical(5, 11, 0x1F, "abcd")}, 10, 5, 'V', 4, 0},
  });
}

}  // namespace
