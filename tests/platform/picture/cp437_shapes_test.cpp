// The line and block characters drawn as shapes: every arm of a box-drawing character reaches
// its cell's edge exactly where the neighbour's arm of the same weight starts, and no stroke
// ends inside the cell without meeting another.
#include "platform/picture/cp437_shapes.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace pc {
namespace {

constexpr int kW = kPictureCellWidth, kH = kPictureCellHeight;

using Bitmap = std::array<std::array<bool, kW>, kH>;

Bitmap Painted(uint8_t code) {
  Bitmap bitmap{};
  for (const ShapeRect& r : ShapeOf(code).rects) {
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= kW && r.y + r.height <= kH)
        << std::hex << int(code);
    for (int y = r.y; y < r.y + r.height && y < kH; ++y)
      for (int x = r.x; x < r.x + r.width && x < kW; ++x)
        if (x >= 0 && y >= 0) bitmap[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = true;
  }
  return bitmap;
}

// The arms of each character: left, right, up, down, as 0 none, 1 single, 2 double.
struct Arms {
  uint8_t code;
  const char* arms;
};
constexpr Arms kArms[] = {
    {0xB3, "0011"}, {0xB4, "1011"}, {0xB5, "2011"}, {0xB6, "1022"}, {0xB7, "1002"}, {0xB8, "2001"},
    {0xB9, "2022"}, {0xBA, "0022"}, {0xBB, "2002"}, {0xBC, "2020"}, {0xBD, "1020"}, {0xBE, "2010"},
    {0xBF, "1001"}, {0xC0, "0110"}, {0xC1, "1110"}, {0xC2, "1101"}, {0xC3, "0111"}, {0xC4, "1100"},
    {0xC5, "1111"}, {0xC6, "0211"}, {0xC7, "0122"}, {0xC8, "0220"}, {0xC9, "0202"}, {0xCA, "2220"},
    {0xCB, "2202"}, {0xCC, "0222"}, {0xCD, "2200"}, {0xCE, "2222"}, {0xCF, "2210"}, {0xD0, "1120"},
    {0xD1, "2201"}, {0xD2, "1102"}, {0xD3, "0120"}, {0xD4, "0210"}, {0xD5, "0201"}, {0xD6, "0102"},
    {0xD7, "1122"}, {0xD8, "2211"}, {0xD9, "1010"}, {0xDA, "0101"},
};

// The pixels of an edge that an arm of each weight covers: across a horizontal arm at the
// left and right edges (rows), across a vertical arm at the top and bottom edges (columns).
const std::set<int> kRowsOfWeight[] = {{}, {9, 10}, {7, 8, 11, 12}};
const std::set<int> kColumnsOfWeight[] = {{}, {4, 5}, {2, 3, 6, 7}};

std::set<int> RowsAt(const Bitmap& b, int x) {
  std::set<int> rows;
  for (int y = 0; y < kH; ++y)
    if (b[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) rows.insert(y);
  return rows;
}

std::set<int> ColumnsAt(const Bitmap& b, int y) {
  std::set<int> columns;
  for (int x = 0; x < kW; ++x)
    if (b[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) columns.insert(x);
  return columns;
}

TEST(Cp437Shapes, EveryArmMeetsTheCellEdgeWhereTheNeighboursArmOfItsWeightStarts) {
  for (const Arms& c : kArms) {
    ASSERT_TRUE(DrawnAsShape(c.code));
    const Bitmap b = Painted(c.code);
    const int left = c.arms[0] - '0', right = c.arms[1] - '0', up = c.arms[2] - '0', down = c.arms[3] - '0';
    EXPECT_EQ(RowsAt(b, 0), kRowsOfWeight[left]) << std::hex << int(c.code) << " left";
    EXPECT_EQ(RowsAt(b, kW - 1), kRowsOfWeight[right]) << std::hex << int(c.code) << " right";
    EXPECT_EQ(ColumnsAt(b, 0), kColumnsOfWeight[up]) << std::hex << int(c.code) << " up";
    EXPECT_EQ(ColumnsAt(b, kH - 1), kColumnsOfWeight[down]) << std::hex << int(c.code) << " down";
  }
}

// The painted pixels connected to (x, y).
std::set<std::pair<int, int>> Component(const Bitmap& b, int x, int y) {
  std::set<std::pair<int, int>> seen;
  std::vector<std::pair<int, int>> pending{{x, y}};
  while (!pending.empty()) {
    auto [px, py] = pending.back();
    pending.pop_back();
    if (px < 0 || py < 0 || px >= kW || py >= kH || !b[static_cast<std::size_t>(py)][static_cast<std::size_t>(px)] ||
        !seen.insert({px, py}).second)
      continue;
    pending.insert(pending.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
  }
  return seen;
}

// The painted pixels on the cell's edges.
std::vector<std::pair<int, int>> EdgePixels(const Bitmap& b) {
  std::vector<std::pair<int, int>> edge;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (b[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] && (x == 0 || y == 0 || x == kW - 1 || y == kH - 1))
        edge.push_back({x, y});
  return edge;
}

TEST(Cp437Shapes, EveryStrokeRunsFromOneEdgeOfTheCellToAnother) {
  for (const Arms& c : kArms) {
    const Bitmap b = Painted(c.code);
    int painted = 0;
    for (const auto& row : b)
      for (bool p : row) painted += p;
    std::set<std::pair<int, int>> reached;
    for (auto [x, y] : EdgePixels(b)) {
      const auto component = Component(b, x, y);
      reached.insert(component.begin(), component.end());
      // A stroke from this edge that meets no other edge ends inside the cell.
      int edgesTouched = 0;
      bool touchesLeft = false, touchesRight = false, touchesTop = false, touchesBottom = false;
      for (auto [cx, cy] : component) {
        touchesLeft |= cx == 0;
        touchesRight |= cx == kW - 1;
        touchesTop |= cy == 0;
        touchesBottom |= cy == kH - 1;
      }
      edgesTouched = touchesLeft + touchesRight + touchesTop + touchesBottom;
      EXPECT_GE(edgesTouched, 2) << std::hex << int(c.code) << " at " << std::dec << x << "," << y;
    }
    EXPECT_EQ(static_cast<int>(reached.size()), painted) << std::hex << int(c.code) << ": a stroke touches no edge";
  }
}

TEST(Cp437Shapes, TheBlocksFillTheirPartAndTheShadesAllOfItLightly) {
  const std::pair<uint8_t, ShapeRect> blocks[] = {
      {0xDB, {0, 0, kW, kH}},      {0xDC, {0, kH / 2, kW, kH / 2}}, {0xDD, {0, 0, kW / 2, kH}},
      {0xDE, {kW / 2, 0, kW / 2, kH}}, {0xDF, {0, 0, kW, kH / 2}},
  };
  for (const auto& [code, rect] : blocks) {
    EXPECT_EQ(ShapeOf(code).rects, std::vector<ShapeRect>{rect}) << std::hex << int(code);
    EXPECT_EQ(ShapeOf(code).percent, 100);
  }
  const std::pair<uint8_t, int> shades[] = {{0xB0, 25}, {0xB1, 50}, {0xB2, 75}};
  for (const auto& [code, percent] : shades) {
    EXPECT_EQ(ShapeOf(code).rects, (std::vector<ShapeRect>{{0, 0, kW, kH}})) << std::hex << int(code);
    EXPECT_EQ(ShapeOf(code).percent, percent);
  }
}

TEST(Cp437Shapes, OnlyTheShadesLinesAndBlocksAreShapes) {
  for (int code = 0; code < 256; ++code) {
    const bool shape = code >= 0xB0 && code <= 0xDF;
    EXPECT_EQ(DrawnAsShape(static_cast<uint8_t>(code)), shape) << code;
    EXPECT_EQ(ShapeOf(static_cast<uint8_t>(code)).rects.empty(), !shape) << code;
  }
}

}  // namespace
}  // namespace pc
