// The row of a terminal that a teletype's output is writing, as the terminal shows it: the
// cells written since the last line feed and the column of the cursor, by the control codes a
// teletype obeys (CR, LF, BS, tab, bell) and a wrap at the right edge. After the terminal was
// taken away and given back (the program stopped and brought back with fg), the row is drawn
// again on a fresh line, as a shell reprints its prompt. Fixed storage and no allocation, so
// that a signal handler may write too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pc {

class TeletypeRow {
 public:
  // The cells kept, and the widest terminal whose fresh line is sure.
  static constexpr int kMostColumns = 512;
  // The most bytes that Redraw writes.
  static constexpr std::size_t kMostRedrawBytes = 3 * kMostColumns + 1;

  // DOS's bytes as they reach a terminal `width` columns wide.
  void Written(std::string_view bytes, int width);
  // The cursor's column, 0 for the first.
  int Column() const { return column_; }
  // Nothing of the row is written and the cursor stands at its start.
  bool Empty() const { return length_ == 0 && column_ == 0; }
  // The row again on a fresh line of a terminal `width` columns wide, into `out` (room for
  // kMostRedrawBytes); their count. The fresh line comes from wherever the cursor stands,
  // without an empty line when it stands at the start of one: blanks across the whole width,
  // which reach the next row only from a column past the first, and a carriage return. Then
  // the row's cells, and backspaces back to the cursor's column.
  std::size_t Redraw(int width, char* out) const;

 private:
  void Put(uint8_t code, int width);

  char cells_[kMostColumns] = {};
  int length_ = 0;  // the cells written, blanks between them included
  int column_ = 0;
};

}  // namespace pc
