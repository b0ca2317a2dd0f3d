// What Loxtrim's command line does besides starting the designer: --make, --show, --help,
// --version, and the check of a screen file named for the designer to start on. Each works
// on the machine already installed and says what to print; the caller prints it.
#pragma once

#include <string>
#include <string_view>

#include "designer/command_line.h"

struct CommandResult {
  int status = 0;        // the program's exit status: 0, 1 for a file, 2 for the usage
  std::string output;    // for standard output
  std::string message;   // for standard error, without its last line end; may be empty
};

inline constexpr int kStatusFileFailed = 1;
inline constexpr int kStatusBadUsage = 2;

// Runs a mode other than kDesigner. `outputIsTerminal` decides --show's default format.
CommandResult RunCommand(const CommandLine& line, bool outputIsTerminal);

// --make: the include file of the screen file, as menu key 4 writes it after key 1 loaded it.
CommandResult MakeIncludeFile(const CommandLine& line);
// --show: the design as the canvas draws it, in the format asked for.
CommandResult ShowDesign(const CommandLine& line, bool outputIsTerminal);

// The include file's default path: the screen file's with the extension .INC.
std::string DefaultIncludePath(std::string_view screenPath);
// The procedure's default name: the screen file's base name as a Pascal identifier of at
// most 20 characters.
std::string DefaultProcedureName(std::string_view screenPath);

// Loads the host file `path` into the design as key 1 loads a screen file, or says why not
// in `message` ("loxtrim: PATH: not a valid screen file").
bool LoadHostScreenFile(const std::string& path, std::string& message);

// For `loxtrim SCREEN.DAT`, with DOS started: the DOS path that the Load field takes for the
// host file `path`, once the file is known to load; false with a message when it does not,
// or when no drive reaches it within the 14 characters of the field.
bool PrepareStartFile(const std::string& path, std::string& dosPath, std::string& message);
