// The row of the terminal that a teletype writes, as the terminal shows it, and how it is drawn
// again on a fresh line.
#include "platform/pc/teletype_row.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The row as a terminal shows it, from the bytes that reach it.
TEST(TeletypeRowTest, TheRowIsWhatTheTerminalShowsOfTheBytesSinceTheLastLineFeed) {
  struct Case {
    const char* bytes;
    int width;
    const char* redrawn;  // after the fresh line
  } cases[] = {
      {"abc", 80, "abc"},
      {"old line\n\rnew", 80, "new"},
      {"[ ]\b\b", 80, "[ ]\b\b"},
      {"[ ]\b\bD]elete? ", 80, "[D]elete? "},
      {"[More]\r", 80, "[More]\b\b\b\b\b\b"},
      {"abcdef\rxy", 80, "xycdef\b\b\b\b"},
      {"a\tb", 80, "a       b"},
      {"abcdefghij", 8, "ij"},  // wrapped: the row is the last one
      {"ab\x07" "c", 80, "abc"},
      {"ab\n", 80, "  "},  // a line feed alone: the next row, blank up to the cursor
      {"\x01x", 80, " x"},  // a control code shows nothing
  };
  for (const Case& c : cases) {
    pc::TeletypeRow row;
    row.Written(c.bytes, c.width);
    char out[pc::TeletypeRow::kMostRedrawBytes];
    const std::string redrawn(out, row.Redraw(c.width, out));
    EXPECT_EQ(redrawn, std::string(static_cast<std::size_t>(c.width), ' ') + "\r" + c.redrawn) << c.bytes;
  }
  pc::TeletypeRow row;
  EXPECT_TRUE(row.Empty());
  row.Written("line\r\n", 80);
  EXPECT_TRUE(row.Empty()) << "a finished line leaves nothing to draw again";
}

}  // namespace
