// Code page 437, the PC's character set: the glyph of every code as UTF-8 for the terminal, or
// as a character of ASCII or of the line-drawing set for a terminal that takes no UTF-8, and
// the way back from a Unicode character typed on the terminal to its code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/terminal_kind.h"

namespace pc {

// The UTF-8 of the glyph that the PC shows for `code`. Codes 1-31 and 127 are the PC's
// pictures (smileys, card suits, arrows, the house), not control codes; 0 shows as a blank.
std::string_view Cp437Glyph(uint8_t code);

// The code whose glyph is `character`, or -1 when code page 437 has none. Characters that
// fonts commonly draw for the same glyph (the German sharp s for beta, the micro sign for mu)
// give the same code.
int Cp437FromUnicode(char32_t character);

// The box-drawing characters (B3h-DAh) by their four arms as the code page draws them: 0 none,
// 1 a single line, 2 a double line. Every one has the same weight on both arms of one axis.
struct Cp437Box {
  uint8_t code;
  uint8_t left, right, up, down;
};
inline constexpr Cp437Box kCp437Boxes[] = {
    {0xB3, 0, 0, 1, 1}, {0xB4, 1, 0, 1, 1}, {0xB5, 2, 0, 1, 1}, {0xB6, 1, 0, 2, 2}, {0xB7, 1, 0, 0, 2},
    {0xB8, 2, 0, 0, 1}, {0xB9, 2, 0, 2, 2}, {0xBA, 0, 0, 2, 2}, {0xBB, 2, 0, 0, 2}, {0xBC, 2, 0, 2, 0},
    {0xBD, 1, 0, 2, 0}, {0xBE, 2, 0, 1, 0}, {0xBF, 1, 0, 0, 1}, {0xC0, 0, 1, 1, 0}, {0xC1, 1, 1, 1, 0},
    {0xC2, 1, 1, 0, 1}, {0xC3, 0, 1, 1, 1}, {0xC4, 1, 1, 0, 0}, {0xC5, 1, 1, 1, 1}, {0xC6, 0, 2, 1, 1},
    {0xC7, 0, 1, 2, 2}, {0xC8, 0, 2, 2, 0}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 2, 2, 0}, {0xCB, 2, 2, 0, 2},
    {0xCC, 0, 2, 2, 2}, {0xCD, 2, 2, 0, 0}, {0xCE, 2, 2, 2, 2}, {0xCF, 2, 2, 1, 0}, {0xD0, 1, 1, 2, 0},
    {0xD1, 2, 2, 0, 1}, {0xD2, 1, 1, 0, 2}, {0xD3, 0, 1, 2, 0}, {0xD4, 0, 2, 1, 0}, {0xD5, 0, 2, 0, 1},
    {0xD6, 0, 1, 0, 2}, {0xD7, 1, 1, 2, 2}, {0xD8, 2, 2, 1, 1}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
};

// How the glyph of `code` is written to a terminal whose character set is ASCII: the lines,
// shades and blocks as a character of the line-drawing set (DEC special graphics), whose lines
// are single, so that double and mixed lines become single ones; every other glyph as the
// nearest ASCII character. Never a byte below 0x20 or above 0x7E.
struct AsciiGlyph {
  char character;
  bool lineDrawing;  // in the line-drawing set; otherwise in ASCII
  friend bool operator==(const AsciiGlyph&, const AsciiGlyph&) = default;
};
AsciiGlyph Cp437AsciiGlyph(uint8_t code);

// Which set, as G0, a byte needs to show as meant: the line-drawing set has lines where ASCII
// has 0x5F to 0x7E (the lower-case letters among them); below those both show the same.
enum class GlyphSet : uint8_t { kEither, kAscii, kLineDrawing };
GlyphSet GlyphSetOf(const AsciiGlyph& glyph);
// The sequences that make ASCII and the line-drawing set G0.
inline constexpr std::string_view kSelectAscii = "\x1B(B";
inline constexpr std::string_view kSelectLineDrawing = "\x1B(0";

// DOS's bytes as a terminal with the set `charset` shows them, written as a teletype, byte by
// byte into a buffer of the caller's, taking no memory (safe in a signal handler): the codes
// from 0x80 up become their glyphs; text and the control codes a teletype obeys stay as they
// are. For an ASCII terminal the text ends in ASCII, whatever set its glyphs needed.
class TeletypeGlyphs {
 public:
  // The most bytes that one code or the end appends.
  static constexpr std::size_t kMostBytes = 4;
  explicit TeletypeGlyphs(TerminalCharset charset) : charset_(charset) {}
  // Appends the text of `code` at `out`, which has room for kMostBytes; returns its length.
  std::size_t Append(uint8_t code, char* out);
  // Appends what puts ASCII back in force, if need be.
  std::size_t End(char* out);

 private:
  TerminalCharset charset_;
  bool lineDrawing_ = false;  // the teletype's text starts and ends in ASCII
};

// The length of the UTF-8 sequence that starts `text` (1 to 4), 0 when none starts there (a
// stray byte, an overlong form, a surrogate, a cut sequence).
std::size_t Utf8SequenceLength(std::string_view text);
// The character of one whole UTF-8 sequence. Pre: Utf8SequenceLength measured `sequence`.
char32_t DecodedUtf8(std::string_view sequence);

// `utf8` in code page 437, character by character; false when it is not UTF-8 or holds a
// character that the code page has no glyph for (control characters included).
bool Cp437FromUtf8(std::string_view utf8, std::string& cp437);

}  // namespace pc
