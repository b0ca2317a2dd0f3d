// Loxtrim, the screen designer.
#include <cstring>
#include <string>
#include <vector>

#include "designer/command/command_line.h"
#include "designer/command/command_messages.h"
#include "designer/command/command_result.h"
#include "designer/command/command_run.h"
#include "designer/command/start_file.h"
#include "designer/menu/loxtrim_main.h"
#include "platform/host/display_settings.h"
#include "platform/machines/batch_machine.h"
#include "platform/machines/terminal_machine.h"
#include "platform/pc/heap.h"
#include "platform/pc/machine.h"
#include "platform/pc/standard_output.h"
#include "toolkit/windows.h"

namespace {

// --make, --show, --help, --version and a bad command line: no terminal is taken over.
[[noreturn]] void RunWithoutScreen(const CommandLine& line) {
  pc::StartBatchMachine(false);
  ToolkitInit();
  DesignerInit();
  const CommandResult result = RunCommand(line, pc::StandardOutputIsTerminal(), pc::TerminalCharsetChosen());
  // A lost output ends the mode as it ends FENOX.
  if (const int error = pc::WriteStandardOutput(result.output); error != 0)
    pc::EndProgramWithMessage(pc::kStatusOutputLost, pc::OutputLostMessage(kProgramName, std::strerror(error)));
  pc::EndProgramWithMessage(result.status, result.message);
}

// The designer's start file, checked before the terminal is taken over.
std::string StartFileOf(const CommandLine& line) {
  // With no file named the batch machine is not started at all, and LoxtrimMain gets an empty
  // name, which MainMenu takes as nothing to load.
  if (line.screenFile.empty()) return {};
  pc::StartBatchMachine(true);
  std::string dosPath, message;
  if (!PrepareStartFile(line.screenFile, dosPath, message)) pc::EndProgramWithMessage(kStatusFileFailed, message);
  return dosPath;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  // RunWithoutScreen does not return, so everything below serves the designer alone.
  if (line.mode != LoxtrimMode::kDesigner) RunWithoutScreen(line);
  const std::string startFile = StartFileOf(line);
  pc::StartTerminalMachine(pc::TerminalMode::kScreen);
  pc::ResetHeap(32768);
  // DesignerInit is not called here because LoxtrimMain calls it itself, before it sets
  // StartScreenFile.
  ToolkitInit();
  LoxtrimMain(startFile);
  pc::EndProgram(0);
}
