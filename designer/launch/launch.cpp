// Keys 7, 8, E and e: the menu's screen torn down, another program run and waited for, the
// menu drawn again and the outcome shown. The design and the screen objects stay untouched.
#include "designer/launch/launch.h"

#include "designer/common/cursor_shape.h"
#include "designer/common/designer_state.h"
#include "designer/common/designer_windows.h"
#include "designer/generator/include_generator.h"
#include "designer/launch/launch_texts.h"
#include "platform/dos/dos.h"
#include "platform/pc/colours.h"
#include "platform/pc/console.h"
#include "toolkit/windows.h"

uint16_t DosError = 0;

namespace {

// The screen as the other program gets it: cleared, in the colours found at program start.
void HandOverScreen() {
  WinClose();
  pc::SetTextBackground(pc::colour::kBlack);
  pc::ClearWindow();
  pc::SetTextAttribute(StartTextAttr);
}

// Runs the program with the cursor shown, then clears what it left and reopens the menu.
void RunAndComeBack(std::string_view program, std::string_view commandTail, char key) {
  ShowCursor();
  DosError = dos::Execute(program, commandTail);
  HideCursor();
  pc::ClearWindow();
  pc::ClearIntensity();
  WinOpen(window::kMainMenu);
  ReportDosError(key);
}

}  // namespace

void LaunchTurbo() {
  IncludeMade = false;
  HandOverScreen();
  RunAndComeBack(kTurboProgram, "", '7');
}

void LaunchShell() {
  IncludeMade = false;
  HandOverScreen();
  pc::WriteText(kShellNotice);
  RunAndComeBack(kShellProgram, "", '8');
}

void LaunchEditor() {
  HandOverScreen();
  // The editor opens the include file only right after "Make procedures".
  const bool withFile = IncludeMade;
  IncludeMade = false;
  RunAndComeBack(kEditorProgram, withFile ? View(IncludeFileName) : std::string_view(), 'E');
}
