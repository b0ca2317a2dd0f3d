// The escape sequences the renderer sends, each with its length in bytes, so that it can
// choose the shortest: SGR from one look to another, and the cursor moves.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/terminal/renderer.h"

namespace pc {

void AppendNumber(std::string& out, int n);

// CUP: ESC [ H for the top left, the column left out when it is 1.
void AppendCursorPosition(int column, int row, std::string& out);

// The exact moves: CUP; or a change of row (CUU, CUD, line feeds, VPA) and of column (CR, CR
// then CUF, CHA, CUF, CUB or backspaces), each part kept only where it is needed. The moves
// that depend on the scroll margins or the line-feed mode (CUU, CUD, LF) are exact once the
// renderer has reset them (kResetMargins, kResetLineFeedMode) and before another program may
// have set them again; line feeds never scroll, since no move goes below the page's last row.
// No move relative to a row or a column starts where that is not known.
enum class RowMove { kStay, kUp, kDown, kLineFeeds, kRow };
enum class ColumnMove { kStay, kReturn, kReturnForward, kColumn, kForward, kBack, kBackspaces };

struct Move {
  bool position = true;  // CUP; otherwise `column`, then `row`
  RowMove row = RowMove::kStay;
  ColumnMove column = ColumnMove::kStay;
  std::size_t length = 0;
};

// DECSTBM without parameters: the scroll margins at the terminal's top and bottom, the
// cursor at its top left. LNM reset: a line feed moves down only, and never to the first column.
inline constexpr std::string_view kResetMargins = "\x1B[r";
inline constexpr std::string_view kResetLineFeedMode = "\x1B[20l";

// The shortest move from (fromColumn, fromRow) to (column, row), -1 where not known; the
// relative moves of rows only where `relativeRows`.
Move ShortestMove(int fromColumn, int fromRow, int column, int row, bool relativeRows);
void AppendMove(const Move& move, int fromColumn, int fromRow, int column, int row, std::string& out);

// The SGR sequence that takes the look `from` to `style`, after a reset (0) when `reset`, in
// the colours of `depth`; appended to `out` unless it is null. Returns its length, 0 when
// nothing changes.
std::size_t AppendSgrForm(const Renderer::Style& from, bool reset, const Renderer::Style& style, ColourDepth depth,
                          std::string* out);

}  // namespace pc
