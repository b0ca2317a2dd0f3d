/*
 * Pins the code page 437 tables in both directions: code to glyph, code to code point, Unicode
 * back to code, and whole strings each way. The glyph tests split the 256 codes into ranges that
 * together leave no gap. Two things differ by direction: code 0 shares the blank of code 32, so
 * round trips start at 1, and some Unicode characters lead to a code whose own glyph is another
 * character.
 */
#include "platform/pc/cp437.h"
#include "platform/testing/hooks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pc {
namespace {

TEST(Cp437, ControlCodesShowAsThePcsPictures) {
  const char* expected[32] = {" ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
                              "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};
  for (int code = 0; code < 32; ++code)
    EXPECT_EQ(Cp437Glyph(static_cast<uint8_t>(code)), expected[code]) << "code " << code;
  // 127 lies outside the control range but also has a picture, so the ASCII test below stops at
  // 126.
  EXPECT_EQ(Cp437Glyph(127), "⌂");
}

TEST(Cp437, AsciiIsItself) {
  for (int code = 32; code < 127; ++code)
    EXPECT_EQ(Cp437Glyph(static_cast<uint8_t>(code)), std::string(1, static_cast<char>(code)));
}

TEST(Cp437, ShadesLinesAndBlocks) {
  const std::string expected = "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀";
  std::string shown;
  for (int code = 176; code <= 223; ++code) shown += Cp437Glyph(static_cast<uint8_t>(code));
  EXPECT_EQ(shown, expected);
}

TEST(Cp437, TheUpperHalf) {
  std::string accented, greek;
  for (int code = 128; code < 176; ++code) accented += Cp437Glyph(static_cast<uint8_t>(code));
  for (int code = 224; code < 256; ++code) greek += Cp437Glyph(static_cast<uint8_t>(code));
  EXPECT_EQ(accented, "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»");
  // Code 255 is the no-break space, written as an escape because it would look like a plain space
  // here.
  EXPECT_EQ(greek, "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0");
}

TEST(Cp437, EveryCodeHasItsOwnGlyph) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) seen.insert(Cp437CodePoint(static_cast<uint8_t>(code)));
  EXPECT_EQ(seen.size(), 255u);
  EXPECT_EQ(seen.count(U' '), 1u);  // the space; code 0 shows the same blank
}

// Code 0 is left out because its blank leads back to 32, not to 0.
TEST(Cp437, TheWayBackFindsEveryCode) {
  for (int code = 1; code < 256; ++code)
    EXPECT_EQ(Cp437FromUnicode(Cp437CodePoint(static_cast<uint8_t>(code))), code) << "code " << code;
  // Lookalikes are taken too: Greek beta gets the code of the sharp s and Greek mu that of the
  // micro sign, while a character with no lookalike gives -1.
  EXPECT_EQ(Cp437FromUnicode(U'β'), 0xE1);
  EXPECT_EQ(Cp437FromUnicode(U'μ'), 0xE6);
  EXPECT_EQ(Cp437FromUnicode(U'€'), -1);
  EXPECT_EQ(Cp437FromUnicode(U'\U0001F600'), -1);
}

// Whether `text` is well-formed UTF-8.
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length. A continuation byte, C0, C1 or anything above F4 cannot
    // start a character and gives 0. For C3 A9 the lead gives 2, A9 passes the continuation test,
    // and the loop moves on by 2.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    // The length check must come before the loop below, which reads up to length - 1 bytes past
    // the lead.
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

TEST(Cp437, TeletypeTextShowsTheUpperHalfAsGlyphsAndKeepsTextAndControls) {
  EXPECT_EQ(Cp437TeletypeText("caf\x82 \xA0 \xB0\r\n\a\b"), "café á ░\r\n\a\b");
  std::string every;
  for (int code = 0; code < 256; ++code) every += static_cast<char>(code);
  std::string shown = Cp437TeletypeText(every);
  EXPECT_TRUE(IsUtf8(shown));
  // The first 128 bytes come back unchanged, control codes included, where Cp437Glyph would give
  // pictures. From byte 128 on the positions no longer match, as each upper code becomes several
  // bytes.
  EXPECT_EQ(shown.substr(0, 128), every.substr(0, 128));
  for (int code = 0x80; code < 256; ++code)
    EXPECT_EQ(Cp437TeletypeText(std::string(1, static_cast<char>(code))), Cp437Glyph(static_cast<uint8_t>(code)));
}

TEST(Cp437, TextFromTheCommandLineIsTakenInTheCodePageCharacterByCharacter) {
  const std::pair<std::string, std::string> accepted[] = {
      {"Name_1", "Name_1"},
      {"Caf\xC3\xA9", "Caf\x82"},            // e acute
      {"\xE2\x95\x94\xE2\x95\x90", "\xC9\xCD"},  // a double frame's corner and line
      {"\xCE\xB2", "\xE1"},                  // Greek beta, drawn as the sharp s
      {"", ""},
  };
  for (const auto& [utf8, code] : accepted) {
    std::string got;
    EXPECT_TRUE(Cp437FromUtf8(utf8, got)) << utf8;
    EXPECT_EQ(got, code) << utf8;
  }
  // DEL is refused like the other control characters, although code 127 has a glyph.
  const std::string refused[] = {
      "\xE2\x82\xAC",  // the euro sign has no code
      "a\tb",           // a control character
      "\x7F",
      "\xC3",           // a cut sequence
      "\xC0\xAF",       // an overlong slash
      "\xED\xA0\x80",   // a surrogate
      "\xFF",
  };
  for (const std::string& utf8 : refused) {
    std::string got;
    EXPECT_FALSE(Cp437FromUtf8(utf8, got)) << utf8;
  }
}

}  // namespace
}  // namespace pc
