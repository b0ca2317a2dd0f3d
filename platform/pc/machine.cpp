/*
 * Holds the one installed machine and its adapter choice, splits command lines into words and ends
 * the program. Installing stores the services before the emulated state is reset. Both ways of
 * ending share one path, which flushes the screen first.
 */
#include "platform/pc/machine.h"

#include <cstdio>
#include <cstdlib>

#include "platform/pc/internal/emulated_state.h"
#include "platform/pc/small_terminal.h"
#include "platform/pc/standard_output.h"
#include "platform/pc/video.h"

namespace pc {
namespace {

Machine installed;
bool monochromeAdapter = false;
EndHandler endHandler = nullptr;

}  // namespace

void InstallMachine(const Machine& machine, bool monochrome) {
  installed = machine;
  monochromeAdapter = monochrome;
  ResetVideo(monochrome);
  ResetConsole();
  ResetKeyboard();
  ResetSmallTerminal();
  ResetStandardOutput();
}

const Machine& CurrentMachine() { return installed; }

HostFiles& CurrentFiles() { return *installed.files; }

bool IsMonochrome() { return monochromeAdapter; }

std::vector<std::string> CommandWords(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  for (char c : command) {
    if (c == ' ' || c == '\t') {
      // Runs of blanks give no empty words: "a", two blanks and "b" give two words.
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has an unspecified value; clearing it makes the next word start empty.
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

void SetEndHandler(EndHandler handler) { endHandler = handler; }

void EndProgram(int code) { EndProgramWithMessage(code, {}); }

void EndProgramWithMessage(int code, std::string_view message) {
  FlushScreen();  // standard output first: a message on standard error comes after it
  if (endHandler != nullptr) endHandler(code, message);
  // Reached when no handler is set; the view need not end in a NUL, so its length bounds the
  // print.
  if (!message.empty()) std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::exit(code);
}

}  // namespace pc
