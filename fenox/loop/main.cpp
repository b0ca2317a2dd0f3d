// FENOX, the directory sweep.
#include "fenox/loop/startup.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  pc::StartTerminalMachine(pc::TerminalMode::kTeletype);
  FenoxMain(argc, argv);
}
