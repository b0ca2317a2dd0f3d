#include "platform/pc/cp437.h"

#include <array>
#include <cstring>

namespace pc {
namespace {

// The glyph of each code, as the PC's character generator draws it.
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0x00: the pictures of the control codes; 0 is a blank cell.
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20: ASCII.
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80: accented letters and currency.
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0: shades, box drawing and blocks.
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0: Greek letters and mathematics; 0xFF is the no-break space.
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// Characters that stand for the same glyph as a code's own character.
struct Alias {
  char32_t character;
  uint8_t code;
};
constexpr Alias kAliases[] = {
    {U'\u03B2', 0xE1},  // Greek beta, drawn as the sharp s
    {U'\u03BC', 0xE6},  // Greek mu, drawn as the micro sign
    {U'\u2126', 0xEA},  // ohm sign
    {U'\u2211', 0xE4},  // n-ary summation, drawn as sigma
    {U'\u03D5', 0xED},  // phi symbol
    {U'\u2205', 0xED},  // empty set, drawn as phi
    {U'\u2208', 0xEE},  // element of, drawn as epsilon
    {U'\u22C5', 0xFA},  // dot operator
};

// ---- The glyphs for a terminal whose character set is ASCII.

constexpr AsciiGlyph A(char c) { return {c, false}; }  // an ASCII character
constexpr AsciiGlyph L(char c) { return {c, true}; }   // a character of the line-drawing set

// The line-drawing set's characters used: j ┘, k ┐, l ┌, m └, n ┼, q ─, t ├, u ┤, v ┴, w ┬,
// x │, and a ▒, which stands for every shade and block.
constexpr std::array<AsciiGlyph, 32> kAsciiControlPictures = {
    // ' ' ☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    A(' '), A('o'), A('o'), A('*'), A('*'), A('*'), A('*'), A('o'),
    A('#'), A('o'), A('#'), A('o'), A('o'), A('d'), A('d'), A('*'),
    // ► ◄ ↕ ‼ ¶ § ▬ ↨ ↑ ↓ → ← ∟ ↔ ▲ ▼
    A('>'), A('<'), A('|'), A('!'), A('P'), A('S'), A('-'), A('|'),
    A('^'), A('v'), A('>'), A('<'), A('L'), A('-'), A('^'), A('v'),
};
constexpr AsciiGlyph kAsciiHouse = A('^');  // ⌂, code 127

constexpr std::array<AsciiGlyph, 128> kAsciiUpperHalf = {
    // 0x80: Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    A('C'), A('u'), A('e'), A('a'), A('a'), A('a'), A('a'), A('c'),
    A('e'), A('e'), A('e'), A('i'), A('i'), A('i'), A('A'), A('A'),
    // 0x90: É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    A('E'), A('a'), A('A'), A('o'), A('o'), A('o'), A('u'), A('u'),
    A('y'), A('O'), A('U'), A('c'), A('L'), A('Y'), A('P'), A('f'),
    // 0xA0: á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    A('a'), A('i'), A('o'), A('u'), A('n'), A('N'), A('a'), A('o'),
    A('?'), A('-'), A('-'), A('/'), A('/'), A('!'), A('<'), A('>'),
    // 0xB0: ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    L('a'), L('a'), L('a'), L('x'), L('u'), L('u'), L('u'), L('k'),
    L('k'), L('u'), L('x'), L('k'), L('j'), L('j'), L('j'), L('k'),
    // 0xC0: └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    L('m'), L('v'), L('w'), L('t'), L('q'), L('n'), L('t'), L('t'),
    L('m'), L('l'), L('v'), L('w'), L('t'), L('q'), L('n'), L('v'),
    // 0xD0: ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    L('v'), L('w'), L('w'), L('m'), L('m'), L('l'), L('l'), L('n'),
    L('n'), L('j'), L('l'), L('a'), L('a'), L('a'), L('a'), L('a'),
    // 0xE0: α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    A('a'), A('B'), A('G'), A('p'), A('S'), A('s'), A('u'), A('t'),
    A('F'), A('O'), A('O'), A('d'), A('8'), A('f'), A('e'), A('n'),
    // 0xF0: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ and the no-break space
    A('='), A('+'), A('>'), A('<'), A('|'), A('|'), A('/'), A('~'),
    A('o'), A('.'), A('.'), A('v'), A('n'), A('2'), A('#'), A(' '),
};

struct Utf8Glyph {
  char bytes[4] = {};
  uint8_t length = 0;
};

constexpr Utf8Glyph Encode(char32_t c) {
  Utf8Glyph g;
  if (c < 0x80) {
    g.bytes[0] = static_cast<char>(c);
    g.length = 1;
  } else if (c < 0x800) {
    g.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
    g.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    g.length = 2;
  } else {
    g.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    g.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    g.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    g.length = 3;
  }
  return g;
}

constexpr std::array<Utf8Glyph, 256> EncodeAll() {
  std::array<Utf8Glyph, 256> table{};
  for (std::size_t code = 0; code < table.size(); ++code) table[code] = Encode(kGlyphs[code]);
  return table;
}

constexpr std::array<Utf8Glyph, 256> kUtf8Glyphs = EncodeAll();

}  // namespace

std::string_view Cp437Glyph(uint8_t code) {
  const Utf8Glyph& glyph = kUtf8Glyphs[code];
  return {glyph.bytes, glyph.length};
}


int Cp437FromUnicode(char32_t character) {
  // Code 0 is left out: its blank is the space's.
  for (int code = 1; code < 256; ++code)
    if (kGlyphs[code] == character) return code;
  for (const Alias& alias : kAliases)
    if (alias.character == character) return alias.code;
  return -1;
}

AsciiGlyph Cp437AsciiGlyph(uint8_t code) {
  if (code < 0x20) return kAsciiControlPictures[code];
  if (code == 0x7F) return kAsciiHouse;
  if (code >= 0x80) return kAsciiUpperHalf[code - 0x80];
  return A(static_cast<char>(code));
}

GlyphSet GlyphSetOf(const AsciiGlyph& glyph) {
  if (glyph.lineDrawing) return GlyphSet::kLineDrawing;
  return glyph.character >= 0x5F && glyph.character <= 0x7E ? GlyphSet::kAscii : GlyphSet::kEither;
}

std::size_t TeletypeGlyphs::Append(uint8_t code, char* out) {
  if (charset_ == TerminalCharset::kUtf8) {
    if (code < 0x80) {
      *out = static_cast<char>(code);
      return 1;
    }
    std::string_view glyph = Cp437Glyph(code);
    std::memcpy(out, glyph.data(), glyph.size());
    return glyph.size();
  }
  // Below 0x80 the byte itself: the control codes a teletype obeys stay as they are.
  AsciiGlyph glyph = code < 0x80 ? AsciiGlyph{static_cast<char>(code), false} : Cp437AsciiGlyph(code);
  GlyphSet set = GlyphSetOf(glyph);
  std::size_t length = 0;
  if (set != GlyphSet::kEither && (set == GlyphSet::kLineDrawing) != lineDrawing_) {
    lineDrawing_ = set == GlyphSet::kLineDrawing;
    std::string_view select = lineDrawing_ ? kSelectLineDrawing : kSelectAscii;
    std::memcpy(out, select.data(), select.size());
    length = select.size();
  }
  out[length++] = glyph.character;
  return length;
}

std::size_t TeletypeGlyphs::End(char* out) {
  if (!lineDrawing_) return 0;
  lineDrawing_ = false;
  std::memcpy(out, kSelectAscii.data(), kSelectAscii.size());
  return kSelectAscii.size();
}


std::size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80                    ? 1
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  const auto second = length > 1 ? static_cast<unsigned char>(text[1]) : 0;
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90)) return 0;  // overlong
  if (lead == 0xED && second >= 0xA0) return 0;                                      // a surrogate
  if (lead == 0xF4 && second >= 0x90) return 0;                                      // past U+10FFFF
  return length;
}

char32_t DecodedUtf8(std::string_view sequence) {
  constexpr char32_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};  // by length
  char32_t c = static_cast<unsigned char>(sequence[0]) & kLeadBits[sequence.size()];
  for (std::size_t i = 1; i < sequence.size(); ++i) c = (c << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
  return c;
}

bool Cp437FromUtf8(std::string_view utf8, std::string& cp437) {
  cp437.clear();
  while (!utf8.empty()) {
    const std::size_t length = Utf8SequenceLength(utf8);
    if (length == 0) return false;
    const char32_t c = DecodedUtf8(utf8.substr(0, length));
    const int code = c >= 0x20 && c < 0x7F ? static_cast<int>(c) : c < 0x80 ? -1 : Cp437FromUnicode(c);
    if (code < 0) return false;
    cp437.push_back(static_cast<char>(code));
    utf8.remove_prefix(length);
  }
  return true;
}

}  // namespace pc
