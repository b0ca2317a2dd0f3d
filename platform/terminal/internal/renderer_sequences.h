// The escape sequences the renderer sends, each with its length in bytes, so that it can
// choose the shortest: SGR from one look to another, and the cursor moves.
#pragma once

#include <cstddef>
#include <string>

#include "platform/terminal/renderer.h"

namespace pc {

void AppendNumber(std::string& out, int n);

// CUP: ESC [ H for the top left, the column left out when it is 1.
void AppendCursorPosition(int column, int row, std::string& out);

// The exact moves: CUP, or on the same row CR, CR then CUF, CHA, CUF, CUB or backspaces.
// Moves that depend on the scroll margins or the line-feed mode (LF, CUD, CUU) are never
// used, and no relative move starts from an unknown column.
enum class MoveForm { kPosition, kReturn, kReturnForward, kColumn, kForward, kBack, kBackspaces };

struct Move {
  MoveForm form = MoveForm::kPosition;
  std::size_t length = 0;
};

// The shortest move from (fromColumn, fromRow), -1 where not known, to (column, row).
Move ShortestMove(int fromColumn, int fromRow, int column, int row);
void AppendMove(const Move& move, int fromColumn, int column, int row, std::string& out);

// The SGR sequence that takes the look `from` to `style`, after a reset (0) when `reset`, in
// the colours of `depth`; appended to `out` unless it is null. Returns its length, 0 when
// nothing changes.
std::size_t AppendSgrForm(const Renderer::Style& from, bool reset, const Renderer::Style& style, ColourDepth depth,
                          std::string* out);

}  // namespace pc
