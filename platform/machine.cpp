/*
 * Holds the installed machine and adapter kind for the rest of the emulation. Installing resets
 * video before the console, because the console's reset places the hardware cursor in state that
 * the video reset replaces.
 */
#include "platform/machine.h"

#include <cstdlib>

#include "platform/emulated_state.h"
#include "platform/video.h"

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
}

const Machine& CurrentMachine() { return installed; }

bool IsMonochrome() { return monochromeAdapter; }

void SetEndHandler(EndHandler handler) { endHandler = handler; }

void EndProgram(int code) {
  if (installed.display != nullptr) FlushScreen();
  if (endHandler != nullptr) endHandler(code);
  std::exit(code);
}

}  // namespace pc
