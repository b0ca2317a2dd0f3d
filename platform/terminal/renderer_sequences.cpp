#include "platform/terminal/internal/renderer_sequences.h"

#include <cstdio>

#include "platform/pc/vga_palette.h"

namespace pc {
namespace {

// The ANSI colour number of each PC colour 0..7 (the PC counts blue, green, red from bit 0,
// ANSI red, green, blue).
constexpr int kAnsiOfPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::size_t Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// Collects the parameters of one SGR sequence, or only counts its bytes when `out` is null.
class SgrBuilder {
 public:
  explicit SgrBuilder(std::string* out) : out_(out) {}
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
    if (first_) return 0;
    if (out_ != nullptr) *out_ += 'm';
    return length_ + 1;
  }

 private:
  std::string* out_;
  std::size_t length_ = 0;
  bool first_ = true;
};

std::size_t CursorPositionLength(int column, int row) {
  if (column == 1) return row == 1 ? 3 : 3 + Digits(row);
  return 4 + Digits(row) + Digits(column);
}

// ESC [ n `final`, with n left out when it is 1 (the default of CHA, CUF and CUB).
void AppendCsi(int number, char final, std::string& out) {
  out += "\x1B[";
  if (number != 1) AppendNumber(out, number);
  out += final;
}

std::size_t CsiLength(int number) { return number == 1 ? 3 : 3 + Digits(number); }

}  // namespace

void AppendNumber(std::string& out, int n) {
  char digits[12];
  int length = std::snprintf(digits, sizeof digits, "%d", n);
  out.append(digits, static_cast<std::size_t>(length));
}

void AppendCursorPosition(int column, int row, std::string& out) {
  out += "\x1B[";
  if (row > 1 || column > 1) AppendNumber(out, row);
  if (column > 1) {
    out += ';';
    AppendNumber(out, column);
  }
  out += 'H';
}

Move ShortestMove(int fromColumn, int fromRow, int column, int row) {
  Move best{MoveForm::kPosition, CursorPositionLength(column, row)};
  auto consider = [&best](MoveForm form, std::size_t length) {
    if (length < best.length) best = {form, length};
  };
  if (fromRow != row) return best;
  if (column == 1)
    consider(MoveForm::kReturn, 1);
  else
    consider(MoveForm::kReturnForward, 1 + CsiLength(column - 1));
  consider(MoveForm::kColumn, CsiLength(column));
  if (fromColumn <= 0) return best;
  if (column > fromColumn) consider(MoveForm::kForward, CsiLength(column - fromColumn));
  if (column < fromColumn) {
    consider(MoveForm::kBack, CsiLength(fromColumn - column));
    consider(MoveForm::kBackspaces, static_cast<std::size_t>(fromColumn - column));
  }
  return best;
}

void AppendMove(const Move& move, int fromColumn, int column, int row, std::string& out) {
  switch (move.form) {
    case MoveForm::kPosition: AppendCursorPosition(column, row, out); return;
    case MoveForm::kReturn: out += '\r'; return;
    case MoveForm::kReturnForward:
      out += '\r';
      AppendCsi(column - 1, 'C', out);
      return;
    case MoveForm::kColumn: AppendCsi(column, 'G', out); return;
    case MoveForm::kForward: AppendCsi(column - fromColumn, 'C', out); return;
    case MoveForm::kBack: AppendCsi(fromColumn - column, 'D', out); return;
    case MoveForm::kBackspaces: out.append(static_cast<std::size_t>(fromColumn - column), '\b'); return;
  }
}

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
      sgr.Add(40 + kAnsiOfPcColour[style.background]);
    }
  }
  if (style.bold != from.bold) sgr.Add(style.bold ? 1 : 22);
  if (style.underline != from.underline) sgr.Add(style.underline ? 4 : 24);
  if (style.blink != from.blink) sgr.Add(style.blink ? 5 : 25);
  if (style.reverse != from.reverse) sgr.Add(style.reverse ? 7 : 27);
  return sgr.Finish();
}

}  // namespace pc
