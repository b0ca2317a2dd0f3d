// Design entries as 90-byte screen-file records, and the header that opens a screen file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "designer/design/design_table.h"
#include "tests/loxtrim_test_support.h"

namespace {

using namespace loxtrim_test;

using Record = uint8_t[kDesignRecBytes];

// Typ takes byte 0, then Row, Col, Atr and Len take two bytes each, then come the length byte at
// offset 9 and the text from offset 10. Row 0x0102 gives 02 01, Col -2 gives FE FF and Len 300
// (0x012C) gives 2C 01.
TEST(ScreenRecord, FieldsAreLaidOutTypRowColAtrLenTextLittleEndian) {
  DesignRec rec{'V', 0x0102, -2, 0x8F, 300, ToStr80("Hi")};
  Record bytes;
  EncodeDesignRec(rec, bytes);
  const uint8_t expected[] = {'V', 0x02, 0x01, 0xFE, 0xFF, 0x8F, 0x00, 0x2C, 0x01, 2, 'H', 'i'};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof expected), 0);
  // The unused part of the text area, offsets 12 to 89, has to be written as zeros. The record
  // buffer is not initialised here, so leftovers would show.
  for (int i = 12; i < kDesignRecBytes; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST(ScreenRecord, DecodingGivesBackEveryByteOfTheTextArea) {
  Record bytes;
  // The pattern gives neighbouring bytes different values, so a swapped or dropped byte shows.
  // Bytes 0, 1 and 2 become 1, 8 and 15, which is where the expected Typ and Row come from.
  for (int i = 0; i < kDesignRecBytes; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  // A length of 5 leaves 75 characters beyond the text, and those must survive decoding and
  // encoding as well.
  bytes[9] = 5;
  const DesignRec rec = DecodeDesignRec(bytes);
  EXPECT_EQ(rec.Typ, static_cast<char>(1));
  EXPECT_EQ(rec.Row, static_cast<int16_t>(8 | 15 << 8));
  EXPECT_EQ(rec.Txt.length, 5);
  Record again;
  EncodeDesignRec(rec, again);
  EXPECT_EQ(std::memcmp(bytes, again, kDesignRecBytes), 0) << "characters beyond the length survive";
}

TEST(ScreenRecord, ATextLengthAbove80ReadsAs80) {
  Record bytes{};
  bytes[0] = 'T';
  bytes[9] = 200;
  std::memset(bytes + 10, 'x', 80);
  const DesignRec rec = DecodeDesignRec(bytes);
  EXPECT_EQ(rec.Txt.length, 80);
  EXPECT_EQ(View(rec.Txt), std::string(80, 'x'));
}

TEST(ScreenRecord, HeaderKeepsTheScreenWindowAndTheMarker) {
  Designer d;
  SetScreenWindow(5, 3, 20, 300, 7);
  BuildHeaderRecord();
  Record bytes;
  EncodeDesignRec(DesignTable[1], bytes);
  // The count of 10 is needed because the bytes include zeros, at which a plain C string would
  // end. The header reuses the object fields: Row holds the left column 3, Col the right column
  // 300, Atr the colour 7, and Len the top row times 256 plus the bottom row, 0x0514. The last
  // byte, 0x0F, is the marker's length.
  const std::string expected = std::string("B\x03\x00\x2C\x01\x07\x00\x14\x05\x0F", 10) + "ValidScreenFile";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), expected.size()), expected);
  EXPECT_EQ(DesignTable[1].Len, 5 * 256 + 20);
}

TEST(ScreenRecord, HeaderKeepsTheBytesAfterTheMarkerThatTheEntryHeld) {
  Designer d;
  DesignTable[1].Txt = ToStr80(std::string(40, 'q'));
  BuildHeaderRecord();
  EXPECT_EQ(View(DesignTable[1].Txt), "ValidScreenFile");
  // Index 20 lies behind the 15 characters of the marker, so it still shows what the entry held
  // before.
  EXPECT_EQ(DesignTable[1].Txt.text[20], 'q');
}

TEST(ScreenRecord, OnlyTheExactMarkerMakesAValidHeader) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"ValidScreenFile", true},   {"validScreenFile", false}, {"VALIDSCREENFILE", false},
      {"ValidScreenFile ", false}, {"ValidScreenFil", false},  {"", false},
  };
  for (const auto& c : cases) {
    DesignRec header{'B', 1, 80, 0, 0, ToStr80(c.text)};
    EXPECT_EQ(HasScreenFileMarker(header), c.valid) << '"' << c.text << '"';
  }
}

TEST(DesignTable, ClearingBlanksEveryEntryButKeepsCountAndScreenWindow) {
  Designer d;
  for (int n = 1; n <= MaxEntries; ++n) DesignTable[n] = DesignRec{'T', 1, 2, 3, 4, ToStr80("x")};
  EntryCount = 9;
  TopRow = 4;
  ClearDesign();
  for (int n = 1; n <= MaxEntries; ++n) {
    EXPECT_EQ(DesignTable[n].Typ, ' ') << n;
    // The OR of the four numbers is 0 only when all four are 0.
    EXPECT_EQ(DesignTable[n].Row | DesignTable[n].Col | DesignTable[n].Atr | DesignTable[n].Len, 0) << n;
    EXPECT_EQ(DesignTable[n].Txt.length, 0) << n;
  }
  EXPECT_EQ(EntryCount, 9);
  EXPECT_EQ(TopRow, 4);
}

}  // namespace
