#include "platform/picture/cp437_shapes.h"

#include "platform/pc/cp437.h"

namespace pc {
namespace {

constexpr int kWidth = kPictureCellWidth;
constexpr int kHeight = kPictureCellHeight;
constexpr int kThickness = 2;  // of every stroke
constexpr int kGap = 2;        // from the middle to each stroke of a double line
constexpr int kHalf = kThickness / 2;

// The arms of one axis, seen from that axis: `before` is left or up, `after` right or down.
struct Axis {
  bool before, after;
  int weight;
};

// The intervals along one axis of the strokes that run along it. `middle` is the cell's
// middle along the axis and `length` its size; `across` the arms of the other axis. Each
// stroke comes with its offset from the middle across the axis.
struct Stroke {
  int offset;  // across the axis
  int from, to;  // along it, `to` excluded
};

void AddStrokes(const Axis& along, const Axis& across, int middle, int length, std::vector<Stroke>& strokes) {
  if (along.weight == 0) return;
  const int nearEnd = middle - kGap + kHalf;    // where an arm from before meets the nearer of
  const int farEnd = middle + kGap + kHalf;     // two crossing lines, and the farther one
  const int nearStart = middle + kGap - kHalf;  // likewise for an arm from after
  const int farStart = middle - kGap - kHalf;
  if (along.weight == 1) {
    // One line that meets a double crossing line at the nearer stroke where the crossing runs
    // on both sides, and at the farther one where it turns (a corner or the stem of a tee).
    const bool through = across.before && across.after;
    int from = middle - kHalf, to = middle + kHalf;
    if (across.weight == 2) {
      from = through ? nearStart : farStart;
      to = through ? nearEnd : farEnd;
    }
    if (along.before && along.after) {
      strokes.push_back({0, 0, length});
    } else if (along.after) {
      strokes.push_back({0, from, length});
    } else {
      strokes.push_back({0, 0, to});
    }
    return;
  }
  for (int side = 0; side < 2; ++side) {
    const int offset = side == 0 ? -kGap : kGap;
    // A stroke on the side where a double crossing arm leaves is cut by it (the inner stroke
    // of a corner, both strokes of a cross); the other stroke runs on to the crossing's far
    // line.
    const bool cut = across.weight == 2 && (side == 0 ? across.before : across.after);
    int from = middle, to = middle;
    if (across.weight == 2) {
      from = cut ? nearStart : farStart;
      to = cut ? nearEnd : farEnd;
    } else if (across.weight == 1) {
      from = middle - kHalf;
      to = middle + kHalf;
    }
    if (along.before && along.after) {
      if (cut) {
        strokes.push_back({offset, 0, nearEnd});
        strokes.push_back({offset, nearStart, length});
      } else {
        strokes.push_back({offset, 0, length});
      }
    } else if (along.after) {
      strokes.push_back({offset, from, length});
    } else {
      strokes.push_back({offset, 0, to});
    }
  }
}

CharShape BoxShape(const Cp437Box& box) {
  const Axis horizontal{box.left != 0, box.right != 0, box.left > box.right ? box.left : box.right};
  const Axis vertical{box.up != 0, box.down != 0, box.up > box.down ? box.up : box.down};
  CharShape shape;
  std::vector<Stroke> strokes;
  AddStrokes(horizontal, vertical, kWidth / 2, kWidth, strokes);
  for (const Stroke& s : strokes)
    shape.rects.push_back({s.from, kHeight / 2 + s.offset - kHalf, s.to - s.from, kThickness});
  strokes.clear();
  AddStrokes(vertical, horizontal, kHeight / 2, kHeight, strokes);
  for (const Stroke& s : strokes)
    shape.rects.push_back({kWidth / 2 + s.offset - kHalf, s.from, kThickness, s.to - s.from});
  return shape;
}

struct BlockChar {
  uint8_t code;
  ShapeRect rect;
  int percent;
};

constexpr BlockChar kBlockChars[] = {
    {0xB0, {0, 0, kWidth, kHeight}, 25},           {0xB1, {0, 0, kWidth, kHeight}, 50},
    {0xB2, {0, 0, kWidth, kHeight}, 75},           {0xDB, {0, 0, kWidth, kHeight}, 100},
    {0xDC, {0, kHeight / 2, kWidth, kHeight / 2}, 100}, {0xDD, {0, 0, kWidth / 2, kHeight}, 100},
    {0xDE, {kWidth / 2, 0, kWidth / 2, kHeight}, 100},  {0xDF, {0, 0, kWidth, kHeight / 2}, 100},
};

}  // namespace

bool DrawnAsShape(uint8_t code) { return code >= 0xB0 && code <= 0xDF; }

CharShape ShapeOf(uint8_t code) {
  for (const Cp437Box& box : kCp437Boxes)
    if (box.code == code) return BoxShape(box);
  for (const BlockChar& block : kBlockChars)
    if (block.code == code) return CharShape{{block.rect}, block.percent};
  return CharShape{};
}

}  // namespace pc
