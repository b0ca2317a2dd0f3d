// The renderer: the bytes that bring a terminal from the page it shows to the emulated PC's
// current screen. It keeps the page last shown and sends only the cells that changed (with, in
// 24-bit colour, a few unchanged ones where writing them is shorter than a move), as glyphs of
// code page 437 with SGR colours, then the hardware cursor's shape, visibility and position.
// The glyphs are UTF-8, or, for a terminal whose character set is ASCII, ASCII characters and
// the line-drawing set's lines; such a terminal is left in ASCII after every update. It is
// pure: it writes nothing itself, and the terminal backend sends its bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host/display_settings.h"
#include "platform/pc/cp437.h"
#include "platform/pc/terminal_kind.h"
#include "platform/pc/video.h"

namespace pc {

// The cursor goes by the shortest of the exact moves in every colour form: CUP, or a change of
// row (CUU, CUD, line feeds, VPA) and of column (CR, CHA, CUF, CUB, backspaces), so that a move
// to a neighbouring cell costs at most 3 bytes; the scroll margins and the line-feed mode that
// the moves down and up rely on are reset whenever the terminal is cleared after another
// program may have used it; and after a glyph in the last column, where the cursor's place is
// not sure, the next move is CUP. In 24-bit colour, where one colour takes up to 16 characters
// (38;2;255;255;255), every change is sent in the fewest bytes: one SGR sequence with only the
// parts that changed or a reset and the rest, whichever is shorter, and a short run of
// unchanged cells written again where that costs less than the move over it, the switches
// between ASCII and the line-drawing set counted in. The 16 colours and the monochrome display
// keep their plain SGR and write only the cells that changed.
class Renderer {
 public:
  Renderer(ColourDepth depth, TerminalKind kind, TerminalCharset charset = TerminalCharset::kUtf8);

  // Another colour depth (the terminal told it late): a change redraws everything at the next
  // update.
  void SetColourDepth(ColourDepth depth);
  // Whether an update has set the cursor's shape (its DECSCUSR style) so far.
  bool ShapedTheCursor() const { return shapedCursor_; }

  // The terminal's size in cells. A change redraws everything at the next update.
  void SetTerminalSize(int columns, int rows);
  // Whether the whole page fits the terminal; when it does not, a notice is shown instead.
  bool PageFits() const;
  // What the notice says after the size it asks for: the way out it offers (small_terminal.h),
  // empty for none; or, while `asks`, a question that stands alone on the notice line. A
  // change shows the notice anew at the next update.
  void SetNoticeWayOut(std::string_view wayOut, bool asks);
  // Forgets what the terminal shows (another program used it): the next update redraws all.
  void Invalidate();

  // Appends to `out` the bytes that make the terminal show `screen`.
  void Update(const ScreenState& screen, std::string& out);
  // Appends to `out` the bytes that hand the page to another program: the screen cleared in
  // the terminal's own colours, the page's characters on it in those colours, the cursor where
  // the page has it. The next Update redraws everything.
  void ShowForAnotherProgram(const ScreenState& screen, std::string& out);

  // Appends to `out` the page of `screen` as lines for a terminal that scrolls (a listing in
  // the shell, not the program's own screen): row by row, each cell in its colours as Update
  // shows it, the style reset and a line feed at the end of every row, no cursor. The blanks at
  // the end of a row that would show the terminal's own background are left out. Forgets what
  // the terminal shows, as Invalidate does.
  void Print(const ScreenState& screen, std::string& out);

  // The look of a cell as SGR sets it.
  struct Style {
    int foreground = -1;  // PC colour 0..15, -1 the terminal's default
    int background = -1;  // PC colour 0..7, -1 the terminal's default
    bool blink = false;
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    friend bool operator==(const Style&, const Style&) = default;
  };

 private:
  enum class Shown { kNothingKnown, kPage, kBlank, kNotice };

  Style StyleOf(uint8_t attribute, bool monochrome) const;
  void SetStyle(const Style& style, std::string& out);
  // The SGR sequence from the look `from` (unknown when `fromKnown` is false) to `to`.
  void AppendSgr(const Style& from, bool fromKnown, const Style& to, std::string& out);
  // The length of the shorter SGR form from the known look `from` to `to`.
  std::size_t SgrLength(const Style& from, const Style& to) const;
  void MoveTo(int column, int row, std::string& out);
  std::size_t MoveLength(int fromColumn, int fromRow, int column, int row) const;
  // Brings the cursor to (column, row), writing the unchanged cells before it again where
  // that is shorter than the move; `next` is the look of the glyph that follows, if any, and
  // `nextSet` the character set it needs (after the cursor, the ASCII that an update ends in).
  void Reach(const ScreenState& screen, int column, int row, const Style* next, GlyphSet nextSet,
             std::string& out);
  void WriteCell(const ScreenState& screen, int column, int row, std::string& out);
  // Where the cursor stands after a glyph written in `column`.
  void CursorAfterGlyph(int column);
  // The glyph of `code`, with the switch of character set it needs first.
  void AppendGlyph(uint8_t code, std::string& out);
  std::size_t GlyphLength(uint8_t code) const;
  GlyphSet SetOf(uint8_t code) const;
  // The bytes of the switches that writing the page's cells from `from` to `to` (excluded) of
  // `row`, and then a glyph that needs `then`, takes from the set the terminal is in.
  std::size_t SwitchesLength(const ScreenState& screen, int from, int to, int row, GlyphSet then) const;
  // Leaves the terminal in ASCII.
  void EndInAscii(std::string& out);
  void ClearTerminal(std::string& out);
  void DrawCells(const ScreenState& screen, bool everything, std::string& out);
  void ShowCursor(const ScreenState& screen, std::string& out);
  void ShowNotice(std::string& out);

  ColourDepth depth_;
  TerminalKind kind_;
  TerminalCharset charset_;
  int columns_ = kScreenColumns;
  int rows_ = kScreenRows;
  Shown shown_ = Shown::kNothingKnown;
  std::string noticeWayOut_;
  bool noticeAsks_ = false;
  std::array<uint8_t, kPageBytes> page_{};  // what the terminal shows while shown_ is kPage
  bool monochromePage_ = false;             // the adapter the page was drawn for
  // The terminal's state as our bytes left it; -1 or unknown until first set.
  Style style_;
  bool styleKnown_ = false;
  int cursorColumn_ = -1;  // where the next glyph lands, -1 unknown
  int cursorRow_ = -1;
  bool modesReset_ = false;  // the scroll margins and the line-feed mode are as our reset left them
  int cursorVisible_ = -1;  // -1 unknown, 0 hidden, 1 shown
  int cursorBlock_ = -1;    // -1 unknown, 0 underline, 1 block
  bool shortest_ = false;   // this update uses the shortest encoding (24-bit colour)
  bool lineDrawing_ = false;  // G0 is the line-drawing set, in the middle of an update
  bool shapedCursor_ = false;
};

}  // namespace pc
