// FENOX, the directory sweep.
#include "fenox/loop/startup.h"
#include "fenox/table/sweep_state.h"
#include "platform/dos/dos.h"
#include "platform/machines/terminal_machine.h"

int main(int argc, char** argv) {
  // File specs name the drives A to P: a DOS_DRIVES without one of them stops FENOX at start.
  dos::LimitDriveLetters(static_cast<int>(kMaxDriveLetters));
  pc::StartTerminalMachine(pc::TerminalMode::kTeletype);
  FenoxMain(argc, argv);
}
