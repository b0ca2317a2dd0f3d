// FENOX's start: the DOS version test, what the sweep learns of DOS, the command line's
// switches and spec, the first scan, the banner and the command loop.
#pragma once

#include <string>
#include <vector>

// The program from its command line to its end. Ends through DOS with exit code 0 after X,
// 1 for DOS 1 or a spec that is not valid; never returns.
[[noreturn]] void FenoxMain(int argc, const char* const* argv);

// The words of the command line, split at blanks and tabs as DOS hands them over.
std::vector<std::string> CommandWords(int argc, const char* const* argv);
// Applies the switches among `words` to SweepState and returns the first positional word in
// `spec` (empty when there is none).
void ReadCommandLine(const std::vector<std::string>& words, std::string& spec);
