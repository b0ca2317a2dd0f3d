/*
 * Turns an emulated PC text page into the escape sequences and glyphs that bring a terminal up to
 * date, appending them to a string for the caller to send. Update chooses between notice, blank
 * screen and page and remembers the choice in shown_, so a display already in place is not sent
 * again. For the page, DrawCells compares the cells with page_ and takes the changed ones through
 * StyleOf, MoveTo and SetStyle. The remembered style and cursor must match the bytes already
 * appended, so code that writes escape sequences directly must also update or forget them.
 */
#include "platform/renderer.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/cp437.h"
#include "platform/monochrome_attributes.h"
#include "platform/vga_palette.h"
#include "platform/small_terminal.h"

namespace pc {
namespace {

// The ANSI colour number of each PC colour 0..7 (the PC counts blue, green, red from bit 0,
// ANSI red, green, blue).
constexpr int kAnsiOfPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Scan lines of a character cell on the colour and the monochrome adapter.
constexpr int kColourCellLines = 8;
constexpr int kMonoCellLines = 14;

void AppendNumber(std::string& out, int n) {
  // Twelve bytes hold the longest int, -2147483648, with its 11 characters and the closing zero.
  char digits[12];
  int length = std::snprintf(digits, sizeof digits, "%d", n);
  out.append(digits, static_cast<std::size_t>(length));
}

// Collects the parameters of one SGR sequence.
class SgrBuilder {
 public:
  explicit SgrBuilder(std::string& out) : out_(out) {}
  // The first parameter opens the sequence and later ones follow a semicolon: Add(0), Add(31) and
  // Finish give ESC [0;31m.
  void Add(int parameter) {
    out_ += first_ ? "\x1B[" : ";";
    first_ = false;
    AppendNumber(out_, parameter);
  }
  void AddRgb(int selector, const Rgb& rgb) {
    Add(selector);
    Add(2);
    Add(rgb.red);
    Add(rgb.green);
    Add(rgb.blue);
  }
  void Finish() {
    // Without parameters no sequence was opened, and a lone m would appear as text.
    if (!first_) out_ += 'm';
  }

 private:
  std::string& out_;
  bool first_ = true;
};

// Whether the cursor's scan lines make a block rather than an underline.
bool CursorIsBlock(const ScreenState& screen) {
  int cellLines = screen.monochrome ? kMonoCellLines : kColourCellLines;
  if (screen.cursorStart > screen.cursorEnd) return true;  // a cursor that wraps round the cell
  int lines = screen.cursorEnd - screen.cursorStart + 1;
  return lines * 2 >= cellLines;
}

}  // namespace

ColourDepth ColourDepthFromColorterm(const char* colorterm) {
  // Null becomes an empty value, which matches neither name and so gives the 16 colours.
  std::string_view value = colorterm != nullptr ? colorterm : "";
  return value == "truecolor" || value == "24bit" ? ColourDepth::kTrueColour : ColourDepth::kAnsi16;
}

Renderer::Renderer(ColourDepth depth, TerminalKind kind) : depth_(depth), kind_(kind) {}

void Renderer::SetTerminalSize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  shown_ = Shown::kNothingKnown;
}

bool Renderer::PageFits() const { return columns_ >= kScreenColumns && rows_ >= kScreenRows; }

void Renderer::SetNoticeWayOut(std::string_view wayOut, bool asks) {
  if (wayOut == noticeWayOut_ && asks == noticeAsks_) return;
  noticeWayOut_ = wayOut;
  noticeAsks_ = asks;
  // Only a notice on display is out of date; a page or a blank screen stays valid and need not be
  // redrawn.
  if (shown_ == Shown::kNotice) shown_ = Shown::kNothingKnown;
}

void Renderer::Invalidate() {
  shown_ = Shown::kNothingKnown;
  styleKnown_ = false;
  cursorColumn_ = cursorRow_ = -1;
  // -1 equals neither 0 nor 1, so ShowCursor cannot skip a sequence because of an old value.
  cursorVisible_ = cursorBlock_ = -1;
}

Renderer::Style Renderer::StyleOf(uint8_t attribute, bool monochrome) const {
  Style style;
  style.blink = (attribute & 0x80) != 0;
  int foreground = attribute & 0x0F;
  // Bit 7 is the blink, which leaves three bits for the background: 0x9E gives blink, background 1
  // and foreground 14.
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
  // Colour 12 becomes colour 4 with bold, which SetStyle sends as 31 and 1 instead of 91.
  if (kind_ == TerminalKind::kLinuxConsole && depth_ == ColourDepth::kAnsi16 && foreground >= 8) {
    // The Linux console shows the bright colours as bold ones.
    style.foreground = foreground - 8;
    style.bold = true;
  }
  return style;
}

void Renderer::SetStyle(const Style& style, std::string& out) {
  if (styleKnown_ && style == style_) return;
  // An unknown look is first reset with 0, which leaves the terminal at the defaults of Style{},
  // so only the differences from those have to follow.
  Style from = styleKnown_ ? style_ : Style{};
  SgrBuilder sgr(out);
  if (!styleKnown_) sgr.Add(0);
  if (style.foreground != from.foreground) {
    if (style.foreground < 0) {
      sgr.Add(39);
    } else if (depth_ == ColourDepth::kTrueColour) {
      sgr.AddRgb(38, kVgaPalette[style.foreground]);
    } else {
      // Colour 9 keeps 1 in its low three bits, which maps to ANSI 4 and gives 94; colour 1 gives
      // 34.
      int ansi = kAnsiOfPcColour[style.foreground & 0x07];
      sgr.Add(style.foreground >= 8 ? 90 + ansi : 30 + ansi);
    }
  }
  if (style.background != from.background) {
    if (style.background < 0) {
      sgr.Add(49);
    } else if (depth_ == ColourDepth::kTrueColour) {
      sgr.AddRgb(48, kVgaPalette[style.background]);
    } else {
      sgr.Add(40 + kAnsiOfPcColour[style.background]);
    }
  }
  if (style.bold != from.bold) sgr.Add(style.bold ? 1 : 22);
  if (style.underline != from.underline) sgr.Add(style.underline ? 4 : 24);
  if (style.blink != from.blink) sgr.Add(style.blink ? 5 : 25);
  if (style.reverse != from.reverse) sgr.Add(style.reverse ? 7 : 27);
  sgr.Finish();
  style_ = style;
  styleKnown_ = true;
}

void Renderer::MoveTo(int column, int row, std::string& out) {
  if (column == cursorColumn_ && row == cursorRow_) return;
  out += "\x1B[";
  // ESC [ n G names only the column, so it serves only while the cursor is known to be in this
  // row.
  if (row == cursorRow_ && cursorColumn_ > 0) {
    AppendNumber(out, column);
    out += 'G';
  } else {
    // Left-out numbers are 1: ESC [ H is the top left.
    if (row > 1 || column > 1) AppendNumber(out, row);
    if (column > 1) {
      out += ';';
      AppendNumber(out, column);
    }
    out += 'H';
  }
  cursorColumn_ = column;
  cursorRow_ = row;
}

void Renderer::ClearTerminal(std::string& out) {
  // The reset comes first because many terminals fill erased cells with the current background.
  // Erasing does not move the cursor, so its remembered position is left alone.
  out += "\x1B[0m\x1B[2J";
  style_ = Style{};
  styleKnown_ = true;
}

void Renderer::DrawCells(const ScreenState& screen, bool everything, std::string& out) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // A cell takes two bytes, character then attribute: column 3 of row 1 starts at offset 4.
      std::size_t offset = static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1)) * 2;
      uint8_t character = screen.page[offset];
      uint8_t attribute = screen.page[offset + 1];
      if (!everything && page_[offset] == character && page_[offset + 1] == attribute) continue;
      // The raw bytes are stored before a hidden character becomes a blank, and also for blanks
      // skipped below, so that the next comparison is page against page.
      page_[offset] = character;
      page_[offset + 1] = attribute;
      if (screen.monochrome && InvisibleOnMonochrome(attribute)) character = ' ';
      Style style = StyleOf(attribute, screen.monochrome);
      // A cleared terminal already shows blanks in its own colours.
      if (everything && (character == ' ' || character == 0) && style == Style{}) continue;
      MoveTo(column, row, out);
      SetStyle(style, out);
      out += Cp437Glyph(character);
      // After the last column the terminal's cursor stays put or waits to wrap: not known.
      cursorColumn_ = column < kScreenColumns ? column + 1 : -1;
    }
  }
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
  }
  // Drawing leaves the cursor behind the last cell written, so it is brought back here before it
  // is made visible.
  MoveTo(screen.cursorColumn, screen.cursorRow, out);
  if (cursorVisible_ != 1) out += "\x1B[?25h";
  cursorVisible_ = 1;
}

void Renderer::ShowNotice(std::string& out) {
  ClearTerminal(out);
  out += "\x1B[H\x1B[?25l";
  // The text below is written without MoveTo, so the position is unknown from here on.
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
      // The search includes position width, so a line may fill the terminal exactly: at width 11,
      // "Make window bigger" breaks at blank 11 into "Make window" and "bigger"; at width 10 the
      // first line is only "Make". A blank at position 0 is refused, as it would give an empty
      // line.
      std::size_t blank = rest.rfind(' ', width);
      if (blank != std::string_view::npos && blank > 0) line = blank;
    }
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
  // page_ describes the terminal only while shown_ is kPage, and the same attribute looks
  // different on the other adapter, so either change needs a full redraw.
  bool everything = shown_ != Shown::kPage || monochromePage_ != screen.monochrome;
  if (everything) ClearTerminal(out);
  DrawCells(screen, everything, out);
  shown_ = Shown::kPage;
  monochromePage_ = screen.monochrome;
  ShowCursor(screen, out);
}

void Renderer::ShowForAnotherProgram(const ScreenState& screen, std::string& out) {
  // Forgetting the cursor position makes the first MoveTo send a full one. No SetStyle follows the
  // clear, so the characters keep the terminal's own colours.
  Invalidate();
  ClearTerminal(out);
  for (int row = 1; row <= kScreenRows && row <= rows_; ++row) {
    for (int column = 1; column <= kScreenColumns && column <= columns_; ++column) {
      std::size_t offset = static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1)) * 2;
      uint8_t character = screen.page[offset];
      if (character == ' ' || character == 0) continue;
      MoveTo(column, row, out);
      out += Cp437Glyph(character);
      cursorColumn_ = column < kScreenColumns ? column + 1 : -1;
    }
  }
  MoveTo(screen.cursorColumn, screen.cursorRow, out);
  // The other program will change the screen, so nothing recorded while drawing may be used by the
  // next Update.
  Invalidate();
}

}  // namespace pc
