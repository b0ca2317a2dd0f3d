/*
 * Turns the program's arguments into one CommandLine value, without printing or opening a file
 * itself. ReadArguments first collects the options and file names in a Given and stops at the
 * first argument it cannot read; ParseCommandLine then checks which options may stand together and
 * fills in the result. Errors travel as text: an empty string means success, and Refuse puts a
 * message in a fresh CommandLine with mode kUsageError, so that no half-filled result reaches the
 * caller.
 */
#include "designer/command/command_line.h"

#include <iterator>

#include "designer/command/command_line_texts.h"
#include "platform/host/quoting.h"
#include "platform/pc/cp437.h"

namespace {

constexpr std::size_t kProcNameWidth = 20;  // the menu's procedure name field

enum class Option { kMake, kShow, kHelp, kVersion, kOutput, kProcedure, kOverlay, kFormat };
// Sizes Given::seen, which is indexed by Option, so kFormat has to stay the last enumerator.
constexpr int kOptionKinds = static_cast<int>(Option::kFormat) + 1;

struct OptionName {
  std::string_view name;
  Option option;
  bool takesValue;
};

// The long names stand before the short ones because NameOf returns the first match for its
// messages. Both spellings share one Option, so "-h --help" counts as given twice.
constexpr OptionName kOptions[] = {
    {"--make", Option::kMake, false},         {"--show", Option::kShow, false},
    {"--help", Option::kHelp, false},         {"--version", Option::kVersion, false},
    {"--output", Option::kOutput, true},      {"--procedure", Option::kProcedure, true},
    {"--overlay", Option::kOverlay, false},   {"--format", Option::kFormat, true},
    {"-h", Option::kHelp, false},             {"-V", Option::kVersion, false},
};

struct FormatName {
  std::string_view name;
  PictureFormat format;
};

constexpr FormatName kFormats[] = {
    {"text", PictureFormat::kText},
    {"ansi", PictureFormat::kAnsi},
    {"html", PictureFormat::kHtml},
    {"svg", PictureFormat::kSvg},
};

const OptionName* FindOption(std::string_view name) {
  for (const OptionName& option : kOptions)
    if (option.name == name) return &option;
  return nullptr;
}

std::string NameOf(Option wanted) {
  for (const OptionName& option : kOptions)
    if (option.option == wanted) return std::string(option.name);
  return {};
}

// What the arguments said, before the rules that tie options together are checked.
struct Given {
  bool seen[kOptionKinds] = {};
  std::vector<std::string> files;
  std::string output, procedure, format;
  bool Has(Option option) const { return seen[static_cast<int>(option)]; }
};

CommandLine Refuse(std::string error) {
  CommandLine line;
  line.mode = LoxtrimMode::kUsageError;
  line.error = std::move(error);
  return line;
}

// Reads every argument into `given`; an error text when one cannot be read.
std::string ReadArguments(const std::vector<std::string>& arguments, Given& given) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" and an empty argument are taken as file names, as is everything after "--".
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      given.files.push_back(argument);
      continue;
    }
    // Only the first '=' separates: "--output=a=b" gives the name "--output" and the value "a=b".
    // Without one, substr takes the whole argument as the name.
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const OptionName* option = FindOption(name);
    if (option == nullptr) return std::string(kUnknownOption) + pc::ShellQuoted(argument);
    if (given.Has(option->option)) return name + std::string(kGivenTwice);
    given.seen[static_cast<int>(option->option)] = true;
    if (!option->takesValue) {
      if (equals != std::string::npos) return name + std::string(kTakesNoValue);
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // The next argument is the value whatever it looks like, so "--output --make" names a file
      // "--make". Advancing i keeps it from being read again as an option.
      value = arguments[++i];
    } else {
      return name + std::string(kNeedsValue);
    }
    if (option->option == Option::kOutput) given.output = value;
    if (option->option == Option::kProcedure) given.procedure = value;
    if (option->option == Option::kFormat) given.format = value;
  }
  return {};
}

// The name as the procedure name field would hold it after it was typed there.
bool TypedName(std::string_view utf8, std::string& name) {
  if (!pc::Cp437FromUtf8(utf8, name)) return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return false;  // control keys, not characters
  return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  Given given;
  if (std::string error = ReadArguments(arguments, given); !error.empty()) return Refuse(error);
  CommandLine line;
  // Help, and then version, win over the rules below, so "--help --make --show" still shows the
  // help. An argument that ReadArguments could not read has already been refused by now.
  if (given.Has(Option::kHelp)) {
    line.mode = LoxtrimMode::kHelp;
    return line;
  }
  if (given.Has(Option::kVersion)) {
    line.mode = LoxtrimMode::kVersion;
    return line;
  }
  const bool make = given.Has(Option::kMake), show = given.Has(Option::kShow);
  if (make && show) return Refuse(std::string(kMakeAndShow));
  // With several of these options and no --make, the message names the first in this order, not
  // the first on the command line.
  for (Option option : {Option::kOutput, Option::kProcedure, Option::kOverlay})
    if (given.Has(option) && !make)
      return Refuse(NameOf(option) + std::string(kGoesWithMake));
  if (given.Has(Option::kFormat) && !show) return Refuse("--format" + std::string(kGoesWithShow));
  if (given.files.size() > 1) return Refuse(std::string(kOneScreenFile));
  if ((make || show) && given.files.empty())
    return Refuse((make ? "--make" : "--show") + std::string(kNeedsScreenFile));
  line.mode = make ? LoxtrimMode::kMake : show ? LoxtrimMode::kShow : LoxtrimMode::kDesigner;
  if (!given.files.empty()) line.screenFile = given.files.front();
  line.output = given.output;
  line.overlay = given.Has(Option::kOverlay);
  if (given.Has(Option::kProcedure)) {
    if (!TypedName(given.procedure, line.procedure)) return Refuse(std::string(kProcedureCharacters));
    // The length is taken after the conversion to code page 437, where a character is one byte; a
    // letter that needs two bytes in UTF-8 counts once.
    if (line.procedure.size() > kProcNameWidth) return Refuse(std::string(kProcedureTooLong));
    line.procedureGiven = true;
  }
  if (given.Has(Option::kFormat)) {
    // Without --format, line.format stays kText and formatGiven false, so the caller can tell an
    // explicit "text" from no choice.
    line.formatGiven = true;
    bool known = false;
    for (const FormatName& format : kFormats)
      if (format.name == given.format) {
        line.format = format.format;
        known = true;
      }
    // Names must match exactly, so "HTML" or an empty value ends here.
    if (!known) return Refuse(std::string(kBadFormat));
  }
  return line;
}

std::string_view UsageText() { return kUsageText; }
std::string_view TryHelpLine() { return kTryHelpLine; }
// The literals are joined at compile time, so LOXTRIM_VERSION has to be defined as a string
// literal.
std::string VersionText() { return "loxtrim " LOXTRIM_VERSION "\n"; }
