#include "platform/host/quoting.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

struct Quoting {
  const char* name;
  const char* utf8;   // in a UTF-8 locale, as `ls --quoting-style=shell-escape` shows the name
  const char* ascii;  // in the C locale; null: as in UTF-8
};

TEST(ShellQuoting, NamesAreQuotedAsCoreutilsShellEscapeStyleQuotesThem) {
  const Quoting cases[] = {
      // Plain names stay plain, whatever punctuation the shell leaves alone.
      {"notes.txt", "notes.txt", nullptr},
      {"/media/floppy", "/media/floppy", nullptr},
      {"-x", "-x", nullptr},
      {"a%b+c,d:e@f]g_h", "a%b+c,d:e@f]g_h", nullptr},
      {"a#b~c{d}", "a#b~c{d}", nullptr},
      // Blanks and the shell's characters: single quotes.
      {"Quarterly Report 2024.docx", "'Quarterly Report 2024.docx'", nullptr},
      {"a$b", "'a$b'", nullptr},
      {"a\\b", "'a\\b'", nullptr},
      {"a*b", "'a*b'", nullptr},
      {"a=b", "'a=b'", nullptr},
      {"|lpr -P x", "'|lpr -P x'", nullptr},
      {"#x", "'#x'", nullptr},  // a comment, or a home directory, only at the start
      {"~home", "'~home'", nullptr},
      {"}", "'}'", nullptr},  // a brace only alone
      {"", "''", nullptr},
      // A single quote: in double quotes where nothing else means anything there, else '\''.
      {"it's", "\"it's\"", nullptr},
      {"a'b c", "\"a'b c\"", nullptr},
      {"#'", "\"#'\"", nullptr},
      {"a'$b", "'a'\\''$b'", nullptr},
      {"a'{b", "'a'\\''{b'", nullptr},
      // Control bytes as $'...' escapes, the C letters where they have one, else octal.
      {"a\x1B" "b", "'a'$'\\033''b'", nullptr},
      {"\x1B]0;title\x07", "''$'\\033'']0;title'$'\\a'", nullptr},
      {"x\ny", "'x'$'\\n''y'", nullptr},
      {"tab\there", "'tab'$'\\t''here'", nullptr},
      {"a\b" "b\f\v", "'a'$'\\b''b'$'\\f\\v'", nullptr},
      {"\x1B\x1B", "''$'\\033\\033'", nullptr},
      {"\x7F", "''$'\\177'", nullptr},
      {"\x1B'", "''$'\\033'\\'''", nullptr},
      {"a'\x1B" "b", "'a'\\'''$'\\033''b'", nullptr},
      // Where ls of coreutils 9.1 puts a stray '' in front, or quotes ESC as \033 between
      // single quotes: the form a shell reads back as the name.
      {"it's\x1B", "'it'\\''s'$'\\033'", nullptr},
      {"\x1B" "ab'c\x1B", "''$'\\033''ab'\\''c'$'\\033'", nullptr},
      // UTF-8: printable characters stay, bytes that are no UTF-8 and C1 controls do not; in
      // ASCII every byte from 0x80 up is escaped.
      {"caf\xC3\xA9", "caf\xC3\xA9", "'caf'$'\\303\\251'"},
      {"a'\xC3\xA9", "\"a'\xC3\xA9\"", "'a'\\'''$'\\303\\251'"},
      {"caf\xE9", "'caf'$'\\351'", nullptr},
      {"a b\xE9", "'a b'$'\\351'", nullptr},
      {"\xC2\x9B" "1m", "''$'\\302\\233''1m'", nullptr},  // the 8-bit CSI
      {"\xE0\xA0", "''$'\\340\\240'", nullptr},           // a sequence cut short
      {"\xE2\x80\xA8", "''$'\\342\\200\\250'", nullptr},   // the line separator
      {"\xC0\xAF", "''$'\\300\\257'", nullptr},            // an overlong '/'
  };
  for (const Quoting& c : cases) {
    EXPECT_EQ(ShellQuoted(c.name, TerminalCharset::kUtf8), c.utf8) << "UTF-8: " << c.name;
    EXPECT_EQ(ShellQuoted(c.name, TerminalCharset::kAscii), c.ascii != nullptr ? c.ascii : c.utf8)
        << "ASCII: " << c.name;
  }
}

TEST(ShellQuoting, NoQuotedNameHoldsAControlByteOrABytePastAsciiInAnAsciiLocale) {
  std::string every;
  for (int code = 1; code < 256; ++code) every += static_cast<char>(code);
  for (TerminalCharset charset : {TerminalCharset::kUtf8, TerminalCharset::kAscii}) {
    const std::string quoted = ShellQuoted(every, charset);
    for (char c : quoted) {
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << static_cast<int>(byte);
      if (charset == TerminalCharset::kAscii) {
        EXPECT_LT(byte, 0x80);
      }
    }
  }
}

}  // namespace
}  // namespace pc
