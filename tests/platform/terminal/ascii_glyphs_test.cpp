// The PC's glyphs for a terminal whose character set is ASCII: the lines, shades and blocks in
// the line-drawing set, every other glyph as its nearest ASCII character, never a byte above
// 0x7E; and FENOX's teletype text for such a terminal.
#include <gtest/gtest.h>

#include <string>

#include "platform/pc/cp437.h"
#include "platform/testing/hooks.h"

namespace pc {
namespace {

std::string Visible(std::string_view bytes) { return testing::PrintToString(std::string(bytes)); }

// The arms of a line: left, right, up and down.
struct Arms {
  bool left, right, up, down;
  friend bool operator==(const Arms&, const Arms&) = default;
};

// The line-drawing set's lines, by the arms each one has.
struct LineCharacter {
  char character;
  Arms arms;
};
constexpr LineCharacter kLineCharacters[] = {
    {'j', {true, false, true, false}}, {'k', {true, false, false, true}}, {'l', {false, true, false, true}},
    {'m', {false, true, true, false}}, {'n', {true, true, true, true}},   {'q', {true, true, false, false}},
    {'t', {false, true, true, true}},  {'u', {true, false, true, true}},  {'v', {true, true, true, false}},
    {'w', {true, true, false, true}},  {'x', {false, false, true, true}},
};

TEST(AsciiGlyphs, EveryBoxCharacterIsTheSingleLineWithItsArms) {
  for (const Cp437Box& box : kCp437Boxes) {
    Arms arms{box.left > 0, box.right > 0, box.up > 0, box.down > 0};
    AsciiGlyph glyph = Cp437AsciiGlyph(box.code);
    char expected = 0;
    for (const LineCharacter& line : kLineCharacters)
      if (line.arms == arms) expected = line.character;
    EXPECT_EQ(glyph, (AsciiGlyph{expected, true})) << "code " << std::hex << int(box.code) << " "
                                                    << Cp437Glyph(box.code);
  }
}

TEST(AsciiGlyphs, ShadesAndBlocksAreTheLineDrawingSetsShade) {
  for (int code : {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF})
    EXPECT_EQ(Cp437AsciiGlyph(static_cast<uint8_t>(code)), (AsciiGlyph{'a', true})) << "code " << std::hex << code;
}

TEST(AsciiGlyphs, AsciiIsItself) {
  for (int code = 0x20; code < 0x7F; ++code)
    EXPECT_EQ(Cp437AsciiGlyph(static_cast<uint8_t>(code)), (AsciiGlyph{static_cast<char>(code), false}));
}

// Row by row, the nearest ASCII character of each glyph that is neither a line nor a block.
TEST(AsciiGlyphs, EveryOtherGlyphIsItsNearestAsciiCharacter) {
  struct Row {
    int first;
    std::string glyphs;  // of the codes from `first` on, for reference
    std::string ascii;
  };
  const Row rows[] = {
      {0x00, " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼", " oo****o#o#oodd*"},
      {0x10, "►◄↕‼¶§▬↨↑↓→←∟↔▲▼", "><|!PS-|^v><L-^v"},
      {0x7F, "⌂", "^"},
      {0x80, "ÇüéâäàåçêëèïîìÄÅ", "CueaaaaceeeiiiAA"},
      {0x90, "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ", "EaAooouuyOUcLYPf"},
      {0xA0, "áíóúñÑªº¿⌐¬½¼¡«»", "aiounNao?--//!<>"},
      {0xE0, "αßΓπΣσµτΦΘΩδ∞φε∩", "aBGpSsutFOOd8fen"},
      {0xF0, "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0", "=+><||/~o..vn2# "},
  };
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.ascii.size(); ++i) {
      const auto code = static_cast<uint8_t>(row.first + static_cast<int>(i));
      EXPECT_EQ(Cp437AsciiGlyph(code), (AsciiGlyph{row.ascii[i], false}))
          << "code " << std::hex << int(code) << " " << Cp437Glyph(code) << " of " << row.glyphs;
    }
  }
}

TEST(AsciiGlyphs, NoGlyphIsABytePastAsciiOrAControlCode) {
  for (int code = 0; code < 256; ++code) {
    AsciiGlyph glyph = Cp437AsciiGlyph(static_cast<uint8_t>(code));
    EXPECT_GE(glyph.character, 0x20) << "code " << code;
    EXPECT_LE(glyph.character, 0x7E) << "code " << code;
  }
}

// Which set a byte needs: the line-drawing set shows its own characters from 0x5F up; below,
// the two sets show the same, so that a blank or a capital between lines needs no switch.
TEST(AsciiGlyphs, OnlyTheCharactersFrom5FUpNeedTheirOwnSet) {
  EXPECT_EQ(GlyphSetOf({'q', true}), GlyphSet::kLineDrawing);
  EXPECT_EQ(GlyphSetOf({'q', false}), GlyphSet::kAscii);
  EXPECT_EQ(GlyphSetOf({'_', false}), GlyphSet::kAscii);
  EXPECT_EQ(GlyphSetOf({'~', false}), GlyphSet::kAscii);
  EXPECT_EQ(GlyphSetOf({' ', false}), GlyphSet::kEither);
  EXPECT_EQ(GlyphSetOf({'A', false}), GlyphSet::kEither);
  EXPECT_EQ(GlyphSetOf({'^', false}), GlyphSet::kEither);
  EXPECT_EQ(GlyphSetOf({'\r', false}), GlyphSet::kEither);
}

TEST(AsciiTeletypeText, LinesGoInTheLineDrawingSetAndTheTextEndsInAscii) {
  struct Row {
    std::string dos;
    std::string terminal;
  };
  const Row rows[] = {
      {"plain text\r\n", "plain text\r\n"},
      {"caf\x82 \xA0", "cafe a"},
      {"\xC9\xCD\xBB\r\n", "\x1B(0lqk\r\n\x1B(B"},
      // Blanks, capitals and control codes between lines keep the line-drawing set.
      {"\xBA A1 \xBA\a\b", "\x1B(0x A1 x\a\b\x1B(B"},
      // A lower-case letter between lines needs ASCII back.
      {"\xB3x\xB3", "\x1B(0x\x1B(Bx\x1B(0x\x1B(B"},
      {"\xB0\xDB_", "\x1B(0aa\x1B(B_"},
      {"", ""},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Cp437TeletypeText(row.dos, TerminalCharset::kAscii), row.terminal) << Visible(row.dos);
  // A UTF-8 terminal gets the glyphs.
  EXPECT_EQ(Cp437TeletypeText("\xC9\xCD\xBB caf\x82", TerminalCharset::kUtf8), "╔═╗ café");
}

TEST(AsciiTeletypeText, NoByteAbove7FReachesTheTerminal) {
  std::string every;
  for (int code = 0; code < 256; ++code) every += static_cast<char>(code);
  std::string text = Cp437TeletypeText(every, TerminalCharset::kAscii);
  for (char c : text) EXPECT_LT(static_cast<uint8_t>(c), 0x80) << Visible(text);
  EXPECT_LT(text.rfind("\x1B(0"), text.rfind("\x1B(B")) << "the text ends in ASCII";
}

}  // namespace
}  // namespace pc
