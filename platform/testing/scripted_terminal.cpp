/*
 * Splits the bytes into glyphs, control codes and CSI sequences, and turns each into a change of
 * the cursor, the style, a mode or a cell. Apply finds where each piece ends, ApplyControl acts on
 * one sequence, ApplySgr on the numbers of a style sequence, and PutGlyph stores a character in
 * the current style. A row or column of 0 means unknown, and steps that depend on it are refused
 * until a move or a margin reset makes it known again. Each refusal goes through Fail, whose false
 * is passed up to the caller of Apply, while the effects of earlier bytes stay.
 */
#include "platform/testing/scripted_terminal.h"

#include <vector>

namespace pc {
namespace {

constexpr char kEscape = '\x1B';

// The numbers of a CSI sequence; an empty one is 0, as a terminal reads it.
std::vector<int> Numbers(std::string_view parameters) {
  // The list starts with one 0 and so is never empty: "" gives {0}, "5;" gives {5, 0}.
  std::vector<int> numbers{0};
  for (char c : parameters) {
    if (c == ';')
      numbers.push_back(0);
    else
      numbers.back() = numbers.back() * 10 + (c - '0');
  }
  return numbers;
}

// The number at `index`, or `fallback` when it is left out or 0.
int NumberOr(const std::vector<int>& numbers, std::size_t index, int fallback) {
  // With a fallback of 1, "H" and "0;0H" both mean row 1, column 1, and "5H" means row 5, column
  // 1.
  return index < numbers.size() && numbers[index] != 0 ? numbers[index] : fallback;
}

// UTF-8 continuation bytes are 10xxxxxx, 0x80 to 0xBF.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// What the line-drawing set shows for the characters from 0x5F to 0x7E.
constexpr const char* kLineDrawingGlyphs[] = {
    "\u00A0", "◆", "▒", "␉", "␌", "␍", "␊", "°", "±", "␤", "␋", "┘", "┐", "┌", "└", "┼",
    "⎺",      "⎻", "─", "⎼", "⎽", "├", "┤", "┴", "┬", "│", "≤", "≥", "π", "≠", "£", "·",
};

}  // namespace

bool ScriptedTerminal::Fail(std::string why) {
  // Only the first reason is kept. Apply does not clear it, so it also outlives later calls that
  // succeed.
  if (error_.empty()) error_ = std::move(why);
  return false;
}

bool ScriptedTerminal::Apply(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    // ESC ( has to be tested before the general escape branch, which would refuse it as not CSI.
    if (c == static_cast<unsigned char>(kEscape) && i + 1 < bytes.size() && bytes[i + 1] == '(') {
      if (i + 2 >= bytes.size() || (bytes[i + 2] != '0' && bytes[i + 2] != 'B')) return Fail("a set other than ASCII or the lines");
      lineDrawing_ = bytes[i + 2] == '0';
      i += 3;
    } else if (c == static_cast<unsigned char>(kEscape)) {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '[') return Fail("an escape that is not CSI");
      std::size_t at = i + 2;
      // The parts are read in their fixed order: '?', numbers, a blank, the final byte. ESC [ 2
      // blank q gives the parameters "2", the intermediate ' ' and the final 'q'.
      bool privateMode = at < bytes.size() && bytes[at] == '?';
      if (privateMode) ++at;
      std::size_t start = at;
      while (at < bytes.size() && ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == ';')) ++at;
      std::string_view parameters = bytes.substr(start, at - start);
      char intermediate = 0;
      if (at < bytes.size() && bytes[at] == ' ') intermediate = bytes[at++];
      // A sequence must be whole within one call, because nothing of a partial one is kept for the
      // next.
      if (at >= bytes.size()) return Fail("a CSI sequence cut short");
      char final = bytes[at];
      if (privateMode) intermediate = '?';
      if (!ApplyControl(parameters, intermediate, final)) return false;
      i = at + 1;
    } else if (c == '\r') {
      if (row_ == 0) return Fail("a carriage return on an unknown row");
      column_ = 1;
      ++i;
    } else if (c == '\n') {
      if (row_ == 0) return Fail("a line feed on an unknown row");
      // With other margins the line feed could scroll a region instead of moving down, and with
      // LNM set it would also return to column 1.
      if (!marginsReset_ || !lineFeedReset_)
        return Fail("a line feed before the margins and the line-feed mode are reset");
      if (row_ >= kScreenRows) return Fail("a line feed that scrolls");
      ++row_;
      ++i;
    } else if (c == '\b') {
      // One test covers both cases: 0 is the unknown column, 1 the leftmost.
      if (column_ <= 1) return Fail("a backspace from an unknown column or the first");
      --column_;
      ++i;
    } else if (c == '\a') {
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      return Fail("the control code " + std::to_string(c));
    } else if (lineDrawing_ && c >= 0x5F && c <= 0x7E) {
      // The table starts at 0x5F, so 'q' (0x71) takes entry 18, the horizontal line.
      if (!PutGlyph(kLineDrawingGlyphs[c - 0x5F])) return false;
      ++i;
    } else {
      // The lead byte and its continuation bytes go into one cell, so a character of three bytes
      // still moves the cursor by one column.
      std::size_t end = i + 1;
      while (end < bytes.size() && IsContinuation(static_cast<unsigned char>(bytes[end]))) ++end;
      if (!PutGlyph(std::string(bytes.substr(i, end - i)))) return false;
      i = end;
    }
  }
  return true;
}

bool ScriptedTerminal::ApplyControl(std::string_view parameters, char intermediate, char final) {
  std::vector<int> numbers = Numbers(parameters);
  // Only LNM is accepted here; another number before 'l' reaches the switch, which has no case for
  // it.
  if (intermediate == 0 && parameters == "20" && final == 'l') {
    lineFeedReset_ = true;  // LNM reset: a line feed moves down only
    return true;
  }
  if (intermediate == '?') {
    if (final == 'c') return true;  // the Linux console's cursor shape
    if (parameters != "25" || (final != 'h' && final != 'l')) return Fail("the mode ?" + std::string(parameters));
    cursorVisible_ = final == 'h';
    return true;
  }
  if (intermediate == ' ') {
    if (final != 'q') return Fail("an unknown sequence with a blank");
    return true;  // the cursor's shape
  }
  switch (final) {
    case 'H':
      row_ = NumberOr(numbers, 0, 1);
      column_ = NumberOr(numbers, 1, 1);
      if (row_ > kScreenRows || column_ > kScreenColumns) return Fail("a place off the page");
      return true;
    case 'G':
      if (row_ == 0) return Fail("a column on an unknown row");
      column_ = NumberOr(numbers, 0, 1);
      if (column_ > kScreenColumns) return Fail("a column off the page");
      return true;
    case 'd':
      // The column is left as it was. If it was unknown, a glyph is still refused until, for
      // example, a carriage return or a G sets it.
      row_ = NumberOr(numbers, 0, 1);
      if (row_ > kScreenRows) return Fail("a row off the page");
      return true;
    case 'A':
    case 'B': {
      if (row_ == 0) return Fail("a relative move from an unknown row");
      if (!marginsReset_) return Fail("a move up or down before the margins are reset");
      int step = NumberOr(numbers, 0, 1);
      row_ += final == 'B' ? step : -step;
      if (row_ < 1 || row_ > kScreenRows) return Fail("a relative move off the page");
      return true;
    }
    case 'r':
      if (!parameters.empty()) return Fail("margins other than the whole terminal");
      marginsReset_ = true;
      column_ = row_ = 1;  // DECSTBM homes the cursor
      return true;
    case 'C':
    case 'D': {
      if (column_ == 0) return Fail("a relative move from an unknown column");
      int step = NumberOr(numbers, 0, 1);
      column_ += final == 'C' ? step : -step;
      if (column_ < 1 || column_ > kScreenColumns) return Fail("a relative move off the page");
      return true;
    }
    case 'J':
      if (parameters != "2") return Fail("an erase other than the whole screen");
      for (TerminalCell& cell : cells_) {
        // Each cell becomes a blank without bold, underline, blink or reverse, and the cursor
        // stays where it is.
        cell = TerminalCell{};
        cell.style.background = style_.background;  // the terminal erases in the current background
      }
      return true;
    case 'm': return ApplySgr(parameters);
    default: return Fail(std::string("the sequence ending in ") + final);
  }
}

bool ScriptedTerminal::ApplySgr(std::string_view parameters) {
  std::vector<int> numbers = Numbers(parameters);
  // The numbers act from left to right, so "0;1;31" clears the style, then sets bold, then the
  // colour 1.
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    int n = numbers[i];
    if (n == 38 || n == 48) {
      if (i + 4 >= numbers.size() || numbers[i + 1] != 2) return Fail("a colour that is not 38;2 or 48;2");
      for (std::size_t k = i + 2; k <= i + 4; ++k)
        if (numbers[k] > 255) return Fail("a colour part above 255");
      // 38;2;255;128;0 becomes 0xFF8000.
      TerminalColour colour{TerminalColour::kRgb, numbers[i + 2] << 16 | numbers[i + 3] << 8 | numbers[i + 4]};
      (n == 38 ? style_.foreground : style_.background) = colour;
      // Together with the loop's own step this passes the five numbers of the colour, so its parts
      // are not read as styles.
      i += 4;
    } else if (n == 0) {
      style_ = TerminalStyle{};
    } else if (n == 1 || n == 22) {
      style_.bold = n == 1;
    } else if (n == 4 || n == 24) {
      style_.underline = n == 4;
    } else if (n == 5 || n == 25) {
      style_.blink = n == 5;
    } else if (n == 7 || n == 27) {
      style_.reverse = n == 7;
    } else if (n >= 30 && n <= 37) {
      style_.foreground = {TerminalColour::kAnsi, n - 30};
    } else if (n >= 90 && n <= 97) {
      // The bright colours follow the eight plain ones: 31 gives 1 and 91 gives 9.
      style_.foreground = {TerminalColour::kAnsi, n - 90 + 8};
    } else if (n >= 40 && n <= 47) {
      style_.background = {TerminalColour::kAnsi, n - 40};
    } else if (n >= 100 && n <= 107) {
      style_.background = {TerminalColour::kAnsi, n - 100 + 8};
    } else if (n == 39) {
      style_.foreground = {};
    } else if (n == 49) {
      style_.background = {};
    } else {
      return Fail("the SGR parameter " + std::to_string(n));
    }
  }
  return true;
}

bool ScriptedTerminal::PutGlyph(std::string glyph) {
  // Index counts from 1, so this test also keeps a 0 from reaching a cell before the array.
  if (column_ == 0 || row_ == 0) return Fail("a glyph at an unknown place");
  TerminalCell& cell = cells_[Index(column_, row_)];
  cell.glyph = std::move(glyph);
  cell.style = style_;
  if (column_ < kScreenColumns) {
    ++column_;
  } else {
    column_ = row_ = 0;  // it waits to wrap, stands in column 81 of a wider terminal, or has wrapped
  }
  return true;
}

}  // namespace pc
