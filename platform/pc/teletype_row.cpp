/*
 * Follows a row of terminal output byte by byte and can produce the bytes that draw it again.
 * Written feeds Put, which moves the column and fills cells; Redraw only reads them.
 */
#include "platform/pc/teletype_row.h"

#include <algorithm>

namespace pc {
namespace {

constexpr int kTabStop = 8;
constexpr char kBlank = ' ';

}  // namespace

void TeletypeRow::Put(uint8_t code, int width) {
  switch (code) {
    case '\r': column_ = 0; return;
    case '\n': length_ = 0; return;  // the next row, its cells blank, the column as it was
    case '\a': return;
    case '\b': column_ = column_ > 0 ? column_ - 1 : 0; return;
    // At width 80, column 5 goes to 8 and column 78 to 80, where the next glyph wraps.
    case '\t': column_ = column_ >= width ? kTabStop : std::min((column_ / kTabStop + 1) * kTabStop, width); return;
    default: break;
  }
  if (column_ >= width) {  // the glyph after the last column starts the next row
    length_ = 0;
    column_ = 0;
  }
  if (column_ < kMostColumns) {
    // A tab or line feed can leave the column beyond the written cells; blanking the gap keeps an
    // earlier row's characters from showing.
    for (int blank = length_; blank < column_; ++blank) cells_[blank] = kBlank;
    cells_[column_] = code >= 0x20 ? static_cast<char>(code) : kBlank;
    length_ = std::max(length_, column_ + 1);
  }
  ++column_;
}

void TeletypeRow::Written(std::string_view bytes, int width) {
  for (char c : bytes) Put(static_cast<uint8_t>(c), width);
}

std::size_t TeletypeRow::Redraw(int width, char* out) const {
  std::size_t count = 0;
  for (int blank = 0; blank < std::min(width, kMostColumns); ++blank) out[count++] = kBlank;
  out[count++] = '\r';
  const int column = std::min(column_, kMostColumns);
  const int shown = std::max(length_, column);
  for (int i = 0; i < shown; ++i) out[count++] = i < length_ ? cells_[i] : kBlank;
  // With "abc" written and the column at 1, two backspaces follow the three cells.
  for (int back = shown; back > column; --back) out[count++] = '\b';
  return count;
}

}  // namespace pc
