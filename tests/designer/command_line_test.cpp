// Loxtrim's command line read into a mode and its options, and the mistakes it refuses.
#include "designer/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives argument lists to ParseCommandLine and checks the CommandLine that comes back. Accepted
// lists must yield the right mode and options, and refused ones the usage error mode with the
// exact message. The later tests cover the picture format, the conversion and limits of the
// procedure name, and the usage and help texts, which have to keep up with the options.
struct Accepted {
  std::vector<std::string> arguments;
  LoxtrimMode mode;
  std::string screenFile;
  std::string output;
  bool overlay;
};

// The brackets show where one argument ends and the next begins, so that ["a b"] and ["a", "b"]
// can be told apart in a failure message. An empty list gives an empty text.
std::string Joined(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& a : arguments) text += "[" + a + "]";
  return text;
}

// Without a mode option a file name goes to the designer. After "--" a name may begin with dashes,
// and a lone "-" is a name too. "--help" wins over "--make", and the screen file given along with
// it is then not reported.
TEST(CommandLine, ReadsEveryModeWithItsOptionsInAnyOrderAndEitherValueForm) {
  const Accepted cases[] = {
      {{}, LoxtrimMode::kDesigner, "", "", false},
      {{"SCREEN.DAT"}, LoxtrimMode::kDesigner, "SCREEN.DAT", "", false},
      {{"--make", "s.dat"}, LoxtrimMode::kMake, "s.dat", "", false},
      {{"s.dat", "--make", "--overlay"}, LoxtrimMode::kMake, "s.dat", "", true},
      {{"--make", "s.dat", "--output", "out/S.INC"}, LoxtrimMode::kMake, "s.dat", "out/S.INC", false},
      {{"--output=o.inc", "--make", "s.dat"}, LoxtrimMode::kMake, "s.dat", "o.inc", false},
      {{"--show", "s.dat"}, LoxtrimMode::kShow, "s.dat", "", false},
      {{"--show", "--", "--odd.dat"}, LoxtrimMode::kShow, "--odd.dat", "", false},
      {{"-"}, LoxtrimMode::kDesigner, "-", "", false},
      {{"--help"}, LoxtrimMode::kHelp, "", "", false},
      {{"--make", "s.dat", "--help"}, LoxtrimMode::kHelp, "", "", false},
      {{"--version"}, LoxtrimMode::kVersion, "", "", false},
  };
  for (const Accepted& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    // The parser's error is printed as well, so a list refused by mistake shows its reason.
    EXPECT_EQ(line.mode, c.mode) << Joined(c.arguments) << " " << line.error;
    EXPECT_EQ(line.screenFile, c.screenFile) << Joined(c.arguments);
    EXPECT_EQ(line.output, c.output) << Joined(c.arguments);
    EXPECT_EQ(line.overlay, c.overlay) << Joined(c.arguments);
  }
}

// The messages are compared whole, so rewording one in the parser means changing it here. "-h"
// stands among the unknown options: "--help" has no such short form.
TEST(CommandLine, RefusesWhatCannotBeMeantWithTheReason) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"-h"}, "unknown option -h"},
      {{"--make"}, "--make needs a screen file"},
      {{"--show"}, "--show needs a screen file"},
      {{"--make", "--show", "s.dat"}, "--make and --show cannot go together"},
      {{"--make", "a.dat", "b.dat"}, "one screen file at a time"},
      {{"a.dat", "b.dat"}, "one screen file at a time"},
      {{"--output", "o.inc", "s.dat"}, "--output goes with --make"},
      {{"--show", "s.dat", "--overlay"}, "--overlay goes with --make"},
      {{"--make", "s.dat", "--format", "svg"}, "--format goes with --show"},
      {{"--show", "s.dat", "--format", "png"}, "--format takes text, ansi, html or svg"},
      {{"--make", "s.dat", "--output"}, "--output needs a value"},
      {{"--make", "s.dat", "--overlay=yes"}, "--overlay takes no value"},
      {{"--make", "s.dat", "--output", "a", "--output", "b"}, "--output is given twice"},
  };
  for (const auto& [arguments, error] : cases) {
    const CommandLine line = ParseCommandLine(arguments);
    EXPECT_EQ(line.mode, LoxtrimMode::kUsageError) << Joined(arguments);
    EXPECT_EQ(line.error, error) << Joined(arguments);
  }
}

// When no format is given, only the flag is checked and not the value of the format, so callers
// have to look at formatGiven first.
TEST(CommandLine, TheFormatOfShowIsRememberedOnlyWhenGiven) {
  CommandLine line = ParseCommandLine({"--show", "s.dat"});
  EXPECT_FALSE(line.formatGiven);
  const std::pair<std::string, PictureFormat> formats[] = {
      {"text", PictureFormat::kText}, {"ansi", PictureFormat::kAnsi},
      {"html", PictureFormat::kHtml}, {"svg", PictureFormat::kSvg}};
  for (const auto& [name, format] : formats) {
    line = ParseCommandLine({"--show", "s.dat", "--format=" + name});
    EXPECT_TRUE(line.formatGiven) << name;
    EXPECT_EQ(line.format, format) << name;
  }
}

TEST(CommandLine, TheProcedureNameIsTakenAsTheMenusFieldWouldHoldItTyped) {
  // The e acute arrives as two UTF-8 bytes, C3 A9, and must be held as the single byte 82.
  CommandLine line = ParseCommandLine({"--make", "s.dat", "--procedure", "Caf\xC3\xA9Screen"});
  ASSERT_EQ(line.mode, LoxtrimMode::kMake) << line.error;
  EXPECT_TRUE(line.procedureGiven);
  EXPECT_EQ(line.procedure, "Caf\x82Screen");  // the e acute of code page 437

  // An empty value after "=" is still a given name. The flag is what tells it from a command line
  // without the option.
  line = ParseCommandLine({"--make", "s.dat", "--procedure="});
  EXPECT_TRUE(line.procedureGiven);
  EXPECT_EQ(line.procedure, "");

  // The limit is tested from both sides: 20 characters pass here, and 21 are the first refused
  // case below.
  EXPECT_EQ(ParseCommandLine({"--make", "s.dat", "--procedure", std::string(20, 'P')}).mode, LoxtrimMode::kMake);
  // The three names after the length case fail in different ways: a control character, a euro sign
  // that is valid UTF-8 but has no place in code page 437, and a byte that is not valid UTF-8 at
  // all.
  const std::pair<std::string, std::string> refused[] = {
      {std::string(21, 'P'), "--procedure takes at most 20 characters"},
      {"Tab\tName", "--procedure takes only characters that can be typed in the procedure name field"},
      {"\xE2\x82\xAC", "--procedure takes only characters that can be typed in the procedure name field"},
      {"\xFF", "--procedure takes only characters that can be typed in the procedure name field"},
  };
  for (const auto& [name, error] : refused)
    EXPECT_EQ(ParseCommandLine({"--make", "s.dat", "--procedure", name}).error, error) << name;
}

TEST(CommandLine, TheUsageLineNamesEveryOptionAndTheHelpTextExplainsThem) {
  for (std::string_view option : {"--make", "--output", "--procedure", "--overlay", "--show", "--format", "--help",
                                  "--version"}) {
    EXPECT_NE(UsageLine().find(option), std::string_view::npos) << option;
    // The two blanks in front make the search look for an indented entry in the help text; a
    // mention after a single blank in a sentence would not do.
    EXPECT_NE(UsageText().find("  " + std::string(option)), std::string_view::npos) << option;
  }
  for (std::string_view setting : {"DOS_DRIVES", "DOS_DISPLAY", "NO_COLOR", "COLORTERM", "SHELL"})
    EXPECT_NE(UsageText().find(setting), std::string_view::npos) << setting;
  // Walks the help text newline by newline. The length leaves out the newline itself, so a line of
  // exactly 80 characters passes.
  std::size_t start = 0;
  for (std::size_t end; (end = UsageText().find('\n', start)) != std::string_view::npos; start = end + 1)
    EXPECT_LE(end - start, 80u) << UsageText().substr(start, end - start);
}

}  // namespace
