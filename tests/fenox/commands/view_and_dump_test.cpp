// V and H: the lines a view counts for its pages and where it ends; the dump's lines at the edges
// of a file and of its blocks of 256 bytes, and where its pages break.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fenox/commands/view.h"
#include "fenox/services/console_services.h"
#include "tests/fenox/commands/viewed_directory.h"

namespace {

using namespace fenox_test;

// The prompt together with its removal: a carriage return, six blanks over the six characters of
// "[More]", and another carriage return. It is in the output whole only once the pause has ended,
// so it can mark the end of a page.
const std::string kMore = "[More]\r      \r";
const std::string kHint = Out("\nUse <CR> or <ESC> to abort, any other key to pause/continue\n");
// The line break in front is part of the header. After a full dump line, which has its own line
// end, it gives an empty line before each later header.
const std::string kDumpHeader =
    "\n Addr  0- 1- 2- 3- 4- 5- 6- 7- 8- 9- A- B- C- D- E- F-   <<<ASCII DUMP>>>\n";

// FENOX on FILE.TXT with `contents`; after '@' when `printer`, the console copied to the printer.
struct ShownFile : ViewedDirectory {
  explicit ShownFile(const std::string& contents, bool printer = false) : ViewedDirectory({{"file.txt", contents}}) {
    if (!printer) return;
    SweepState.printerRequested = true;
    // The address of the flag is handed over, not its value, so the copying follows the flag as it
    // changes during the command. ViewPrinterPagesTest expects it to be false once the view is
    // over.
    CopyToPrinterWhile(&SweepState.printerActive);
  }

  // What the command printed between its opening lines and its end, or all of it with a note
  // when those are not there.
  std::string Between(const std::string& head, const std::string& tail) const {
    const std::string& out = machine.stdoutBytes;
    // The size is compared before the tail is, because the sizes are unsigned: with output shorter
    // than the tail, the subtraction in the last condition would wrap round. It also keeps head
    // and tail from sharing characters.
    if (out.compare(0, head.size(), head) != 0 || out.size() < head.size() + tail.size() ||
        out.compare(out.size() - tail.size(), tail.size(), tail) != 0)
      return "(not a whole command) " + out;
    return out.substr(head.size(), out.size() - head.size() - tail.size());
  }
  // Shows entry 0, the one file of the fixture, and returns what came between the hint and the
  // closing line ends. The heading depends on the prefix, so a wrong one also gives the note
  // instead of the text.
  std::string View(char prefix) {
    ViewFile(0, prefix);
    return Between(Out(prefix == '-' ? "V]iew with paging\n" : "V]iew\n") + kHint + Out("\n"), Out("\n\n"));
  }
  // The tail is empty here, so the closing line ends stay in the result. That is why the expected
  // dumps below end in two line breaks.
  std::string Dump(char prefix) {
    HexDump(0, prefix);
    return Between(Out(prefix == '-' ? "H]ex dump with paging\n" : "H]ex dump\n") + kHint, "");
  }
};

// The lines "L<first>" to "L<last>" (three digits), each ended by `lineEnd`.
std::string NumberedLines(int first, int last, std::string_view lineEnd = "\r\n") {
  std::string text;
  for (int i = first; i <= last; ++i) {
    // The three digits are a least width: 1 gives "L001" and 1000 gives "L1000". The buffer has
    // room for the L, six digits and the closing zero.
    char line[8];
    std::snprintf(line, sizeof line, "L%03d", i);
    text += line;
    text += lineEnd;
  }
  return text;
}

// The numbered lines on each page of `text`, pages ending at `pageEnd`.
std::vector<int> LinesPerPage(const std::string& text, const std::string& pageEnd) {
  // Lines are counted by their capital L, so the text may have no other L in it. What follows the
  // last page end counts as a page too, even when empty: 22 lines with a pause after them give
  // {22, 0}.
  std::vector<int> pages;
  std::size_t from = 0;
  for (;;) {
    std::size_t end = text.find(pageEnd, from);
    // On the last page `end` is npos and the length is far too large, but substr cuts it to what
    // is left.
    pages.push_back(Occurrences(text.substr(from, end - from), "L"));
    if (end == std::string::npos) return pages;
    from = end + pageEnd.size();
  }
}

struct PageCase {
  const char* what;
  std::string contents;
  char prefix;
  std::vector<int> pages;  // the lines of each page on the screen
};

void PrintTo(const PageCase& c, std::ostream* out) { *out << c.what; }

class ViewPagesTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(ViewPagesTest, PausesAfterEveryTwentyTwoLinesWithPaging) {
  const PageCase& c = GetParam();
  ShownFile fenox(c.contents);
  // One key for each pause.
  fenox.machine.TypeWhenAsked(std::string(c.pages.size() - 1, ' '));
  EXPECT_EQ(LinesPerPage(fenox.View(c.prefix), kMore), c.pages) << c.what;
  // With no key left over, there were as many pauses as expected and not fewer.
  EXPECT_EQ(fenox.machine.KeysLeft(), 0u) << c.what;
}

// CR followed by LF counts as one line end, but LF followed by CR as two. Thirty lines ended that
// way make 60 line ends, and the pause after 22 of them comes after 11 numbered lines: 11, 11 and
// 8.
INSTANTIATE_TEST_SUITE_P(
    Files, ViewPagesTest,
    ::testing::Values(PageCase{"21 lines fit on a page", NumberedLines(1, 21), '-', {21}},
                      PageCase{"22 lines fill it: the pause comes after the last", NumberedLines(1, 22), '-', {22, 0}},
                      PageCase{"45 lines pause after 22 and 44", NumberedLines(1, 45), '-', {22, 22, 1}},
                      PageCase{"a bare LF ends a line", NumberedLines(1, 23, "\n"), '-', {22, 1}},
                      PageCase{"a bare CR ends a line", NumberedLines(1, 23, "\r"), '-', {22, 1}},
                      PageCase{"shift-out ends a line", NumberedLines(1, 23, "\x0E"), '-', {22, 1}},
                      PageCase{"LF then CR ends two", NumberedLines(1, 30, "\n\r"), '-', {11, 11, 8}},
                      PageCase{"without '-' it runs through", NumberedLines(1, 45), ' ', {45}}));

struct PrinterCase {
  const char* what;
  std::string contents;
  char prefix;
  std::vector<int> printerPages;  // the lines of each page on the printer
};

void PrintTo(const PrinterCase& c, std::ostream* out) { *out << c.what; }

class ViewPrinterPagesTest : public ::testing::TestWithParam<PrinterCase> {};

TEST_P(ViewPrinterPagesTest, EndsEverySixtyLinesWithAFormFeedAndNeverPauses) {
  const PrinterCase& c = GetParam();
  ShownFile fenox(c.contents, true);
  // The view has to run before the printer's bytes are read. No keys are queued, as no pause is
  // expected even with '-'.
  std::string screen = fenox.View(c.prefix);
  EXPECT_EQ(screen.find("[More]"), std::string::npos) << c.what;
  EXPECT_EQ(LinesPerPage(fenox.machine.printerBytes, "\f"), c.printerPages) << c.what;
  EXPECT_FALSE(SweepState.printerActive) << c.what << ": the printer copy ends with the command";
}

// A form feed in the file starts the line count afresh. After 59 lines and the file's own form
// feed, 60 more lines fill the second page; the form feed that follows them leaves an empty third
// one. Without '-' there is no count, so 70 lines stay on one page.
INSTANTIATE_TEST_SUITE_P(
    Files, ViewPrinterPagesTest,
    ::testing::Values(PrinterCase{"130 lines", NumberedLines(1, 130), '-', {60, 60, 10}},
                      PrinterCase{"a form feed of the file starts a page", NumberedLines(1, 59) + "\f" +
                                      NumberedLines(60, 119), '-', {59, 60, 0}},
                      PrinterCase{"without '-' only the file's own form feeds", NumberedLines(1, 70) + "\f" +
                                      NumberedLines(71, 130), ' ', {70, 60}}));

struct EndCase {
  const char* what;
  std::string contents;
  bool ctrlZProcessing;
  // Keys already waiting when the command starts, which the view notices while it prints. Those in
  // typedWhenAsked come only once the command waits for a key.
  std::string typedAhead;     // before the view
  std::string typedWhenAsked;
  uint64_t readsFailAfter;    // 0: they do not
  std::string shown;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.what; }

class ViewEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(ViewEndTest, EndsAtTheEndOfTheFileACtrlZAKeyOrAReadError) {
  const EndCase& c = GetParam();
  ShownFile fenox(c.contents);
  SweepState.ctrlZProcessing = c.ctrlZProcessing;
  // The limit is set after the fixture is built, so that it falls on the view.
  if (c.readsFailAfter != 0) fenox.machine.files.FailReadsAfter(c.readsFailAfter);
  fenox.machine.TypeAhead(c.typedAhead);
  fenox.machine.TypeWhenAsked(c.typedWhenAsked);
  EXPECT_EQ(fenox.View(' '), c.shown) << c.what;
  EXPECT_EQ(fenox.machine.KeysLeft(), 0u) << c.what;
}

// The text is 6001 bytes long: 999 lines of 6 bytes and one of 7. The read error after 4096 bytes
// therefore falls inside the file and not at its end.
const std::string kLongText = NumberedLines(1, 1000);

// The literals are split after \x1A because a hex escape takes in each hex digit that follows, and
// the "a" of "after" is one. In the pause case "p" stops the view and "g" lets it go on, and
// neither loses any of the text.
INSTANTIATE_TEST_SUITE_P(
    Ends, ViewEndTest,
    ::testing::Values(
        EndCase{"a ctrl/Z ends it", "before\r\n\x1A" "after", true, "", "", 0, "before\r\n"},
        EndCase{"with ctrl/Z processing off the ctrl/Z is skipped", "before\r\n\x1A" "after", false, "", "", 0,
                "before\r\nafter"},
        EndCase{"a carriage return typed ends it after the first byte", kLongText, true, "\r", "", 0, "L"},
        EndCase{"an escape typed ends it after the first byte", kLongText, true, "\x1B", "", 0, "L"},
        EndCase{"another key pauses it until the next", NumberedLines(1, 3), true, "p", "g", 0, NumberedLines(1, 3)},
        EndCase{"a read error ends it as the end of the file", kLongText, true, "", "", 4096,
                kLongText.substr(0, 4096)}));

// ---- The dump.

// A dump line of 16 bytes of `letter` at `address`.
std::string LetterLine(unsigned address, char letter) {
  char start[16];
  std::snprintf(start, sizeof start, "%05X: ", address);
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X ", static_cast<unsigned char>(letter));
  std::string line = start;
  // Each byte takes three places, so the hex part is 48 wide. Shorter lines must be filled up to
  // that width to keep the characters after " =" in their column.
  for (int i = 0; i < 16; ++i) line += hex;
  return line + " =" + std::string(16, letter);
}

// 16 bytes of 'a', then 16 of 'b', and so on, `count` in all.
std::string LetterBlocks(std::size_t count) {
  std::string bytes;
  // The division and the remainder are done before the addition. Byte 256 gives 256 / 16 = 16 and
  // so 'q', which is the 71 expected at address 00200. After 26 lines the letters start again at
  // 'a'.
  for (std::size_t i = 0; i < count; ++i) bytes += static_cast<char>('a' + i / 16 % 26);
  return bytes;
}

// The 16 full lines of the block of 256 letters that starts at `address`.
std::string LetterBlock(unsigned address) {
  std::string lines;
  // Dump addresses start at 0x100, so that much is taken off to get the offset in the file. For
  // the first block the lines run from 'a' at 00100 to 'p' at 001F0. An address below 0x100 would
  // wrap round.
  for (unsigned line = 0; line < 16; ++line)
    lines += LetterLine(address + line * 16, static_cast<char>('a' + (address - 0x100 + line * 16) / 16 % 26)) + "\n";
  return lines;
}

struct DumpCase {
  const char* what;
  std::string contents;
  std::string lines;  // after the first header, with '\n' for the line ends
};

void PrintTo(const DumpCase& c, std::ostream* out) { *out << c.what; }

class DumpLinesTest : public ::testing::TestWithParam<DumpCase> {};

TEST_P(DumpLinesTest, KeepsEveryLineInTheShapeOfAFullOne) {
  const DumpCase& c = GetParam();
  ShownFile fenox(c.contents);
  // The comparison is exact, blanks included, so a short line without its filling fails even
  // though it would look right on the screen.
  EXPECT_EQ(fenox.Dump(' '), Out(kDumpHeader + c.lines)) << c.what;
}

// The character column uses the low seven bits: C1 becomes 41 and shows as A, while 80 and FF
// become 00 and 7F and show as dots. The length 8 is given because the first byte is zero and
// would end the string. A header comes only when a byte follows it, so 256 bytes have one and 257
// have two.
INSTANTIATE_TEST_SUITE_P(
    Files, DumpLinesTest,
    ::testing::Values(
        DumpCase{"an empty file: an empty line", "",
                 "00100: " + std::string(48, ' ') + " =" + std::string(16, ' ') + "\n\n"},
        DumpCase{"one byte", "A", "00100: 41 " + std::string(45, ' ') + " =A" + std::string(15, ' ') + "\n\n"},
        DumpCase{"exactly 16 bytes: one full line", "ABCDEFGHIJKLMNOP",
                 "00100: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  =ABCDEFGHIJKLMNOP\n\n"},
        DumpCase{"a partial last line", "ABCDEFGHIJKLMNOPQRST",
                 "00100: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  =ABCDEFGHIJKLMNOP\n"
                 "00110: 51 52 53 54 " + std::string(12 * 3, ' ') + " =QRST" + std::string(12, ' ') + "\n\n"},
        DumpCase{"the whole byte in hex, its 7-bit character or a dot",
                 std::string("\x00\x1F\x20\x7E\x7F\x80\xC1\xFF", 8),
                 "00100: 00 1F 20 7E 7F 80 C1 FF " + std::string(8 * 3, ' ') + " =.. ~..A." + std::string(8, ' ') +
                     "\n\n"},
        DumpCase{"exactly 256 bytes: one header", LetterBlocks(256),
                 LetterBlock(0x100).substr(0, LetterBlock(0x100).size() - 1) + "\n\n"},
        DumpCase{"257 bytes: a header before the byte at 00200", LetterBlocks(257),
                 LetterBlock(0x100) + kDumpHeader + "00200: 71 " + std::string(45, ' ') + " =q" + std::string(15, ' ') +
                     "\n\n"}));

// The key is already waiting, yet the first byte is still printed before the dump ends. The line
// then gets the same filling as at the end of a file: 15 absent bytes of three places each, then
// 15 blanks after the "a".
TEST(DumpLinesTest, AKeyEndsTheDumpWithItsLastLineInShape) {
  ShownFile fenox(LetterBlocks(100));
  fenox.machine.TypeAhead("\r");
  EXPECT_EQ(fenox.Dump(' '),
            Out(kDumpHeader + "00100: 61 " + std::string(45, ' ') + " =a" + std::string(15, ' ') + "\n\n"));
  EXPECT_EQ(fenox.machine.KeysLeft(), 0u);
}

struct DumpPageCase {
  const char* what;
  std::size_t bytes;
  char prefix;
  bool printer;
  // Also the number of keys the test queues, one for each pause.
  int pauses;
  int formFeeds;
};

void PrintTo(const DumpPageCase& c, std::ostream* out) { *out << c.what; }

class DumpPagesTest : public ::testing::TestWithParam<DumpPageCase> {};

TEST_P(DumpPagesTest, BreaksAPageBeforeEveryHeaderButTheFirst) {
  const DumpPageCase& c = GetParam();
  ShownFile fenox(LetterBlocks(c.bytes), c.printer);
  fenox.machine.TypeWhenAsked(std::string(c.pauses, ' '));
  std::string lines = fenox.Dump(c.prefix);
  EXPECT_EQ(Occurrences(lines, kMore), c.pauses) << c.what;
  // Equal counts here and in the check before mean that each pause stands directly in front of a
  // header, and none within a block.
  EXPECT_EQ(Occurrences(lines, kMore + Out(kDumpHeader)), c.pauses) << c.what << ": each pause before a header";
  EXPECT_EQ(Occurrences(fenox.machine.printerBytes, "\f"), c.formFeeds) << c.what;
  EXPECT_EQ(fenox.machine.KeysLeft(), 0u) << c.what;
}

// 600 bytes make blocks of 256, 256 and 88, with a pause before the second and the third. On the
// printer, seven blocks get a form feed after the third and the sixth, and the seventh starts the
// last page. With the printer on, '-' brings form feeds in place of pauses.
INSTANTIATE_TEST_SUITE_P(
    Files, DumpPagesTest,
    ::testing::Values(DumpPageCase{"one block: no pause", 256, '-', false, 0, 0},
                      DumpPageCase{"a byte of a second block: a pause", 257, '-', false, 1, 0},
                      DumpPageCase{"three blocks: two pauses", 600, '-', false, 2, 0},
                      DumpPageCase{"without '-' no pause", 600, ' ', false, 0, 0},
                      DumpPageCase{"on the printer a form feed after every third block", 7 * 256, '-', true, 0, 2},
                      DumpPageCase{"on the printer without '-' no form feed", 7 * 256, ' ', true, 0, 0}));

}  // namespace
