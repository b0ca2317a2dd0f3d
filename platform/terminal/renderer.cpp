/*
 * Turns the PC text page into the bytes that make a terminal show it, appended to a caller's
 * string. The renderer keeps a record of what the terminal holds (cells, style, cursor, character
 * set), and Update compares the new screen with it and writes only the differences. A terminal too
 * small for the page gets a notice instead, and a picture switched off gets an empty screen.
 * Drawing runs from DrawCells through a move to WriteCell, each step updating the record as it
 * writes. Whenever something else may have changed the terminal, Invalidate must come before the
 * next Update, or the comparison rests on a stale record.
 */
#include "platform/terminal/renderer.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/pc/cp437.h"
#include "platform/pc/monochrome_attributes.h"
#include "platform/pc/small_terminal.h"
#include "platform/terminal/internal/renderer_sequences.h"

namespace pc {
namespace {

// Scan lines of a character cell on the colour and the monochrome adapter.
constexpr int kColourCellLines = 8;
constexpr int kMonoCellLines = 14;
// Unchanged cells written again to save a move are never more: no move costs more than 8
// bytes (ESC [ 2 5 ; 8 0 H), and every cell at least one.
constexpr int kLongestRewrittenRun = 8;

// The character a cell shows.
uint8_t ShownCharacter(const ScreenState& screen, uint8_t character, uint8_t attribute) {
  // The page record keeps the real character; only the drawing and the costing put a blank in its
  // place, so a change of attribute alone can reveal it again.
  return screen.monochrome && InvisibleOnMonochrome(attribute) ? ' ' : character;
}

// Columns and rows count from 1, and a cell is two bytes, character then attribute: column 1 of
// row 1 is at 0, column 3 of row 1 at 4.
std::size_t PageOffset(int column, int row) {
  return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1)) * 2;
}

// Whether the cursor's scan lines make a block rather than an underline.
bool CursorIsBlock(const ScreenState& screen) {
  int cellLines = screen.monochrome ? kMonoCellLines : kColourCellLines;
  if (screen.cursorStart > screen.cursorEnd) return true;  // a cursor that wraps round the cell
  int lines = screen.cursorEnd - screen.cursorStart + 1;
  return lines * 2 >= cellLines;
}

}  // namespace

Renderer::Renderer(ColourDepth depth, TerminalKind kind, TerminalCharset charset)
    : depth_(depth), kind_(kind), charset_(charset) {}

// Cells already shown were written in the old depth's colours, which the cell comparison cannot
// see, so a real change redraws everything.
void Renderer::SetColourDepth(ColourDepth depth) {
  if (depth == depth_) return;
  depth_ = depth;
  Invalidate();
}

// Even an unchanged size forces a full redraw, with margins and line feed mode reset again, since
// a resize may have disturbed the page.
void Renderer::SetTerminalSize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  shown_ = Shown::kNothingKnown;
  modesReset_ = false;
}

bool Renderer::PageFits() const { return columns_ >= kScreenColumns && rows_ >= kScreenRows; }

// A new text matters at once only while the notice is on show; otherwise it is kept for the next
// one.
void Renderer::SetNoticeWayOut(std::string_view wayOut, bool asks) {
  if (wayOut == noticeWayOut_ && asks == noticeAsks_) return;
  noticeWayOut_ = wayOut;
  noticeAsks_ = asks;
  if (shown_ == Shown::kNotice) shown_ = Shown::kNothingKnown;
}

// The value -1 matches no real position, visibility or shape, so the next comparison of each fails
// and its sequence is sent afresh. The cell record may stay as it is: with nothing known shown,
// the next page is drawn whole.
void Renderer::Invalidate() {
  shown_ = Shown::kNothingKnown;
  modesReset_ = false;
  styleKnown_ = false;
  cursorColumn_ = cursorRow_ = -1;
  cursorVisible_ = cursorBlock_ = -1;
}

// Attribute 0x9E, for example, is blinking, foreground 14 on background 1; on a 16-colour Linux
// console the foreground becomes 6 with bold.
Renderer::Style Renderer::StyleOf(uint8_t attribute, bool monochrome) const {
  Style style;
  style.blink = (attribute & 0x80) != 0;
  int foreground = attribute & 0x0F;
  int background = (attribute >> 4) & 0x07;
  if (monochrome) {
    // The terminal's own colours, with the monochrome display's highlights.
    if (InvisibleOnMonochrome(attribute)) return Style{};
    style.bold = IntenseOnMonochrome(attribute);
    style.reverse = ReverseOnMonochrome(attribute);
    style.underline = UnderlinedOnMonochrome(attribute);
    return style;
  }
  style.foreground = foreground;
  style.background = background;
  if (kind_ == TerminalKind::kLinuxConsole && depth_ == ColourDepth::kAnsi16 && foreground >= 8) {
    // The Linux console shows the bright colours as bold ones.
    style.foreground = foreground - 8;
    style.bold = true;
  }
  return style;
}

void Renderer::SetStyle(const Style& style, std::string& out) {
  if (styleKnown_ && style == style_) return;
  AppendSgr(style_, styleKnown_, style, out);
  style_ = style;
  styleKnown_ = true;
}

// Lengths are measured by passing no output string. An unknown starting style leaves only the
// reset, because changes need something to be relative to; on a tie the changes win.
void Renderer::AppendSgr(const Style& from, bool fromKnown, const Style& style, std::string& out) {
  if (fromKnown && style == from) return;
  // A reset and the parts that are not the default, when that is shorter than the changes.
  bool reset = !fromKnown || (shortest_ && AppendSgrForm(Style{}, true, style, depth_, nullptr) <
                                               AppendSgrForm(from, false, style, depth_, nullptr));
  AppendSgrForm(reset ? Style{} : from, reset, style, depth_, &out);
}

// Counts what AppendSgr would write with shortest_ set, the only case in which Reach is called.
std::size_t Renderer::SgrLength(const Style& from, const Style& to) const {
  if (from == to) return 0;
  return std::min(AppendSgrForm(from, false, to, depth_, nullptr), AppendSgrForm(Style{}, true, to, depth_, nullptr));
}

void Renderer::MoveTo(int column, int row, std::string& out) {
  if (column == cursorColumn_ && row == cursorRow_) return;
  AppendMove(ShortestMove(cursorColumn_, cursorRow_, column, row, modesReset_), cursorColumn_, cursorRow_, column,
             row, out);
  cursorColumn_ = column;
  cursorRow_ = row;
}

std::size_t Renderer::MoveLength(int fromColumn, int fromRow, int column, int row) const {
  if (fromColumn == column && fromRow == row) return 0;
  return ShortestMove(fromColumn, fromRow, column, row, modesReset_).length;
}

// The style is reset before erasing, as many terminals fill erased cells with the current
// background. Erasing leaves the cursor in place, so its recorded position stays good unless the
// margins are reset too.
void Renderer::ClearTerminal(std::string& out) {
  out += "\x1B[0m\x1B[2J";
  if (!modesReset_) {
    // Whatever another program left, so that the moves down and up are exact.
    out += kResetMargins;
    out += kResetLineFeedMode;
    modesReset_ = true;
    cursorColumn_ = cursorRow_ = -1;
  }
  style_ = Style{};
  styleKnown_ = true;
  if (charset_ == TerminalCharset::kAscii) {
    out += kSelectAscii;  // whatever another program left
    lineDrawing_ = false;
  }
}

GlyphSet Renderer::SetOf(uint8_t code) const {
  return charset_ == TerminalCharset::kUtf8 ? GlyphSet::kEither : GlyphSetOf(Cp437AsciiGlyph(code));
}

// Bytes of the glyph alone; in the ASCII charset a switch of set is counted by SwitchesLength.
std::size_t Renderer::GlyphLength(uint8_t code) const {
  return charset_ == TerminalCharset::kUtf8 ? Cp437Glyph(code).size() : 1;
}

void Renderer::AppendGlyph(uint8_t code, std::string& out) {
  if (charset_ == TerminalCharset::kUtf8) {
    out += Cp437Glyph(code);
    return;
  }
  AsciiGlyph glyph = Cp437AsciiGlyph(code);
  GlyphSet set = GlyphSetOf(glyph);
  // A glyph found in both sets never causes a switch, so it is written in whichever set is
  // selected.
  if (set != GlyphSet::kEither && (set == GlyphSet::kLineDrawing) != lineDrawing_) {
    lineDrawing_ = set == GlyphSet::kLineDrawing;
    out += lineDrawing_ ? kSelectLineDrawing : kSelectAscii;
  }
  out += glyph.character;
}

// Each drawn page ends this way, so that text written by anyone else does not come out as line
// drawing.
void Renderer::EndInAscii(std::string& out) {
  if (!lineDrawing_) return;
  out += kSelectAscii;
  lineDrawing_ = false;
}

// Plays the run through on a copy of lineDrawing_, so costing changes nothing. Starting in ASCII,
// two line-drawing cells followed by an ASCII one cost one switch each way.
std::size_t Renderer::SwitchesLength(const ScreenState& screen, int from, int to, int row, GlyphSet then) const {
  if (charset_ == TerminalCharset::kUtf8) return 0;
  std::size_t length = 0;
  bool lineDrawing = lineDrawing_;
  auto pass = [&](GlyphSet set) {
    if (set == GlyphSet::kEither || (set == GlyphSet::kLineDrawing) == lineDrawing) return;
    lineDrawing = set == GlyphSet::kLineDrawing;
    length += lineDrawing ? kSelectLineDrawing.size() : kSelectAscii.size();
  };
  for (int column = from; column < to; ++column) {
    std::size_t offset = PageOffset(column, row);
    pass(SetOf(ShownCharacter(screen, page_[offset], page_[offset + 1])));
  }
  pass(then);
  return length;
}

void Renderer::DrawCells(const ScreenState& screen, bool everything, std::string& out) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      std::size_t offset = PageOffset(column, row);
      uint8_t character = screen.page[offset];
      uint8_t attribute = screen.page[offset + 1];
      if (!everything && page_[offset] == character && page_[offset + 1] == attribute) continue;
      // Recorded before the blank is skipped below, so that the record covers every cell. Going
      // left to right also means that the cells before this one are already up to date, which
      // Reach needs when it writes them again.
      page_[offset] = character;
      page_[offset + 1] = attribute;
      character = ShownCharacter(screen, character, attribute);
      Style style = StyleOf(attribute, screen.monochrome);
      // A cleared terminal already shows blanks in its own colours.
      if (everything && (character == ' ' || character == 0) && style == Style{}) continue;
      if (shortest_)
        Reach(screen, column, row, &style, SetOf(character), out);
      else
        MoveTo(column, row, out);
      WriteCell(screen, column, row, out);
    }
  }
}

// Draws from the record, not from the screen's page, so the cell must have been recorded first.
void Renderer::WriteCell(const ScreenState& screen, int column, int row, std::string& out) {
  std::size_t offset = PageOffset(column, row);
  SetStyle(StyleOf(page_[offset + 1], screen.monochrome), out);
  AppendGlyph(ShownCharacter(screen, page_[offset], page_[offset + 1]), out);
  CursorAfterGlyph(column);
}

void Renderer::CursorAfterGlyph(int column) {
  if (column < kScreenColumns) {
    cursorColumn_ = column + 1;
    return;
  }
  // After the last column the cursor waits to wrap, stands in the next column of a wider
  // terminal, or has wrapped to the next row: not known.
  cursorColumn_ = cursorRow_ = -1;
}

// Gets the cursor to a cell either by a direct move or by moving to an earlier cell of the row and
// rewriting up to it. If the direct move costs 4 bytes and the cursor stands two one-byte cells
// before the target in the same style, rewriting both costs 2 and wins.
void Renderer::Reach(const ScreenState& screen, int column, int row, const Style* next, GlyphSet nextSet,
                     std::string& out) {
  if ((cursorColumn_ == column && cursorRow_ == row) || !styleKnown_) {
    MoveTo(column, row, out);
    return;
  }
  // The style and set changes the next glyph will need count as well, since rewriting can leave
  // the terminal in a different style or set.
  std::size_t bestCost = MoveLength(cursorColumn_, cursorRow_, column, row) + SwitchesLength(screen, column, column, row, nextSet);
  if (next != nullptr) bestCost += SgrLength(style_, *next);
  int bestStart = column;
  // The cells from `start` to the one before `column` as the terminal shows them: their glyphs
  // and the SGR sequences between them and on to `next`.
  std::size_t run = 0;
  // With no next style, as for the final cursor position, the last rewritten cell has no style
  // change to pay for after it.
  Style following = next != nullptr ? *next : Style{};
  bool followed = next != nullptr;
  for (int start = column - 1; start >= 1 && column - start <= kLongestRewrittenRun; --start) {
    if (static_cast<std::size_t>(column - start) >= bestCost) break;  // a byte a cell at least
    std::size_t offset = PageOffset(start, row);
    Style look = StyleOf(page_[offset + 1], screen.monochrome);
    run += GlyphLength(ShownCharacter(screen, page_[offset], page_[offset + 1]));
    if (followed) run += SgrLength(look, following);
    following = look;
    followed = true;
    std::size_t cost = MoveLength(cursorColumn_, cursorRow_, start, row) + SgrLength(style_, look) + run +
                       SwitchesLength(screen, start, column, row, nextSet);
    if (cost < bestCost) {
      bestCost = cost;
      bestStart = start;
    }
  }
  MoveTo(bestStart, row, out);
  // Written cells all lie before the last column, so the cursor's place stays known and ends
  // exactly at the target.
  for (int written = bestStart; written < column; ++written) WriteCell(screen, written, row, out);
}

void Renderer::ShowCursor(const ScreenState& screen, std::string& out) {
  if (!screen.cursorVisible) {
    if (cursorVisible_ != 0) out += "\x1B[?25l";
    cursorVisible_ = 0;
    return;
  }
  int block = CursorIsBlock(screen) ? 1 : 0;
  if (block != cursorBlock_) {
    if (kind_ == TerminalKind::kLinuxConsole) {
      out += block ? "\x1B[?6c" : "\x1B[?2c";
    } else {
      out += block ? "\x1B[1 q" : "\x1B[3 q";  // blinking, as the PC's cursor blinks
    }
    cursorBlock_ = block;
    shapedCursor_ = true;
  }
  // Costed as if ASCII followed, because Update returns to that set right after placing the
  // cursor.
  if (shortest_)
    Reach(screen, screen.cursorColumn, screen.cursorRow, nullptr, GlyphSet::kAscii, out);
  else
    MoveTo(screen.cursorColumn, screen.cursorRow, out);
  if (cursorVisible_ != 1) out += "\x1B[?25h";
  cursorVisible_ = 1;
}

void Renderer::ShowNotice(std::string& out) {
  ClearTerminal(out);
  // The erase does not move the cursor, so the notice has to go to the top left corner itself.
  out += "\x1B[H\x1B[?25l";
  cursorColumn_ = cursorRow_ = -1;
  cursorVisible_ = 0;
  char size[96];
  int length = std::snprintf(size, sizeof size, kTerminalTooSmallNotice, columns_, rows_);
  std::string notice(size, static_cast<std::size_t>(std::max(length, 0)));
  if (noticeAsks_) {
    notice = noticeWayOut_;
  } else if (!noticeWayOut_.empty()) {
    notice += ". " + noticeWayOut_;
  }
  // Word by word, each line as long as the terminal is wide; a word longer than that is cut.
  const std::size_t width = columns_ > 0 ? static_cast<std::size_t>(columns_) : 0;
  std::string_view rest = notice;
  for (int row = 1; row <= rows_ && !rest.empty() && width > 0; ++row) {
    std::size_t line = std::min(rest.size(), width);
    if (line < rest.size()) {
      // The search begins at the width itself, so a word that just fits stays whole: at width 5,
      // "hello world" breaks at index 5. A blank at index 0 is refused, as it would give an empty
      // line.
      std::size_t blank = rest.rfind(' ', width);
      if (blank != std::string_view::npos && blank > 0) line = blank;
    }
    // The carriage return is needed because program mode turns off output processing, and a bare
    // line feed would keep the column.
    if (row > 1) out += "\r\n";
    out.append(rest.substr(0, line));
    rest.remove_prefix(line);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  shown_ = Shown::kNotice;
}

void Renderer::Update(const ScreenState& screen, std::string& out) {
  if (!PageFits()) {
    if (shown_ != Shown::kNotice) ShowNotice(out);
    return;
  }
  if (!screen.pictureOn) {
    // The picture is off: the terminal shows nothing until it comes back.
    if (shown_ != Shown::kBlank) {
      ClearTerminal(out);
      if (cursorVisible_ != 0) out += "\x1B[?25l";
      cursorVisible_ = 0;
      shown_ = Shown::kBlank;
    }
    return;
  }
  shortest_ = depth_ == ColourDepth::kTrueColour && !screen.monochrome;
  // The same bytes look different in monochrome and in colour, so a change between them cannot be
  // found cell by cell.
  bool everything = shown_ != Shown::kPage || monochromePage_ != screen.monochrome;
  if (everything) ClearTerminal(out);
  DrawCells(screen, everything, out);
  shown_ = Shown::kPage;
  monochromePage_ = screen.monochrome;
  // Drawing moves the cursor about, so it is placed last; the return to ASCII follows because
  // placing it may rewrite line-drawing cells.
  ShowCursor(screen, out);
  EndInAscii(out);
}

// Writes characters only, in the terminal's own colours and cut to its size. The first Invalidate
// makes the clearing reset the margins too; the last makes the next Update redraw all, whatever
// the other program has left.
void Renderer::ShowForAnotherProgram(const ScreenState& screen, std::string& out) {
  Invalidate();
  ClearTerminal(out);
  for (int row = 1; row <= kScreenRows && row <= rows_; ++row) {
    for (int column = 1; column <= kScreenColumns && column <= columns_; ++column) {
      std::size_t offset = static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1)) * 2;
      uint8_t character = screen.page[offset];
      if (character == ' ' || character == 0) continue;
      MoveTo(column, row, out);
      AppendGlyph(character, out);
      CursorAfterGlyph(column);
    }
  }
  MoveTo(screen.cursorColumn, screen.cursorRow, out);
  EndInAscii(out);
  Invalidate();
}

}  // namespace pc
