// What a mode of Loxtrim's command line other than the designer says to print: --make,
// --show, --help, --version and a bad command line each work on the machine already
// installed, and the caller prints what they say.
#pragma once

#include <string>

struct CommandResult {
  int status = 0;        // the program's exit status: 0, 1 for a file, 2 for the usage
  std::string output;    // for standard output
  std::string message;   // for standard error, without its last line end; may be empty
};

inline constexpr int kStatusFileFailed = 1;
inline constexpr int kStatusBadUsage = 2;
