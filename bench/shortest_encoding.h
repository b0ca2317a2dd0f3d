// The yardstick of the renderer's bytes: the fewest bytes that bring a terminal from what it
// shows to another picture, found by search over every choice of cells to write.
//
// The bytes are those the renderer may send, each written out in full (no empty parameters):
// glyphs as UTF-8; one SGR sequence per change of look, either changing the parts that differ
// or resetting with 0 and setting the rest; moves by CUP, or by a change of row (VPA, CUD,
// line feeds, CUU) and of column (CHA, CUF, CUB, CR, CR and CUF, backspaces), the terminal's
// scroll margins and line-feed mode reset as the renderer leaves them. Cells are written in
// reading order, and a cell that already shows the right glyph and look may be written again
// to save a move. After a glyph in the last column only CUP is exact: the cursor waits to wrap
// there, stands in column 81 of a wider terminal, or has wrapped to the next row.
#pragma once

#include <cstddef>

#include "platform/testing/scripted_terminal.h"

namespace bench {

// The shortest encoding that makes `shown` show the cells of `target` and, when
// `cursorVisible`, puts the cursor at (`cursorColumn`, `cursorRow`) and shows it.
std::size_t ShortestEncoding(const pc::ScriptedTerminal& shown, const pc::ScriptedTerminal& target,
                             int cursorColumn, int cursorRow, bool cursorVisible);

}  // namespace bench
