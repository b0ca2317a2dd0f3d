// Loxtrim, the screen designer.
#include "designer/menu.h"
#include "platform/heap.h"
#include "platform/machine.h"
#include "platform/terminal.h"
#include "toolkit/windows.h"

int main() {
  pc::StartTerminalMachine(pc::TerminalMode::kScreen);
  pc::ResetHeap(32768);
  ToolkitInit();
  LoxtrimMain();
  pc::EndProgram(0);
}
