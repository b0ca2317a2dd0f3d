// Pictures of the page: text, coloured lines for a scrolling terminal, HTML and SVG. What a
// person sees in them is checked by a real browser in the e2e tests; these check what each
// cell becomes.
#include "platform/picture/page_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/pc/video.h"
#include "platform/terminal/renderer.h"
#include "tests/platform/platform_test_support.h"

namespace pc {
namespace {

using platform_test::Page;

// Cuts the text at each line feed and keeps empty lines, so "a\n\nb\n" gives "a", "" and "b". A
// piece after the last line feed is not returned; it leaves start short of the text's size and
// fails the check, so every caller also tests that the last row is ended.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "the text ends with a line feed";
  return lines;
}

// Put takes the column first, then the row, both from 1, and the bytes are code page 437: 0xC9 is
// the frame corner, 0x82 the accented e. Row r of the page is lines[r - 1], so the mark at column
// 80 of row 25 comes after 79 spaces in lines[24].
TEST(PageText, ShowsTheGlyphsOfEveryRowWithoutTheBlanksAtItsEnd) {
  Page page;
  page.Put(1, 1, "\xC9\xCD\xBB", 0x4E);
  page.Put(5, 3, "Caf\x82 \x01", 0x1F);
  page.Put(80, 25, "!", 0x07);
  // The explicit length keeps the zero byte; a string made from the bare literal would end before
  // it.
  page.Put(10, 5, std::string("\0\xFF", 2), 0x70);  // a blank and the no-break space
  const std::vector<std::string> lines = Lines(PageText(page.screen));
  // ASSERT, because the checks below index the rows and must not run on a shorter list.
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "╔═╗");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "    Café ☺");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[24], std::string(79, ' ') + "!");
}

// ESC ( 0 selects the terminal's line drawing set, in which l, q, k and x show as corners and
// lines, and ESC ( B selects ASCII again. A row that ended without the switch back would turn the
// letters of the next one into lines.
TEST(PageText, ForAnAsciiTerminalDrawsTheLinesWithTheLineDrawingSetAndEndsEveryRowInAscii) {
  Page page;
  page.Put(1, 1, "\xC9\xCD\xBB", 0x4E);
  page.Put(5, 3, "Caf\x82 \x01", 0x1F);
  // The literal is in two parts because a hex escape takes every hex digit after it, and "ab"
  // would join \xC4.
  page.Put(1, 4, "\xC4" "ab\xB3_", 0x07);  // letters after a line need ASCII again; '_' too
  page.Put(1, 5, "\xB3[]\xB3", 0x07);   // what both sets show needs no switch
  const std::string text = PageText(page.screen, TerminalCharset::kAscii);
  // Without the cast, a platform with signed char would see bytes from 0x80 up as negative and the
  // comparison would hold for them too.
  EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "\x1B(0lqk\x1B(B");
  EXPECT_EQ(lines[2], "    Cafe o");
  EXPECT_EQ(lines[3], "\x1B(0q\x1B(Bab\x1B(0x\x1B(B_");
  EXPECT_EQ(lines[4], "\x1B(0x[]x\x1B(B");
}

// The bytes E2 95 90 carry the bits 0x2, 0x15 and 0x10, which join to 0x2550, the number in the
// reference. The input is finished markup: its tags, quotes and the &amp; it already holds must
// come through without a second escaping.
TEST(MarkupInAscii, WritesEveryCharacterPastAsciiAsAReferenceAndLeavesTheRest) {
  EXPECT_EQ(MarkupInAscii("<t a=\"\xE2\x95\x90\">caf\xC3\xA9 &amp; \xF0\x9F\x98\x80</t>\n"),
            "<t a=\"&#x2550;\">caf&#xE9; &amp; &#x1F600;</t>\n");
  // 0xFF can never occur in UTF-8, so it becomes the replacement character U+FFFD and reading goes
  // on with the next byte.
  EXPECT_EQ(MarkupInAscii("a\xFF" "b"), "a&#xFFFD;b");
}

// On a colour page the same attribute 0x00 still yields its letters: the text picture drops them
// only where the display is monochrome.
TEST(PageText, AMonochromeDisplayShowsNothingOfBlackOnBlack) {
  for (bool monochrome : {false, true}) {
    Page page(monochrome);
    page.Put(1, 1, "hidden", 0x00);
    page.Put(1, 2, "seen", 0x07);
    const std::vector<std::string> lines = Lines(PageText(page.screen));
    EXPECT_EQ(lines[0], monochrome ? "" : "hidden");
    EXPECT_EQ(lines[1], "seen");
  }
}

// Each call makes a fresh renderer, so nothing of an earlier page or style can shape the bytes
// that come out.
std::string Printed(const Page& page, ColourDepth depth) {
  Renderer renderer(depth, TerminalKind::kXterm);
  std::string out;
  renderer.Print(page.screen, out);
  return out;
}

// A cell of a printed row as a terminal shows it, read back through the SGR sequences.
struct Shown {
  std::string glyph;
  // "default" is the terminal's own colour, which SGR 0, 39 and 49 bring back. Other values are
  // "ansi" with the SGR number, as in "ansi93", or a true colour as "#rrggbb".
  std::string fg = "default", bg = "default";
  bool blink = false, bold = false, underline = false, reverse = false;
};

// Adds up the SGR sequences as a terminal does: style stays in force from one Apply to the next
// until a parameter changes it. Apply takes only what stands between "ESC[" and the final "m".
struct SgrReader {
  Shown style;
  void Apply(const std::string& parameters) {
    std::vector<int> p;
    std::size_t start = 0;
    // The <= gives an empty parameter its meaning of 0: for "" the loop runs once and pushes 0, a
    // full reset, and "1;" gives 1 and 0.
    while (start <= parameters.size()) {
      std::size_t end = std::min(parameters.find(';', start), parameters.size());
      p.push_back(end > start ? std::stoi(parameters.substr(start, end - start)) : 0);
      start = end + 1;
    }
    // Parameters act from left to right, so "0;1;93;44" resets, then sets bold, yellow and blue.
    // Bright backgrounds, 100 to 107, are not among the known ones and fail the test.
    for (std::size_t i = 0; i < p.size(); ++i) {
      const int v = p[i];
      if (v == 0) style = Shown{};
      else if (v == 1) style.bold = true;
      else if (v == 22) style.bold = false;
      else if (v == 4 || v == 24) style.underline = v == 4;
      else if (v == 5 || v == 25) style.blink = v == 5;
      else if (v == 7 || v == 27) style.reverse = v == 7;
      else if (v == 39) style.fg = "default";
      else if (v == 49) style.bg = "default";
      else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) style.fg = "ansi" + std::to_string(v);
      else if (v >= 40 && v <= 47) style.bg = "ansi" + std::to_string(v);
      else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
        char rgb[16];
        std::snprintf(rgb, sizeof rgb, "#%02x%02x%02x", p[i + 2], p[i + 3], p[i + 4]);
        (v == 38 ? style.fg : style.bg) = rgb;
        // Steps over the 2 and the three channels, the loop's own ++i taking the last step. For
        // "38;2;255;255;85" the numbers after 38 would otherwise be read as parameters of their
        // own.
        i += 4;
      } else ADD_FAILURE() << "an SGR parameter the test does not know: " << v;
    }
  }
};

// The cells of every printed row; each row must end in the terminal's own style.
std::vector<std::vector<Shown>> ReadPrinted(const std::string& printed) {
  std::vector<std::vector<Shown>> rows;
  // One reader serves all rows, so a style left on at the end of a row would also show in the
  // cells of the next.
  SgrReader reader;
  for (const std::string& line : Lines(printed)) {
    std::vector<Shown> cells;
    for (std::size_t i = 0; i < line.size();) {
      if (line[i] == '\x1B') {
        // The parameters start two bytes on, after ESC and the bracket; the first byte that is
        // neither digit nor semicolon is the one that names the sequence.
        const std::size_t end = line.find_first_not_of("0123456789;", i + 2);
        EXPECT_TRUE(line[i + 1] == '[' && end != std::string::npos && line[end] == 'm') << "not SGR: " << line.substr(i);
        reader.Apply(line.substr(i + 2, end - i - 2));
        i = end + 1;
        continue;
      }
      // Bytes of the form 10xxxxxx continue a UTF-8 character, so the three bytes of a frame
      // corner make one cell, and the number of cells is the number of columns printed.
      std::size_t length = 1;
      while (i + length < line.size() && (static_cast<unsigned char>(line[i + length]) & 0xC0) == 0x80) ++length;
      Shown cell = reader.style;
      cell.glyph = line.substr(i, length);
      cells.push_back(cell);
      i += length;
    }
    const Shown end = reader.style;
    EXPECT_TRUE(end.fg == "default" && end.bg == "default" && !end.blink && !end.bold && !end.underline && !end.reverse)
        << "row " << rows.size() + 1 << " leaves its style on";
    rows.push_back(cells);
  }
  return rows;
}

// Attribute 0x9E is the blink bit 0x80, background 1 and foreground 14. The three colours listed
// for each depth are the foreground of "Hi", its background, and the background of the untouched
// cells.
TEST(PagePrint, EachRowComesWithItsColoursAndEndsInTheTerminalsOwnStyle) {
  Page page;
  page.Put(3, 2, "Hi", 0x9E);  // blinking yellow on blue
  const std::pair<ColourDepth, std::array<std::string, 3>> depths[] = {
      {ColourDepth::kAnsi16, {"ansi93", "ansi44", "ansi40"}},
      {ColourDepth::kTrueColour, {"#ffff55", "#0000aa", "#000000"}},
  };
  for (const auto& [depth, colours] : depths) {
    const std::string printed = Printed(page, depth);
    // The letters in the class end cursor moves, erasures, scrolls and mode changes; the m of a
    // colour sequence is not among them.
    EXPECT_FALSE(std::regex_search(printed, std::regex("\x1B\\[[0-9;?]*[A-HJKSTfhlsu]"))) << "no cursor moves or clears";
    const auto rows = ReadPrinted(printed);
    ASSERT_EQ(rows.size(), 25u);
    ASSERT_EQ(rows[1].size(), 80u) << "a colour page keeps its black to the end of the row";
    EXPECT_EQ(rows[1][2].glyph + rows[1][3].glyph, "Hi");
    EXPECT_EQ(rows[1][2].fg, colours[0]);
    EXPECT_EQ(rows[1][3].bg, colours[1]);
    EXPECT_TRUE(rows[1][3].blink);
    EXPECT_FALSE(rows[1][4].blink);
    EXPECT_EQ(rows[1][79].bg, colours[2]);
  }
}

// "Rev" fills columns 1 to 3 and "ul" columns 5 and 6, so the row has six cells, the gap included.
// Reverse comes as the terminal's own attribute with the colours left at default, even though true
// colour is asked for. Attribute 0x09 is underline (1) with the intensity bit (8), shown as bold.
TEST(PagePrint, AMonochromePageUsesTheTerminalsColoursAndLeavesOutItsEmptyEnds) {
  Page page(true);
  page.Put(1, 1, "Rev", 0x70);
  page.Put(5, 1, "ul", 0x09);
  const auto rows = ReadPrinted(Printed(page, ColourDepth::kTrueColour));
  ASSERT_EQ(rows[0].size(), 6u);
  EXPECT_TRUE(rows[0][0].reverse);
  EXPECT_EQ(rows[0][0].bg, "default");
  EXPECT_FALSE(rows[0][3].reverse);
  EXPECT_TRUE(rows[0][5].underline && rows[0][5].bold);
  EXPECT_TRUE(rows[1].empty());
}

// The cells of the HTML picture: the classes and the text of each span, in page order.
struct HtmlCell {
  std::string classes, text;
};

// The pattern wants class as the span's only attribute and no "<" in the text. That holds because
// a "<" on the page is written as &lt;, and the text is returned still escaped.
std::vector<HtmlCell> HtmlCells(const std::string& html) {
  std::vector<HtmlCell> cells;
  const std::regex span("<span class=\"([^\"]*)\">([^<]*)</span>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), span); it != std::sregex_iterator(); ++it)
    cells.push_back({(*it)[1], (*it)[2]});
  return cells;
}

// The colours of each look class: ".c0{color:#aaaaaa;background:#000000}".
std::map<std::string, std::pair<std::string, std::string>> LookColours(const std::string& html) {
  std::map<std::string, std::pair<std::string, std::string>> looks;
  // Only a rule with exactly these two properties, in this order and in lower-case hex, is taken.
  // A look written otherwise is missing from the map, and the at() of the tests then throws and
  // fails them.
  const std::regex rule("\\.(c[0-9]+)\\{color:(#[0-9a-f]{6});background:(#[0-9a-f]{6})\\}");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), rule); it != std::sregex_iterator(); ++it)
    looks[(*it)[1]] = {(*it)[2], (*it)[3]};
  return looks;
}

// The spaces put around both sides make whole names match, so "c1" is not found in "c12", and the
// first and last class need no special case.
bool HasClass(const HtmlCell& cell, const std::string& name) {
  return (" " + cell.classes + " ").find(" " + name + " ") != std::string::npos;
}

// The look class must come first in the attribute. When it is the only class, find gives npos and
// substr takes the whole string.
std::string LookClass(const HtmlCell& cell) { return cell.classes.substr(0, cell.classes.find(' ')); }

// Column and row count from 1 and 80 cells make a row: column 2 of row 2 is index 80 + 1 = 81. The
// index is not checked, so the list must hold the whole page.
const HtmlCell& CellOf(const std::vector<HtmlCell>& cells, int column, int row) {
  return cells[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
}

// Nothing of a picture is fetched or run (the SVG namespace is a name, not a place).
void ExpectSelfContained(std::string picture) {
  // The namespace holds "http:" and "//" itself, so it is cut out first, from the function's own
  // copy. Only one occurrence goes; a second would be reported.
  const std::string svgNamespace = "xmlns=\"http://www.w3.org/2000/svg\"";
  if (const std::size_t at = picture.find(svgNamespace); at != std::string::npos) picture.erase(at, svgNamespace.size());
  for (const char* outside : {"http:", "https:", "//", "url(", "<script", "@import", "<link", "src=", "@font-face"})
    EXPECT_EQ(picture.find(outside), std::string::npos) << outside;
}

TEST(PageHtml, EveryCellIsASpanWithItsGlyphAndTheVgaColoursOfItsAttribute) {
  Page page;
  page.Put(1, 1, "A<&", 0x4E);
  page.Put(2, 2, "\xC9", 0x1F);
  page.Put(80, 25, "z", 0xF2);
  const std::string html = PageHtml(page.screen, "Title <1>");
  ExpectSelfContained(html);
  EXPECT_NE(html.find("<title>Title &lt;1&gt;</title>"), std::string::npos);
  const std::vector<HtmlCell> cells = HtmlCells(html);
  // 80 columns by 25 rows. CellOf relies on this number, hence ASSERT.
  ASSERT_EQ(cells.size(), 2000u);
  const auto looks = LookColours(html);
  using Colours = std::pair<std::string, std::string>;
  EXPECT_EQ(looks.at(LookClass(CellOf(cells, 1, 1))), (Colours{"#ffff55", "#aa0000"}));
  EXPECT_EQ(CellOf(cells, 1, 1).text, "A");
  EXPECT_EQ(CellOf(cells, 2, 1).text, "&lt;");
  EXPECT_EQ(CellOf(cells, 3, 1).text, "&amp;");
  EXPECT_EQ(looks.at(LookClass(CellOf(cells, 4, 1))), (Colours{"#aaaaaa", "#000000"}));
  // In 0xF2 the top bit means blink, so the background is 7, grey, and not bright white.
  EXPECT_EQ(looks.at(LookClass(CellOf(cells, 80, 25))), (Colours{"#00aa00", "#aaaaaa"}));
  // The frame corner is drawn as a shape over its glyph, which stays for copying.
  EXPECT_TRUE(HasClass(CellOf(cells, 2, 2), "s"));
  EXPECT_TRUE(HasClass(CellOf(cells, 2, 2), "kC9"));
  EXPECT_EQ(CellOf(cells, 2, 2).text, "╔");
  // The shape is painted in currentColor, so one rule per character code serves every foreground
  // colour.
  EXPECT_NE(html.find(".kC9::before{background:linear-gradient(currentColor,currentColor)"), std::string::npos);
  EXPECT_FALSE(HasClass(CellOf(cells, 1, 1), "s"));
  // One row of the page is one line of the file.
  EXPECT_NE(html.find("</span>\n<span"), std::string::npos);
}

TEST(PageHtml, BlinkingCellsBlinkUnlessTheReaderAsksForStillness) {
  Page page;
  page.Put(1, 1, "B", 0x8F);
  // A shade is drawn as a shape, not as a letter, and has to blink as well.
  page.Put(2, 1, "\xB1", 0x9E);
  const std::string html = PageHtml(page.screen, "t");
  const std::vector<HtmlCell> cells = HtmlCells(html);
  EXPECT_TRUE(HasClass(CellOf(cells, 1, 1), "b"));
  EXPECT_TRUE(HasClass(CellOf(cells, 2, 1), "b"));
  EXPECT_FALSE(HasClass(CellOf(cells, 3, 1), "b"));
  EXPECT_NE(html.find(".b{animation:blink .46s step-end infinite}"), std::string::npos);
  // With step-end each keyframe holds until the next, so the cell shows its colour for the first
  // half of the .46s and is transparent for the second. Shapes vanish along with letters, since
  // they use currentColor; the background stays.
  EXPECT_NE(html.find("@keyframes blink{50%{color:transparent}}"), std::string::npos);
  EXPECT_NE(html.find("@media (prefers-reduced-motion:reduce){.b{animation:none}}"), std::string::npos);
}

TEST(PageHtml, AMonochromePageIsGreyAndWhiteOnBlackWithReverseAndUnderline) {
  Page page(true);
  page.Put(1, 1, "n", 0x07);
  page.Put(2, 1, "i", 0x0F);
  page.Put(3, 1, "r", 0x70);
  page.Put(4, 1, "u", 0x01);
  page.Put(5, 1, "x", 0x00);
  // Red and yellow mean nothing here: of 0x4E only the intensity bit in the foreground counts,
  // which makes it white on black.
  page.Put(6, 1, "c", 0x4E);
  const std::vector<HtmlCell> cells = HtmlCells(PageHtml(page.screen, "t"));
  // The picture is made a second time, so the look-up relies on both calls giving the same class
  // to the same look.
  const auto looks = LookColours(PageHtml(page.screen, "t"));
  using Colours = std::pair<std::string, std::string>;
  EXPECT_EQ(looks.at(LookClass(CellOf(cells, 1, 1))), (Colours{"#aaaaaa", "#000000"}));
  EXPECT_EQ(looks.at(LookClass(CellOf(cells, 2, 1))), (Colours{"#ffffff", "#000000"}));
  EXPECT_EQ(looks.at(LookClass(CellOf(cells, 3, 1))), (Colours{"#000000", "#aaaaaa"}));
  EXPECT_TRUE(HasClass(CellOf(cells, 4, 1), "u"));
  EXPECT_FALSE(HasClass(CellOf(cells, 1, 1), "u"));
  EXPECT_EQ(CellOf(cells, 5, 1).text, " ");
  EXPECT_EQ(looks.at(LookClass(CellOf(cells, 6, 1))), (Colours{"#ffffff", "#000000"}));
}

// The rectangles of the SVG picture with their fills, and its elements by kind.
struct SvgRect {
  int x, y, width, height;
  std::string fill;
};

// Collects only rectangles one row (20 units) high that carry their own fill, with the attributes
// in this order; others are passed over.
std::vector<SvgRect> Backgrounds(const std::string& svg) {
  std::vector<SvgRect> rects;
  const std::regex rect("<rect x=\"([0-9]+)\" y=\"([0-9]+)\" width=\"([0-9]+)\" height=\"20\" fill=\"(#[0-9a-f]{6})\"/>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator(); ++it)
    rects.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), 20, (*it)[4]});
  return rects;
}

// Tests the middle of the cell, which is 10 by 20 units, so that an edge shared by two rectangles
// cannot count for both: column 40 of row 12 is the point 395, 230. A cell on no rectangle gives
// "", which matches no colour.
std::string BackgroundAt(const std::vector<SvgRect>& rects, int column, int row) {
  const int x = (column - 1) * 10 + 5, y = (row - 1) * 20 + 10;
  std::string fill;
  for (const SvgRect& r : rects)
    if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) {
      EXPECT_EQ(fill, "") << "two backgrounds under " << column << "," << row;
      fill = r.fill;
    }
  return fill;
}

TEST(PageSvg, EveryCellLiesOnExactlyOneBackgroundOfItsColour) {
  Page page;
  page.Put(1, 1, "  ", 0x10);
  page.Put(40, 12, "xyz", 0x4E);
  page.Put(80, 25, " ", 0x70);
  const std::string svg = PageSvg(page.screen, "t");
  ExpectSelfContained(svg);
  const std::vector<SvgRect> rects = Backgrounds(svg);
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      std::string expected = "#000000";
      if (row == 1 && column <= 2) expected = "#0000aa";
      if (row == 12 && column >= 40 && column <= 42) expected = "#aa0000";
      if (row == 25 && column == 80) expected = "#aaaaaa";
      // ASSERT stops at the first wrong cell instead of reporting up to 2000 of them.
      ASSERT_EQ(BackgroundAt(rects, column, row), expected) << column << "," << row;
    }
  // The page has 29 runs: one for each of the 25 rows, one more in row 1, two more in row 12 and
  // one more in row 25. A rectangle per cell would go far past the limit.
  EXPECT_LE(rects.size(), 25u + 6u) << "one rectangle per run of a colour";
}

// Letters are placed by the middle of their column and 9.5 units below the top of their row:
// column 3 of row 2 gives x 25 and y 29.5. Shapes are placed by the cell's top left corner, so
// column 10 of row 4 gives 90 and 60.
TEST(PageSvg, GlyphsStandEachOnItsCellAndLinesAreShapesInTheForegroundColour) {
  Page page;
  page.Put(3, 2, "a b<", 0x1E);
  page.Put(10, 4, "\xCD\xCD", 0x4F);
  page.Put(1, 5, "Z", 0x9A);
  const std::string svg = PageSvg(page.screen, "t");
  EXPECT_NE(svg.find("<text x=\"25\" y=\"29.5\" fill=\"#ffff55\">a</text>"), std::string::npos) << svg;
  // The blank ends the first run, so "b<" is an element of its own. It lists one x for each glyph,
  // which keeps each in its column whatever the width of the font.
  EXPECT_NE(svg.find("<text x=\"45 55\" y=\"29.5\" fill=\"#ffff55\">b&lt;</text>"), std::string::npos);
  EXPECT_NE(svg.find("<use href=\"#kCD\" x=\"90\" y=\"60\" fill=\"#ffffff\"/>"), std::string::npos);
  EXPECT_NE(svg.find("<use href=\"#kCD\" x=\"100\" y=\"60\" fill=\"#ffffff\"/>"), std::string::npos);
  EXPECT_NE(svg.find("<g id=\"kCD\">"), std::string::npos);
  EXPECT_EQ(svg.find("<g id=\"kC9\">"), std::string::npos) << "only the shapes used are defined";
  EXPECT_NE(svg.find("<text x=\"5\" y=\"89.5\" fill=\"#55ff55\" class=\"b\">Z</text>"), std::string::npos);
  // Backgrounds are separate elements, so a glyph that fades to nothing leaves its cell's colour
  // in place.
  EXPECT_NE(svg.find("@keyframes blink{50%{opacity:0}}"), std::string::npos);
  EXPECT_NE(svg.find("@media (prefers-reduced-motion:reduce){.b{animation:none}}"), std::string::npos);
}

// An XML reader refuses a file with a malformed byte, so 0xFF has to become EF BF BD, the UTF-8
// form of U+FFFD, while the rest of the title is kept and its & and quotes are escaped.
TEST(PageSvg, ATitleThatIsNotUtf8StillMakesAWellFormedPicture) {
  Page page;
  const std::string svg = PageSvg(page.screen, "bad\xFF name & \"q\"");
  EXPECT_NE(svg.find("<title>bad\xEF\xBF\xBD name &amp; &quot;q&quot;</title>"), std::string::npos);
}

}  // namespace
}  // namespace pc
