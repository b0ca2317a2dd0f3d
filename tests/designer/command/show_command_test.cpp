// loxtrim --show: the page that the canvas shows after menu key 1, as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "designer/command/command_line.h"
#include "designer/command/command_result.h"
#include "designer/command/show_command.h"
#include "designer/design/design_table.h"
#include "platform/pc/video.h"
#include "platform/picture/page_picture.h"
#include "platform/testing/scripted_disk.h"
#include "tests/designer/screen_file_fixtures.h"
#include "tests/loxtrim_test_support.h"

namespace {

using namespace loxtrim_test;

// A screen window with a background, objects over and beside one another, and one that runs
// past the window's edge.
std::string Design(int background) {
  // Coordinates are screen cells, not offsets into the window, which spans columns 11 to 70 and
  // rows 4 to 20. The 'H' line of 60 fills columns 11 to 70 exactly, while "Past the end" starts
  // at column 65 and would run to 76, so six of its characters lie beyond the right edge. 0x9E has
  // the blink bit set.
  return HeaderRecord(11, 70, background, 20, 4) + ObjectRecord('T', 5, 12, 0x1F, 11, "Customer no") +
         ObjectRecord('F', 5, 25, 0x4E, 8, "") + ObjectRecord('H', 4, 11, 0x4E, 60, std::string(60, '\xCD')) +
         ObjectRecord('V', 5, 11, 0x4E, 15, std::string(15, '\xBA')) +
         ObjectRecord('T', 7, 12, 0x9E, 10, "Blinking !") + ObjectRecord('T', 12, 65, 0x70, 12, "Past the end");
}

using Page = std::vector<uint8_t>;

// Where the two pages differ, as "column,row" of the first cell, or "" when they agree.
std::string FirstDifference(const Page& a, const Page& b) {
  // A cell takes two bytes and a row 160. Byte 165 gives 165 / 2 % 80 + 1 = 3 and 165 / 160 + 1 =
  // 2, so "3,2". The size of a alone bounds the loop, so b must be at least as long.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return std::to_string(i / 2 % 80 + 1) + "," + std::to_string(i / 160 + 1);
  return "";
}

struct Display {
  bool monochrome;
  int background;
};

TEST(ShowCommand, DrawsThePageThatTheCanvasShowsAfterMenuKey1) {
  for (const Display display : {Display{false, 1}, Display{false, 0}, Display{true, 1}, Display{true, 0}}) {
    pc::ScriptedOptions options;
    options.monochrome = display.monochrome;
    // Declared outside the inner block because the page has to outlive the first Designer, which
    // is gone before the second one starts.
    Page canvas;
    {
      Designer t(options);
      pc::ScriptedDisk disk;
      disk.StartDos();
      // The name matters: the keys below type none, so Enter takes the name that the Load field
      // offers, SCREEN.DAT.
      disk.MakeFile("SCREEN.DAT", Design(display.background));
      t.RunLoxtrim("1\r");  // waits in the canvas
      canvas = PageBytes();
    }
    Designer t(options);
    pc::ScriptedDisk disk;
    disk.MakeFile("SCREEN.DAT", Design(display.background));
    // ShowDesign gets the host path and the designer is never run here, so an equal page means
    // that both routes draw alike.
    const CommandResult result =
        ShowDesign(ParseCommandLine({"--show", disk.HostPath("SCREEN.DAT"), "--format", "text"}), false);
    ASSERT_EQ(result.status, 0) << result.message;
    const std::string where = FirstDifference(canvas, PageBytes());
    // Comparing the position instead of the whole pages makes a failure name one cell rather than
    // dump the page.
    EXPECT_EQ(where, "") << "monochrome " << display.monochrome << ", background " << display.background;
    EXPECT_EQ(result.output, pc::PageText(pc::CurrentScreen()));
  }
}

TEST(ShowCommand, PrintsTextWhenTheOutputIsNoTerminalAndColoursWhenItIs) {
  Designer t;
  pc::ScriptedDisk disk;
  disk.MakeFile("S.DAT", Design(1));
  const std::string path = disk.HostPath("S.DAT");
  const std::string text = ShowDesign(ParseCommandLine({"--show", path}), false).output;
  const std::string coloured = ShowDesign(ParseCommandLine({"--show", path}), true).output;
  EXPECT_EQ(text.find('\x1B'), std::string::npos);
  // Ten blanks stand for columns 1 to 10, the UTF-8 bytes are the double vertical line at column
  // 11, and the row ends right after the text, so the empty field at column 25 leaves no trailing
  // blanks. The literal is split because the C of "Customer" would otherwise be read as another
  // hex digit of \x91.
  EXPECT_NE(text.find("\n          \xE2\x95\x91" "Customer no\n"), std::string::npos) << text;
  EXPECT_NE(coloured.find("\x1B["), std::string::npos);
  // An explicit format wins over the choice made from the kind of output: even on a terminal,
  // "text" gives the uncoloured page.
  EXPECT_EQ(ShowDesign(ParseCommandLine({"--show", path, "--format", "text"}), true).output, text);
}

TEST(ShowCommand, ATerminalInAnAsciiLocaleGetsNoBytePastAsciiAndAFileOrAPipeGetsUtf8) {
  Designer t;
  pc::ScriptedDisk disk;
  disk.MakeFile("S.DAT", Design(1));
  const std::string path = disk.HostPath("S.DAT");
  const auto ascii = [](const std::string& text) {
    // Without the cast, a platform where char is signed would see bytes from 0x80 up as negative
    // numbers, and they would pass the test.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  for (const char* format : {"text", "ansi", "html", "svg"}) {
    const CommandLine line = ParseCommandLine({"--show", path, "--format", format});
    const std::string onTerminal = ShowDesign(line, true, pc::TerminalCharset::kAscii).output;
    EXPECT_TRUE(ascii(onTerminal)) << format;
    // The charset of the locale is the terminal's: a file or a pipe gets UTF-8 whatever it is.
    const std::string inFile = ShowDesign(line, false, pc::TerminalCharset::kAscii).output;
    EXPECT_EQ(inFile, ShowDesign(line, false, pc::TerminalCharset::kUtf8).output) << format;
    if (std::string_view(format) != "svg") {  // SVG draws the lines as shapes
      EXPECT_FALSE(ascii(inFile)) << format;
    }
  }
  const CommandLine text = ParseCommandLine({"--show", path, "--format", "text"});
  EXPECT_EQ(ShowDesign(text, true, pc::TerminalCharset::kAscii).output,
            pc::PageText(pc::CurrentScreen(), pc::TerminalCharset::kAscii));
  EXPECT_EQ(ShowDesign(text, true, pc::TerminalCharset::kUtf8).output, pc::PageText(pc::CurrentScreen()));
}

TEST(ShowCommand, ThePicturesAreTitledWithTheScreenFilesName) {
  Designer t;
  pc::ScriptedDisk disk;
  // The name has a directory, a space and an ampersand: the title must drop the directory and
  // escape the & for both HTML and SVG.
  disk.MakeFile("sub/Menu & More.dat", Design(1));
  const std::string path = disk.HostPath("sub/Menu & More.dat");
  EXPECT_NE(ShowDesign(ParseCommandLine({"--show", path, "--format", "html"}), false).output.find(
                "<title>Menu &amp; More.dat</title>"),
            std::string::npos);
  EXPECT_NE(ShowDesign(ParseCommandLine({"--show", path, "--format", "svg"}), false).output.find(
                "<title>Menu &amp; More.dat</title>"),
            std::string::npos);
}

TEST(ShowCommand, AFileThatDoesNotLoadPrintsNothingAndNamesIt) {
  Designer t;
  pc::ScriptedDisk disk;
  disk.MakeFile("BAD.DAT", "not a screen file");
  const std::string path = disk.HostPath("BAD.DAT");
  const CommandResult result = ShowDesign(ParseCommandLine({"--show", path, "--format", "svg"}), false);
  EXPECT_EQ(result.status, 1);
  // The reason travels in the message and the output stays empty, so a caller that writes the
  // output to a file gets no half-made picture.
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.message, "loxtrim: " + path + ": not a valid screen file");
}

}  // namespace
