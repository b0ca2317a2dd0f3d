#include "platform/host/quoting.h"

#include <locale.h>
#include <wctype.h>

#include <vector>

#include "platform/host/display_settings.h"
#include "platform/pc/cp437.h"

namespace pc {
namespace {

// What one piece of a name (an ASCII byte, a character of UTF-8, or a byte of neither) asks of
// the quoting.
enum class Piece {
  kPlain,         // needs no quotes, and may stand between double quotes
  kPlainAlone,    // needs no quotes, but asks for single ones if the name is quoted
  kSpecial,       // a shell's character that needs quotes; may stand between double quotes
  kSpecialAlone,  // needs single quotes
  kQuote,         // the single quote
  kEscaped,       // not printable: written as $'\ooo', a byte at a time
};

struct Unit {
  std::string_view bytes;
  Piece piece;
};

// Whether a character of UTF-8 shows as something on a terminal, as the C library's UTF-8
// locale judges it; without that locale, every character but the controls and the line and
// paragraph separators.
bool PrintableCharacter(char32_t character) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (utf8 != static_cast<locale_t>(0)) return iswprint_l(static_cast<wint_t>(character), utf8) != 0;
  return !(character < 0xA0 || character == 0x2028 || character == 0x2029);
}

Piece PieceOfAscii(char c, bool first, bool alone) {
  if (c == '\'') return Piece::kQuote;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return Piece::kPlain;
  switch (c) {
    case '%': case '+': case ',': case '-': case '.': case '/': case ':': case '@': case ']': case '_':
      return Piece::kPlain;
    case '{': case '}':  // a brace alone starts or ends a shell's group
      return alone ? Piece::kSpecial : Piece::kPlainAlone;
    case '#': case '~':  // a comment or a home directory at the start of a word
      return first ? Piece::kSpecial : Piece::kPlainAlone;
    case ' ':
      return Piece::kSpecial;
    case '!': case '"': case '$': case '&': case '(': case ')': case '*': case ';': case '<': case '=':
    case '>': case '?': case '[': case '\\': case '^': case '`': case '|':
      return Piece::kSpecialAlone;
    default:
      return Piece::kEscaped;  // the controls and DEL
  }
}

std::vector<Unit> UnitsOf(std::string_view name, TerminalCharset charset) {
  std::vector<Unit> units;
  for (std::size_t at = 0; at < name.size();) {
    const auto byte = static_cast<unsigned char>(name[at]);
    if (byte < 0x80) {
      units.push_back({name.substr(at, 1), PieceOfAscii(name[at], at == 0, name.size() == 1)});
      ++at;
      continue;
    }
    const std::size_t length = charset == TerminalCharset::kUtf8 ? Utf8SequenceLength(name.substr(at)) : 0;
    if (length == 0) {
      units.push_back({name.substr(at, 1), Piece::kEscaped});
      ++at;
      continue;
    }
    const std::string_view sequence = name.substr(at, length);
    units.push_back({sequence, PrintableCharacter(DecodedUtf8(sequence)) ? Piece::kPlain : Piece::kEscaped});
    at += length;
  }
  return units;
}

// A byte as $'...' writes it: the C escape of the controls that have one, else three octal
// digits.
void AppendEscape(unsigned char byte, std::string& out) {
  static constexpr std::string_view kLetters = "abtnvfr";  // codes 7 to 13
  out += '\\';
  if (byte >= 7 && byte <= 13) {
    out += kLetters[byte - 7];
    return;
  }
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string ShellQuoted(std::string_view name, TerminalCharset charset) {
  if (name.empty()) return "''";
  const std::vector<Unit> units = UnitsOf(name, charset);
  bool quoted = false, singleQuote = false, doubleQuotesServe = true;
  for (const Unit& unit : units) {
    quoted = quoted || (unit.piece != Piece::kPlain && unit.piece != Piece::kPlainAlone);
    singleQuote = singleQuote || unit.piece == Piece::kQuote;
    doubleQuotesServe = doubleQuotesServe &&
                        (unit.piece == Piece::kPlain || unit.piece == Piece::kSpecial || unit.piece == Piece::kQuote);
  }
  if (!quoted) return std::string(name);
  // A single quote among characters that mean nothing between double quotes: "it's".
  if (singleQuote && doubleQuotesServe) return "\"" + std::string(name) + "\"";
  std::string out = "'";
  bool inEscapes = false;  // within $'...', which a following plain piece has to close
  for (const Unit& unit : units) {
    if (unit.piece == Piece::kEscaped) {
      if (!inEscapes) out += "'$'";
      inEscapes = true;
      for (char byte : unit.bytes) AppendEscape(static_cast<unsigned char>(byte), out);
    } else if (unit.piece == Piece::kQuote) {
      out += "'\\''";
      inEscapes = false;
    } else {
      if (inEscapes) out += "''";
      inEscapes = false;
      out += unit.bytes;
    }
  }
  out += '\'';
  return out;
}

std::string ShellQuoted(std::string_view name) { return ShellQuoted(name, TerminalCharsetChosen()); }

}  // namespace pc
