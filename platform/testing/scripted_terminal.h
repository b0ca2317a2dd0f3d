// A model of the terminal the renderer writes to, for tests and benchmarks: it takes the bytes
// the renderer sends and keeps the cells, the cursor, the current style and the character set
// (ASCII or the line-drawing set as G0, whose characters it keeps as the lines they show) that
// they leave on an 80 x 25 terminal. It knows exactly the sequences the renderer may send, and refuses any
// other, and any move whose result a real terminal could place differently: any but an
// absolute one after a glyph in the last column (where the cursor waits to wrap, stands in
// column 81 of a wider terminal, or has wrapped at once), a move down or up before the scroll
// margins are reset (DECSTBM without parameters), a line feed before the line-feed mode (LNM)
// is reset too, and a line feed that would scroll.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/video.h"

namespace pc {

struct TerminalColour {
  enum Kind : uint8_t { kDefault, kAnsi, kRgb } kind = kDefault;
  int value = 0;  // 0..15 for kAnsi, 0xRRGGBB for kRgb
  friend bool operator==(const TerminalColour&, const TerminalColour&) = default;
};

// The look that SGR gives the next glyph.
struct TerminalStyle {
  TerminalColour foreground;
  TerminalColour background;
  bool bold = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const TerminalStyle&, const TerminalStyle&) = default;
};

struct TerminalCell {
  std::string glyph = " ";  // one character, as UTF-8
  TerminalStyle style;
  friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

class ScriptedTerminal {
 public:
  // Applies `bytes`; false at the first byte it cannot apply exactly, with `Error()` saying why.
  bool Apply(std::string_view bytes);
  const std::string& Error() const { return error_; }

  const TerminalCell& Cell(int column, int row) const { return cells_[Index(column, row)]; }
  // 0 when not known: after a glyph in the last column the cursor waits to wrap on an
  // 80-column terminal, stands in column 81 on a wider one, and is on the next row on one that
  // wraps at once.
  int CursorColumn() const { return column_; }
  int CursorRow() const { return row_; }
  bool CursorVisible() const { return cursorVisible_; }
  const TerminalStyle& Style() const { return style_; }
  // G0 is the line-drawing set (DEC special graphics) rather than ASCII.
  bool LineDrawing() const { return lineDrawing_; }

 private:
  static std::size_t Index(int column, int row) {
    return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
  }
  bool Fail(std::string why);
  bool ApplyControl(std::string_view parameters, char intermediate, char final);
  bool ApplySgr(std::string_view parameters);
  bool PutGlyph(std::string glyph);

  std::array<TerminalCell, kScreenColumns * kScreenRows> cells_{};
  TerminalStyle style_;
  int column_ = 0;  // unknown until the first move
  int row_ = 0;
  bool cursorVisible_ = true;
  bool lineDrawing_ = false;
  bool marginsReset_ = false;   // the scroll margins are the terminal's top and bottom
  bool lineFeedReset_ = false;  // a line feed moves down only
  std::string error_;
};

}  // namespace pc
