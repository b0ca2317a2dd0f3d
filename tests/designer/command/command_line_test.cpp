// Loxtrim's command line read into a mode and its options, and the mistakes it refuses.
#include "designer/command/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What a correct command line should be read into. An empty `screenFile` or `output` means that
// none was given; the defaults for them are not filled in by the parser.
struct Accepted {
  std::vector<std::string> arguments;
  LoxtrimMode mode;
  std::string screenFile;
  std::string output;
  bool overlay;
};

// Puts brackets round each argument, so that empty ones and ones with spaces stay visible in a
// failure: "--make" and "s.dat" give "[--make][s.dat]".
std::string Joined(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& a : arguments) text += "[" + a + "]";
  return text;
}

// The rows also fix the less obvious rules: "--" ends the options, so "--odd.dat" or "-h" after it
// is a file name; a lone "-" is a file name too; and a help option wins over a mode given before
// it.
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
      {{"-h"}, LoxtrimMode::kHelp, "", "", false},
      {{"--make", "s.dat", "--help"}, LoxtrimMode::kHelp, "", "", false},
      {{"--show", "s.dat", "-h"}, LoxtrimMode::kHelp, "", "", false},
      {{"--version"}, LoxtrimMode::kVersion, "", "", false},
      {{"-V"}, LoxtrimMode::kVersion, "", "", false},
      {{"--", "-h"}, LoxtrimMode::kDesigner, "-h", "", false},
  };
  for (const Accepted& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    // The parser's error is printed along with the mode, so a row that is refused by mistake shows
    // why.
    EXPECT_EQ(line.mode, c.mode) << Joined(c.arguments) << " " << line.error;
    EXPECT_EQ(line.screenFile, c.screenFile) << Joined(c.arguments);
    EXPECT_EQ(line.output, c.output) << Joined(c.arguments);
    EXPECT_EQ(line.overlay, c.overlay) << Joined(c.arguments);
  }
}

// The messages are compared whole, so a change of wording has to be made here as well. Short
// options cannot be bundled: "-hV" is refused as one unknown option and not read as "-h" and "-V".
// Options that belong to another mode are refused and not ignored, even when no mode is named, as
// with "--output o.inc s.dat".
TEST(CommandLine, RefusesWhatCannotBeMeantWithTheReason) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"-H"}, "unknown option -H"},
      {{"-v"}, "unknown option -v"},
      {{"-hV"}, "unknown option -hV"},
      {{"-h=yes"}, "-h takes no value"},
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

// `formatGiven` keeps "no --format" apart from "--format=text", which the value of `format` alone
// might not show.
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

// The name arrives as UTF-8 and is kept in code page 437: the two bytes C3 A9 become the single
// byte 82.
TEST(CommandLine, TheProcedureNameIsTakenAsTheMenusFieldWouldHoldItTyped) {
  CommandLine line = ParseCommandLine({"--make", "s.dat", "--procedure", "Caf\xC3\xA9Screen"});
  ASSERT_EQ(line.mode, LoxtrimMode::kMake) << line.error;
  EXPECT_TRUE(line.procedureGiven);
  EXPECT_EQ(line.procedure, "Caf\x82Screen");  // the e acute of code page 437

  // An empty value after "=" still counts as given. Were it taken for a missing option, the
  // default name would replace the empty one that was asked for.
  line = ParseCommandLine({"--make", "s.dat", "--procedure="});
  EXPECT_TRUE(line.procedureGiven);
  EXPECT_EQ(line.procedure, "");

  EXPECT_EQ(ParseCommandLine({"--make", "s.dat", "--procedure", std::string(20, 'P')}).mode, LoxtrimMode::kMake);
  // Each row breaks one rule: 21 characters where 20 still pass, a control character, the euro
  // sign, which code page 437 does not have, and a byte that is not valid UTF-8.
  const std::pair<std::string, std::string> refused[] = {
      {std::string(21, 'P'), "--procedure takes at most 20 characters"},
      {"Tab\tName", "--procedure takes only characters that can be typed in the procedure name field"},
      {"\xE2\x82\xAC", "--procedure takes only characters that can be typed in the procedure name field"},
      {"\xFF", "--procedure takes only characters that can be typed in the procedure name field"},
  };
  for (const auto& [name, error] : refused)
    EXPECT_EQ(ParseCommandLine({"--make", "s.dat", "--procedure", name}).error, error) << name;
}

// Whether `text` holds the option as a whole word ("--show" in "[--show]", not in "--shows").
bool HoldsOption(std::string_view text, std::string_view option) {
  // After a match that runs on into a longer word the search resumes one character later, so a
  // whole word further on is still found. "-h" also occurs inside "--help", but the "e" after it
  // rules that place out.
  for (std::size_t at = text.find(option); at != std::string_view::npos; at = text.find(option, at + 1)) {
    std::size_t after = at + option.size();
    // The end of the text is tested first, because text[after] may not be read there.
    if (after == text.size() || std::string_view(" ]|\n").find(text[after]) != std::string_view::npos) return true;
  }
  return false;
}

// The names before the explanation of an option line of --help ("  -h, --help        show ...").
std::vector<std::string> ExplainedOptions(std::string_view help) {
  std::vector<std::string> names;
  std::size_t start = 0;
  // `start` moves past each line break in the loop's own step, so the `continue` below also goes
  // on to the next line.
  for (std::size_t end; (end = help.find('\n', start)) != std::string_view::npos; start = end + 1) {
    std::string_view line = help.substr(start, end - start);
    if (line.substr(0, 3) != "  -") continue;
    // Drops the indent and stops at the first double space: "  -h, --help        show" leaves "-h,
    // --help". With no double space the count becomes very large and substr takes the rest of the
    // line.
    line = line.substr(2, line.find("  ", 2) - 2);
    for (std::size_t at = 0; at <= line.size();) {
      // When no further ", " follows, find returns npos and min turns it into the line's end. In
      // "-h, --help" the first name ends at 2 and the second starts at 4 and ends at 10; `at` then
      // becomes 12, past the size, and the loop stops.
      std::size_t next = std::min(line.find(", ", at), line.size());
      std::string_view name = line.substr(at, next - at);
      // Cuts off a value name that follows the option after a space; without a space the whole
      // name is kept.
      names.emplace_back(name.substr(0, name.find(' ')));
      at = next + 2;
    }
  }
  return names;
}

// An option has to appear both in the synopsis and in a line of its own, so a new option is added
// to this list and to both parts of the help.
TEST(CommandLine, TheHelpTextShowsAndExplainsEveryOptionInLinesOf80Columns) {
  const std::vector<std::string> explained = ExplainedOptions(UsageText());
  // The synopsis is everything before the first blank line, so a blank line within it would hide
  // the options after it from this check.
  const std::string_view synopsis = UsageText().substr(0, UsageText().find("\n\n"));
  for (std::string_view option : {"--make", "--output", "--procedure", "--overlay", "--show", "--format", "--help",
                                  "-h", "--version", "-V"}) {
    EXPECT_TRUE(HoldsOption(synopsis, option)) << option;
    EXPECT_NE(std::find(explained.begin(), explained.end(), option), explained.end()) << option;
  }
  for (std::string_view setting : {"DOS_DRIVES", "DOS_DISPLAY", "NO_COLOR", "COLORTERM", "SHELL"})
    EXPECT_NE(UsageText().find(setting), std::string_view::npos) << setting;
  std::size_t start = 0;
  // The line break is not counted, so a line may hold 80 characters and the break besides.
  for (std::size_t end; (end = UsageText().find('\n', start)) != std::string_view::npos; start = end + 1)
    EXPECT_LE(end - start, 80u) << UsageText().substr(start, end - start);
}

}  // namespace
