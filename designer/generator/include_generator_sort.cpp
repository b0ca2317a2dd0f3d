// Sorting the design by row and column before it is written, in place, so that the canvas, a
// later save and a later generation all see the sorted order.
#include "designer/design/design_table.h"
#include "designer/generator/include_generator.h"

namespace {

struct Position {
  int16_t row;
  int16_t col;
};

bool Before(const Position& a, const Position& b) { return a.row < b.row || (a.row == b.row && a.col < b.col); }

Position PositionOf(const DesignRec& rec) { return Position{rec.Row, rec.Col}; }

void Swap(DesignRec& a, DesignRec& b) {
  const DesignRec held = a;
  a = b;
  b = held;
}

// A quicksort of entries left..right around the entry in the middle of the range.
void SortRange(int left, int right) {
  const Position pivot = PositionOf(DesignTable[(left + right) / 2]);
  int i = left;
  int j = right;
  do {
    while (Before(PositionOf(DesignTable[i]), pivot)) ++i;
    while (Before(pivot, PositionOf(DesignTable[j]))) --j;
    if (i <= j) {
      Swap(DesignTable[i], DesignTable[j]);
      ++i;
      --j;
    }
  } while (i < j);
  if (left < j) SortRange(left, j);
  if (i < right) SortRange(i, right);
}

}  // namespace

void SortDesign(int16_t count) {
  const int last = count < MaxEntries ? count : MaxEntries;
  if (last > 2) SortRange(2, last);
}
