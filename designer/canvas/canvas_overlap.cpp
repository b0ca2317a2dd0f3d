// The overlap search: the first live object, in table order, that the new object would meet.
#include <algorithm>

#include "designer/canvas/canvas.h"
#include "designer/canvas/canvas_cells.h"

namespace {

// The cells the new object will cover once its length is known.
ObjectCells NewSpan(const Placement& placement) {
  return ObjectCells{placement.CurCol, placement.CurRow, std::max<int>(placement.ObjLen, 1),
                     placement.ObjType == 'V'};
}

bool OnOneLine(const ObjectCells& a, const ObjectCells& b) {
  if (a.downward != b.downward) return false;
  return a.downward ? a.col == b.col : a.row == b.row;
}

// An object along the span's own line is met when the span's last cell lies on it, or when
// it lies inside the span and ends before that last cell; one that covers only the span's
// first cells is the point test's. An object across the line is met where it crosses.
bool SpanMeets(const ObjectCells& span, const ObjectCells& object) {
  if (object.count <= 0) return false;
  if (OnOneLine(span, object)) {
    const int first = span.downward ? span.row : span.col;
    const int last = first + span.count - 1;
    const int objectFirst = object.downward ? object.row : object.col;
    const int objectLast = objectFirst + object.count - 1;
    return (objectFirst <= last && last <= objectLast) || (first <= objectFirst && objectLast < last);
  }
  if (span.downward == object.downward) return false;  // side by side, never touching
  const ObjectCells& down = span.downward ? span : object;
  const ObjectCells& across = span.downward ? object : span;
  return Covers(down, down.col, across.row) && Covers(across, down.col, across.row);
}

bool Meets(OverlapMode mode, const Placement& placement, const DesignRec& rec) {
  const ObjectCells cells = CellsOf(rec);
  if (mode == OverlapMode::PointTest) return Covers(cells, placement.CurCol, placement.CurRow);
  return SpanMeets(NewSpan(placement), cells);
}

}  // namespace

void FindOverlap(OverlapMode mode, Placement& placement) {
  placement.Found = false;
  const int last = std::min<int>(EntryCount, MaxEntries);
  int16_t i = 2;
  while (i <= last && !placement.Found) {
    const DesignRec& rec = DesignTable[i];
    if (rec.Typ != 'X' && Meets(mode, placement, rec)) {
      placement.Found = true;
    } else {
      ++i;
    }
  }
  placement.FoundIdx = i;
}
