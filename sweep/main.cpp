// FENOX, the directory sweep.
#include "platform/terminal.h"
#include "sweep/startup.h"

int main(int argc, char** argv) {
  pc::StartTerminalMachine(pc::TerminalMode::kTeletype);
  FenoxMain(argc, argv);
}
