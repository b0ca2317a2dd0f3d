/*
 * Builds and measures the terminal's escape sequences for cursor moves and cell looks. Each length
 * computed here must equal the bytes the matching append function writes, because the choice
 * between forms rests on these counts. ShortestMove returns only the chosen forms, so AppendMove
 * has to be given the same start and target to work out the distances again. Nothing is remembered
 * between calls: the caller passes in what it knows of the terminal's state.
 */
#include "platform/terminal/internal/renderer_sequences.h"

#include <cstdio>

#include "platform/pc/vga_palette.h"

namespace pc {
namespace {

// The ANSI colour number of each PC colour 0..7 (the PC counts blue, green, red from bit 0,
// ANSI red, green, blue).
constexpr int kAnsiOfPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Right for 0 to 999 only.
std::size_t Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// Collects the parameters of one SGR sequence, or only counts its bytes when `out` is null.
class SgrBuilder {
 public:
  explicit SgrBuilder(std::string* out) : out_(out) {}
  // The first parameter costs one byte more than the later ones, for its two-byte ESC [.
  // Parameters 0 and 39 count 3 + 3, and Finish adds the m: 7 bytes.
  void Add(int parameter) {
    length_ += 1 + Digits(parameter);  // ESC [ or ';', then the digits
    if (first_) ++length_;
    if (out_ != nullptr) {
      *out_ += first_ ? "\x1B[" : ";";
      AppendNumber(*out_, parameter);
    }
    first_ = false;
  }
  void AddRgb(int selector, const Rgb& rgb) {
    Add(selector);
    Add(2);
    Add(rgb.red);
    Add(rgb.green);
    Add(rgb.blue);
  }
  // The whole sequence's length.
  std::size_t Finish() {
    // With no parameters nothing may be written, since a bare ESC [ m would reset the look.
    if (first_) return 0;
    if (out_ != nullptr) *out_ += 'm';
    return length_ + 1;
  }

 private:
  std::string* out_;
  std::size_t length_ = 0;
  bool first_ = true;
};

// Row 12, column 1 is ESC [ 12 H, 5 bytes; with column 40 it is ESC [ 12;40 H, 8 bytes.
std::size_t CursorPositionLength(int column, int row) {
  if (column == 1) return row == 1 ? 3 : 3 + Digits(row);
  return 4 + Digits(row) + Digits(column);
}

// ESC [ n `final`, with n left out when it is 1 (the default of CHA, VPA and the relative moves).
void AppendCsi(int number, char final, std::string& out) {
  out += "\x1B[";
  if (number != 1) AppendNumber(out, number);
  out += final;
}

std::size_t CsiLength(int number) { return number == 1 ? 3 : 3 + Digits(number); }

}  // namespace

void AppendNumber(std::string& out, int n) {
  // Room for the longest int, 11 characters with its sign, and the closing null.
  char digits[12];
  int length = std::snprintf(digits, sizeof digits, "%d", n);
  out.append(digits, static_cast<std::size_t>(length));
}

void AppendCursorPosition(int column, int row, std::string& out) {
  out += "\x1B[";
  // Row 1 is written out when a column follows, as CursorPositionLength counts it.
  if (row > 1 || column > 1) AppendNumber(out, row);
  if (column > 1) {
    out += ';';
    AppendNumber(out, column);
  }
  out += 'H';
}

// A form replaces an earlier one only when strictly shorter, so CUP wins a tie. From column 10 to
// 11 on row 5, CUP takes 7 bytes, CHA 5 and CUF 3, so CUF is chosen.
Move ShortestMove(int fromColumn, int fromRow, int column, int row, bool relativeRows) {
  Move best{true, RowMove::kStay, ColumnMove::kStay, CursorPositionLength(column, row)};
  if (fromRow <= 0) return best;  // VPA and CHA together are never shorter than CUP
  // The row's part.
  RowMove rowMove = RowMove::kStay;
  std::size_t rowLength = 0;
  if (row != fromRow) {
    rowMove = RowMove::kRow;
    // VPA needs no relative motion, so it is the fallback when relativeRows is false. From row 5
    // to 8, three line feeds beat its 4 bytes; from 5 to 9 all forms tie and VPA stays.
    rowLength = CsiLength(row);
    auto consider = [&](RowMove form, std::size_t length) {
      if (length < rowLength) {
        rowMove = form;
        rowLength = length;
      }
    };
    if (relativeRows && row > fromRow) {
      consider(RowMove::kDown, CsiLength(row - fromRow));
      consider(RowMove::kLineFeeds, static_cast<std::size_t>(row - fromRow));
    }
    if (relativeRows && row < fromRow) consider(RowMove::kUp, CsiLength(fromRow - row));
  }
  // The column's part.
  ColumnMove columnMove = column == 1 ? ColumnMove::kReturn : ColumnMove::kReturnForward;
  // A carriage return works from an unknown column too, as CHA does; the forms below that count
  // from fromColumn need it positive.
  std::size_t columnLength = column == 1 ? 1 : 1 + CsiLength(column - 1);
  auto consider = [&](ColumnMove form, std::size_t length) {
    if (length < columnLength) {
      columnMove = form;
      columnLength = length;
    }
  };
  if (fromColumn == column) consider(ColumnMove::kStay, 0);
  consider(ColumnMove::kColumn, CsiLength(column));
  if (fromColumn > 0 && column > fromColumn) consider(ColumnMove::kForward, CsiLength(column - fromColumn));
  if (fromColumn > 0 && column < fromColumn) {
    consider(ColumnMove::kBack, CsiLength(fromColumn - column));
    consider(ColumnMove::kBackspaces, static_cast<std::size_t>(fromColumn - column));
  }
  if (rowLength + columnLength < best.length) best = {false, rowMove, columnMove, rowLength + columnLength};
  return best;
}

void AppendMove(const Move& move, int fromColumn, int fromRow, int column, int row, std::string& out) {
  if (move.position) {
    AppendCursorPosition(column, row, out);
    return;
  }
  switch (move.column) {
    case ColumnMove::kStay: break;
    case ColumnMove::kReturn: out += '\r'; break;
    case ColumnMove::kReturnForward:
      out += '\r';
      AppendCsi(column - 1, 'C', out);
      break;
    case ColumnMove::kColumn: AppendCsi(column, 'G', out); break;
    case ColumnMove::kForward: AppendCsi(column - fromColumn, 'C', out); break;
    case ColumnMove::kBack: AppendCsi(fromColumn - column, 'D', out); break;
    case ColumnMove::kBackspaces: out.append(static_cast<std::size_t>(fromColumn - column), '\b'); break;
  }
  // The column is already set here, so the line feeds must go straight down without returning to
  // column 1.
  switch (move.row) {
    case RowMove::kStay: break;
    case RowMove::kUp: AppendCsi(fromRow - row, 'A', out); break;
    case RowMove::kDown: AppendCsi(row - fromRow, 'B', out); break;
    case RowMove::kLineFeeds: out.append(static_cast<std::size_t>(row - fromRow), '\n'); break;
    case RowMove::kRow: AppendCsi(row, 'd', out); break;
  }
}

// With `reset`, `from` must be the default look: a part equal to `from` is left out, though the
// reset has just cleared it. A null `out` only measures, and equal looks without a reset give 0.
std::size_t AppendSgrForm(const Renderer::Style& from, bool reset, const Renderer::Style& style, ColourDepth depth,
                          std::string* out) {
  SgrBuilder sgr(out);
  if (reset) sgr.Add(0);
  if (style.foreground != from.foreground) {
    if (style.foreground < 0) {
      sgr.Add(39);
    } else if (depth == ColourDepth::kTrueColour) {
      sgr.AddRgb(38, kVgaPalette[style.foreground]);
    } else {
      // PC colour 12 has low bits 4, which is ANSI 1, and being bright becomes 91; PC colour 1
      // becomes 34.
      int ansi = kAnsiOfPcColour[style.foreground & 0x07];
      sgr.Add(style.foreground >= 8 ? 90 + ansi : 30 + ansi);
    }
  }
  if (style.background != from.background) {
    if (style.background < 0) {
      sgr.Add(49);
    } else if (depth == ColourDepth::kTrueColour) {
      sgr.AddRgb(48, kVgaPalette[style.background]);
    } else {
      // The background is not masked, so it must be within 0 to 7.
      sgr.Add(40 + kAnsiOfPcColour[style.background]);
    }
  }
  // Each attribute has its own off code, so one can end without a reset that would also drop the
  // colours.
  if (style.bold != from.bold) sgr.Add(style.bold ? 1 : 22);
  if (style.underline != from.underline) sgr.Add(style.underline ? 4 : 24);
  if (style.blink != from.blink) sgr.Add(style.blink ? 5 : 25);
  if (style.reverse != from.reverse) sgr.Add(style.reverse ? 7 : 27);
  return sgr.Finish();
}

}  // namespace pc
