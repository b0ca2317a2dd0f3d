// Pictures of the text page as a person sees it on the monitor, for documents and code
// reviews: plain text, the terminal's own colours, a self-contained HTML page and an SVG
// image. Each shows the visible page as it stands, without the cursor; on a monochrome
// adapter each shows what a monochrome display shows.
#pragma once

#include <string>
#include <string_view>

#include "platform/pc/terminal_kind.h"
#include "platform/pc/video.h"

namespace pc {

// The 25 rows as UTF-8 (the code page 437 glyphs), each ended by a line feed, blanks at the
// end of a row left out. For a terminal whose character set is ASCII, the glyphs as the
// renderer shows them there: the lines in the line-drawing set, every other glyph as its
// nearest ASCII character, each row ended in ASCII.
std::string PageText(const ScreenState& screen, TerminalCharset charset = TerminalCharset::kUtf8);

// The rows in colour for the terminal the program runs on, as the renderer shows the page:
// the colour depth of COLORTERM, the family of TERM, the glyphs of `charset`.
std::string PageAnsi(const ScreenState& screen, TerminalCharset charset = TerminalCharset::kUtf8);

// A page of 80 x 25 cells of 10 x 20 pixels, with no script and nothing fetched: the VGA
// palette, the glyphs from a monospace font, line and block characters drawn as shapes,
// blinking cells blinking as the VGA blinks them (still, shown, for a reader who asks for
// reduced motion). `title` names the picture.
std::string PageHtml(const ScreenState& screen, std::string_view title);
// The same picture as one SVG image of 800 x 500 pixels.
std::string PageSvg(const ScreenState& screen, std::string_view title);

// An HTML or SVG picture with every character past ASCII written as a character reference
// (&#x2550;): the same document, for a terminal whose character set is ASCII.
std::string MarkupInAscii(std::string_view markup);

}  // namespace pc
