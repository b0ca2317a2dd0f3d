// V and -V show a file as text, H and -H as a hexadecimal and character dump: line ends, ctrl/Z,
// bit 7, the pauses and the keys that stop them, the printer copy with its form feeds.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/pc/heap.h"
#include "platform/testing/hooks.h"
#include "tests/fenox/fenox_test_support.h"

namespace {

using namespace fenox_test;

const std::string kFile = "FILE    .TXT";
const std::string kHint = Out("\nUse <CR> or <ESC> to abort, any other key to pause/continue\n");
const std::string kDumpHeader =
    Out("\n Addr  0- 1- 2- 3- 4- 5- 6- 7- 8- 9- A- B- C- D- E- F-   <<<ASCII DUMP>>>\n");
const std::string kMore = "[More]\r      \r";

// Text as View prints it: its line ends go out one character at a time, as CR LF.
std::string Shown(std::string_view text) {
  std::string bytes;
  for (char c : text) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return bytes;
}

// The lines "L001" to "L<count>", each ended by `lineEnd`.
std::string NumberedLines(int first, int last, std::string_view lineEnd = "\r\n") {
  std::string text;
  char line[8];
  for (int i = first; i <= last; ++i) {
    std::snprintf(line, sizeof line, "L%03d", i);
    text += line;
    text += lineEnd;
  }
  return text;
}

int KilobytesOf(std::size_t bytes) { return static_cast<int>((bytes + 1023) / 1024); }

// FENOX over one file, FILE.TXT, with `contents`.
struct OneFile : Session {
  std::string contents;
  explicit OneFile(std::string text) : contents(std::move(text)) { File("file.txt", contents); }
  std::string Entry() const { return EntryLine(1, "C:", kFile, KilobytesOf(contents.size())); }
  // The session from the entry's prompt to X, around what the command printed.
  std::string Around(const std::string& command) const { return Prompt(Entry()) + command + ExitAt(Entry()); }
};

std::string Viewed(std::string_view shown, bool paging = false) {
  return Out(paging ? "V]iew with paging\n" : "V]iew\n") + kHint + Out("\n") + std::string(shown) + Out("\n\n");
}

struct TextCase {
  const char* what;
  std::string contents;
  std::string shown;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.what; }

class ViewTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ViewTextTest, ShowsTheFileAsLines) {
  const TextCase& c = GetParam();
  OneFile fenox(c.contents);
  EXPECT_EQ(fenox.Run("vx"), fenox.Around(Viewed(c.shown))) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    LineEnds, ViewTextTest,
    ::testing::Values(
        TextCase{"CR LF ends each line once", "one\r\ntwo\r\n", Shown("one\ntwo\n")},
        TextCase{"a bare LF ends a line", "one\ntwo\n", Shown("one\ntwo\n")},
        TextCase{"a bare CR ends a line", "one\rtwo\r", Shown("one\ntwo\n")},
        TextCase{"LF CR is two line ends", "one\n\rtwo", Shown("one\n\ntwo")},
        TextCase{"shift-out ends a line", "one\x0Etwo", Shown("one\ntwo")},
        TextCase{"tabs stay, other control codes and form feeds go", "a\tb\x01\x07\x1B\x0C\x7F" "c",
                 Shown("a\tbc")},
        TextCase{"a file of nothing but control codes shows nothing, block after block",
                 std::string(3 * 4096, '\x01'), ""},
        TextCase{"bit 7 is cleared", "\xC1\xE2\xA0" "c\x8D\x8Ax", Shown("Ab c\nx")},
        TextCase{"the view stops at ctrl/Z", "before\r\n\x1A" "after\r\n", Shown("before\n")},
        TextCase{"an empty file shows nothing", "", ""}));

TEST(ViewTest, ShowsWhatFollowsACtrlZOnceItsProcessingIsSwitchedOff) {
  OneFile fenox("before\x1A" "after");
  std::string out = fenox.Run("=zqvx");
  EXPECT_EQ(out, Prompt(fenox.Entry()) + Out("=] Going to settings menu\n\n") + "    Settings menu command:[ ]\b\b" +
                     Out("Z] Toggle ctrl/Z processing Off\n") + "    Settings menu command:[ ]\b\b" +
                     Out("Q] exit settings menu\n") + Out("\n") + fenox.Around(Viewed("beforeafter")));
}

TEST(ViewTest, RunsThroughALongFileWithoutPaging) {
  OneFile fenox(NumberedLines(1, 50));
  EXPECT_EQ(fenox.Run("vx"), fenox.Around(Viewed(NumberedLines(1, 50))));
}

TEST(ViewTest, PausesAfterEveryTwentyTwoLinesWithPaging) {
  OneFile fenox(NumberedLines(1, 45));
  // Any key goes on at "[More]", a carriage return too.
  std::string out = fenox.Run("-v \rx");
  EXPECT_EQ(out, Prompt(fenox.Entry()) + "- ]\b\b" +
                     Viewed(NumberedLines(1, 22) + kMore + NumberedLines(23, 44) + kMore + NumberedLines(45, 45),
                            true) +
                     ExitAt(fenox.Entry()));
}

// A file of 1000 lines "L001".."L1000" is read in blocks of 4096 bytes, so that a key pressed
// before the second read is seen right after the first byte of the second block.
constexpr int kLongLines = 1000;
constexpr std::size_t kBlock = 4096;

TEST(ViewTest, PausesAtAKeyAndGoesOnAtTheNext) {
  OneFile fenox(NumberedLines(1, kLongLines));
  fenox.PressDuring(pc::HostCall::kRead, 2, "p", "gx");
  EXPECT_EQ(fenox.Run("v"), fenox.Around(Viewed(NumberedLines(1, kLongLines))));
}

struct StopCase {
  const char* what;
  std::string pressed;  // typed while the view runs
  std::string later;    // typed when FENOX asks, after the view
};

TEST(ViewTest, EndsAtCarriageReturnOrEscapeAlsoDuringAPause) {
  const StopCase cases[] = {
      // A stop drops the keys typed behind it.
      {"carriage return", "\rzz", "x"},
      {"escape", "\x1Bzz", "x"},
      {"carriage return after a pause", "p", "\rx"},
      {"escape after a pause", "p", "\x1Bx"},
  };
  for (const StopCase& c : cases) {
    OneFile fenox(NumberedLines(1, kLongLines));
    fenox.PressDuring(pc::HostCall::kRead, 2, c.pressed, c.later);
    // The key is seen after the first byte of the second block, a CR that ends a line.
    EXPECT_EQ(fenox.Run("v"), fenox.Around(Viewed(fenox.contents.substr(0, kBlock + 1) + "\n"))) << c.what;
  }
}

TEST(ViewTest, EndsAtAReadErrorAsAtTheEndOfTheFile) {
  OneFile fenox(NumberedLines(1, kLongLines));
  fenox.machine.files.FailReadsAfter(kBlock);
  EXPECT_EQ(fenox.Run("vx"), fenox.Around(Viewed(fenox.contents.substr(0, kBlock))));
}

TEST(ViewTest, CopiesToThePrinterWithAFormFeedAfterEverySixtyLinesWithPaging) {
  OneFile fenox(NumberedLines(1, 130));
  std::string out = fenox.Run("@-vx");
  std::string text = NumberedLines(1, 130);
  EXPECT_EQ(out, Prompt(fenox.Entry()) + "@ ]\b\b- ]\b\b" + Viewed(text, true) + ExitAt(fenox.Entry()));
  EXPECT_EQ(fenox.machine.printerBytes,
            NumberedLines(1, 60) + "\f" + NumberedLines(61, 120) + "\f" + NumberedLines(121, 130) + Out("\n\n"));
}

TEST(ViewTest, SendsTheFilesFormFeedsToThePrinterAloneAndStartsItsPageAgain) {
  // 59 lines, a form feed, 60 more: without '-' no page ends, and the file's form feed only
  // goes to the printer.
  OneFile fenox(NumberedLines(1, 59) + "\f" + NumberedLines(60, 119));
  std::string out = fenox.Run("@vx");
  EXPECT_EQ(out, Prompt(fenox.Entry()) + "@ ]\b\b" + Viewed(NumberedLines(1, 119)) + ExitAt(fenox.Entry()));
  EXPECT_EQ(fenox.machine.printerBytes, NumberedLines(1, 59) + "\f" + NumberedLines(60, 119) + Out("\n\n"));
}

TEST(ViewTest, SaysSoWhenTheFileCannotBeOpened) {
  OneFile fenox("text");
  fenox.StartDos();
  fenox.machine.files.FailCall(pc::HostCall::kOpen, pc::HostError::kAccessDenied);
  fenox.machine.TypeWhenAsked("vhx");
  ASSERT_EQ(fenox.Fenox::Run({"-?"}), 0);
  EXPECT_EQ(Session::AfterBanner(fenox.machine.stdoutBytes),
            Prompt(fenox.Entry()) + Out("V]iew\nError opening file 'C:\\FILE.TXT' for output\n\n") +
                Prompt(fenox.Entry()) + Out("H]ex dump\n") + kHint + kDumpHeader +
                Out("00100: 74 65 78 74                                      =text            \n\n") +
                ExitAt(fenox.Entry()));
  // The open that failed left nothing to close; the one of H was closed.
  EXPECT_EQ(fenox.machine.files.Calls(pc::HostCall::kOpen), 2);
  EXPECT_EQ(fenox.machine.files.Calls(pc::HostCall::kClose), 1);
  EXPECT_EQ(pc::HeapInUse(), 0u);
}

// Just before the command opens its file, the heap is taken up to its last byte; it comes back
// when the file is closed.
void TakeTheHeapWhileTheFileIsOpen(Session& fenox, std::vector<void*>& taken) {
  fenox.machine.files.BeforeCall(pc::HostCall::kOpen, [&taken] {
    while (void* block = pc::HeapAllocate(64)) taken.push_back(block);
  });
  fenox.machine.files.BeforeCall(pc::HostCall::kClose, [&taken] {
    for (void* block : taken) pc::HeapFree(block, 64);
    taken.clear();
  });
}

TEST(ViewTest, EndsWithoutReadingWhenNoBufferCanBeHad) {
  for (const char* key : {"v", "h"}) {
    OneFile fenox("text");
    std::vector<void*> taken;
    TakeTheHeapWhileTheFileIsOpen(fenox, taken);
    std::string out = fenox.Run(std::string(key) + "x");
    EXPECT_EQ(out, fenox.Around(Out(key[0] == 'v' ? "V]iew\n" : "H]ex dump\n") + Out("Error allocating space\n")));
    EXPECT_EQ(fenox.machine.files.Calls(pc::HostCall::kRead), 0) << key;
  }
}

// ---- The dump.

std::string Dumped(std::string_view lines, bool paging = false) {
  return Out(paging ? "H]ex dump with paging\n" : "H]ex dump\n") + kHint + std::string(lines);
}

// Bytes 0, 1, 2, ... as many as asked.
std::string CountingBytes(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i);
  return bytes;
}

// The dump line at `address` of bytes counting from the address's low byte, 16 of them.
std::string CountingLine(unsigned address) {
  char line[80];
  int at = std::snprintf(line, sizeof line, "%05X: ", address);
  for (unsigned i = 0; i < 16; ++i) at += std::snprintf(line + at, sizeof line - at, "%02X ", (address + i) & 0xFF);
  std::string characters;
  for (unsigned i = 0; i < 16; ++i) {
    unsigned c = (address + i) & 0x7F;
    characters += c < 0x20 || c == 0x7F ? '.' : static_cast<char>(c);
  }
  return Out(std::string(line) + " =" + characters + "\n");
}

// The lines of a block of 256 counting bytes that starts at `address`.
std::string CountingBlock(unsigned address) {
  std::string lines;
  for (unsigned line = 0; line < 16; ++line) lines += CountingLine(address + line * 16);
  return lines;
}

TEST(HexDumpTest, DumpsSeventeenBytesInTwoLinesTheSecondKeptInShape) {
  OneFile fenox("ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(fenox.Run("hx"),
            fenox.Around(Dumped(kDumpHeader +
                                Out("00100: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  =ABCDEFGHIJKLMNOP\n"
                                    "00110: 51                                               =Q               \n\n"))));
}

TEST(HexDumpTest, ShowsTheWholeByteInHexAndItsSevenBitCharacterOrADot) {
  OneFile fenox(std::string("\x00\x1F\x7F\xC1\x20\xFF\x9F\x7E", 8));
  EXPECT_EQ(fenox.Run("hx"),
            fenox.Around(Dumped(kDumpHeader +
                                Out("00100: 00 1F 7F C1 20 FF 9F 7E                          =...A ..~        \n\n"))));
}

TEST(HexDumpTest, ShowsTheHeaderAndAnEmptyLineForAnEmptyFile) {
  OneFile fenox("");
  EXPECT_EQ(fenox.Run("hx"), fenox.Around(Dumped(kDumpHeader + Out("00100: " + std::string(48, ' ') + " =" +
                                                                    std::string(16, ' ') + "\n\n"))));
}

TEST(HexDumpTest, StartsAHeaderEvery256BytesFromAddress100) {
  OneFile fenox(CountingBytes(300));
  std::string lines = kDumpHeader + CountingBlock(0x100) + kDumpHeader + CountingLine(0x200) + CountingLine(0x210) +
                      Out("00220: 20 21 22 23 24 25 26 27 28 29 2A 2B              = !\"#$%&'()*+    \n\n");
  EXPECT_EQ(fenox.Run("hx"), fenox.Around(Dumped(lines)));
}

TEST(HexDumpTest, EndsAFullLastLineWithoutBlanks) {
  OneFile fenox(CountingBytes(32));
  std::string last = CountingLine(0x110);
  EXPECT_EQ(fenox.Run("hx"), fenox.Around(Dumped(kDumpHeader + CountingLine(0x100) +
                                                 last.substr(0, last.size() - 2) + Out("\n\n"))));
}

TEST(HexDumpTest, PausesBeforeEveryFurtherHeaderWithPaging) {
  OneFile fenox(CountingBytes(600));
  std::string lines = kDumpHeader + CountingBlock(0x100) + kMore + kDumpHeader + CountingBlock(0x200) + kMore +
                      kDumpHeader + CountingLine(0x300) + CountingLine(0x310) + CountingLine(0x320) +
                      CountingLine(0x330) + CountingLine(0x340);
  // 600 = 256 + 256 + 88: the last line holds 8 bytes.
  std::string last = CountingLine(0x350);
  lines += last.substr(0, 7 + 8 * 3) + std::string(8 * 3, ' ') + " =" + last.substr(7 + 16 * 3 + 2, 8) +
           std::string(8, ' ') + Out("\n\n");
  EXPECT_EQ(fenox.Run("-h \rx"), Prompt(fenox.Entry()) + "- ]\b\b" + Dumped(lines, true) + ExitAt(fenox.Entry()));
}

TEST(HexDumpTest, KeepsTheLastLineInShapeWhenStoppedByAKey) {
  OneFile fenox(CountingBytes(5000));
  fenox.PressDuring(pc::HostCall::kRead, 2, "\r", "x");
  // The stop comes after the first byte of the second block of 4096, at address 0x1100.
  std::string lines;
  for (unsigned block = 0x100; block < 0x1100; block += 0x100) lines += kDumpHeader + CountingBlock(block);
  lines += kDumpHeader + Out("01100: 00" + std::string(1 + 15 * 3, ' ') + " =." + std::string(15, ' ') + "\n\n");
  EXPECT_EQ(fenox.Run("h"), fenox.Around(Dumped(lines)));
}

TEST(HexDumpTest, CopiesToThePrinterWithAFormFeedAfterEveryThirdBlockWithPaging) {
  OneFile fenox(CountingBytes(7 * 256));
  std::string out = fenox.Run("@-hx");
  std::vector<std::string> blocks;
  for (unsigned block = 0x100; block < 0x800; block += 0x100) blocks.push_back(kDumpHeader + CountingBlock(block));
  std::string lastLineEnd = Out("\n");
  // The dump goes out as one run on the screen, without pauses.
  std::string screen;
  for (const std::string& block : blocks) screen += block;
  screen = screen.substr(0, screen.size() - lastLineEnd.size()) + Out("\n\n");
  EXPECT_EQ(out, Prompt(fenox.Entry()) + "@ ]\b\b- ]\b\b" + Dumped(screen, true) + ExitAt(fenox.Entry()));
  std::string printer = blocks[0] + blocks[1] + blocks[2] + "\f" + blocks[3] + blocks[4] + blocks[5] + "\f" + blocks[6];
  printer = printer.substr(0, printer.size() - lastLineEnd.size()) + Out("\n\n");
  EXPECT_EQ(fenox.machine.printerBytes, printer);
}

TEST(HexDumpTest, CopiesToThePrinterWithoutFormFeedsWithoutPaging) {
  OneFile fenox(CountingBytes(4 * 256));
  fenox.Run("@hx");
  EXPECT_EQ(fenox.machine.printerBytes.find('\f'), std::string::npos);
  EXPECT_EQ(fenox.machine.printerBytes.substr(0, kDumpHeader.size() + 1), kDumpHeader + "0");
}

}  // namespace
