// Loxtrim's command line: without arguments the designer as it always was; with a screen
// file the designer on that file; --make and --show for builds and documents.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class LoxtrimMode {
  kDesigner,    // the main menu, with the screen file loaded when one is named
  kMake,        // the include file of the screen file
  kShow,        // the design as the canvas shows it, on standard output
  kHelp,
  kVersion,
  kUsageError,  // `error` says what is wrong
};

enum class PictureFormat { kText, kAnsi, kHtml, kSvg };

struct CommandLine {
  LoxtrimMode mode = LoxtrimMode::kDesigner;
  std::string screenFile;   // a host path; empty when none is named
  std::string output;       // --output; empty: beside the screen file
  bool procedureGiven = false;
  std::string procedure;    // --procedure, in code page 437 as the menu's field holds it
  bool overlay = false;
  bool formatGiven = false;
  PictureFormat format = PictureFormat::kText;
  std::string error;
};

// Reads the arguments after the program's name. Options may stand anywhere, with their value
// as the next argument or after '='; "--" ends the options; -h and -V stand for --help and
// --version.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help, and the line after a usage error's message that points to it.
std::string_view UsageText();
std::string_view TryHelpLine();
// The text of --version.
std::string VersionText();
