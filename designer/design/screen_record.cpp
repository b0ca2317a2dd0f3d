// A design entry as the screen file holds it: 90 bytes, field by field, little-endian; and
// the header record that opens every screen file.
#include <cstring>

#include "designer/design/design_table.h"

namespace {

// Converts between a table entry and its 90-byte file record, and fills and checks the header
// entry. Encoding and decoding share one set of offsets, so the layout doesn't depend on how the
// compiler pads DesignRec. The header is an ordinary record whose number fields carry the screen
// window, so BuildHeaderRecord must run before entry 1 is encoded.
constexpr int kTypOffset = 0;
constexpr int kRowOffset = 1;
constexpr int kColOffset = 3;
constexpr int kAtrOffset = 5;
constexpr int kLenOffset = 7;
// The length byte is followed by 80 text bytes: 9 + 1 + 80 = 90.
constexpr int kTxtOffset = 9;

void PutInt16(uint8_t* at, int16_t value) {
  // Unsigned bits keep the split clear of sign extension: -2 is 0xFFFE and is stored as FE FF.
  const auto bits = static_cast<uint16_t>(value);
  at[0] = static_cast<uint8_t>(bits & 0xFF);
  at[1] = static_cast<uint8_t>(bits >> 8);
}

int16_t GetInt16(const uint8_t* at) {
  return static_cast<int16_t>(static_cast<uint16_t>(at[0] | at[1] << 8));
}

}  // namespace

void EncodeDesignRec(const DesignRec& rec, uint8_t (&bytes)[kDesignRecBytes]) {
  bytes[kTypOffset] = static_cast<uint8_t>(rec.Typ);
  PutInt16(bytes + kRowOffset, rec.Row);
  PutInt16(bytes + kColOffset, rec.Col);
  PutInt16(bytes + kAtrOffset, rec.Atr);
  PutInt16(bytes + kLenOffset, rec.Len);
  bytes[kTxtOffset] = static_cast<uint8_t>(View(rec.Txt).size());
  // Copies all 80 places whatever the length, so characters beyond the text's end reach the file
  // too.
  std::memcpy(bytes + kTxtOffset + 1, rec.Txt.text, kStr80Capacity);
}

DesignRec DecodeDesignRec(const uint8_t (&bytes)[kDesignRecBytes]) {
  DesignRec rec{};
  rec.Typ = static_cast<char>(bytes[kTypOffset]);
  rec.Row = GetInt16(bytes + kRowOffset);
  rec.Col = GetInt16(bytes + kColOffset);
  rec.Atr = GetInt16(bytes + kAtrOffset);
  rec.Len = GetInt16(bytes + kLenOffset);
  const uint8_t length = bytes[kTxtOffset];
  // The length comes from the file and may be up to 255; capping it keeps View inside the text
  // array.
  rec.Txt.length = length <= kStr80Capacity ? length : static_cast<uint8_t>(kStr80Capacity);
  std::memcpy(rec.Txt.text, bytes + kTxtOffset + 1, kStr80Capacity);
  return rec;
}

// With TopRow 5 and BottomRow 20, Len becomes 5 * 256 + 20 = 1300, stored as the bytes 20 and 5.
void BuildHeaderRecord() {
  DesignRec& header = DesignTable[1];
  header.Typ = 'B';
  header.Row = LeftCol;
  header.Col = RightCol;
  header.Atr = Background;
  // Byte 7 of the record is the bottom row, byte 8 the top row.
  header.Len = static_cast<int16_t>(static_cast<uint16_t>((TopRow & 0xFF) << 8 | (BottomRow & 0xFF)));
  header.Txt.length = static_cast<uint8_t>(kScreenFileMarker.size());
  std::memcpy(header.Txt.text, kScreenFileMarker.data(), kScreenFileMarker.size());
}

bool HasScreenFileMarker(const DesignRec& header) { return View(header.Txt) == kScreenFileMarker; }
