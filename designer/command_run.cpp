// The modes of Loxtrim's command line that need no screen.
#include "designer/command_modes.h"

CommandResult RunCommand(const CommandLine& line, bool outputIsTerminal) {
  switch (line.mode) {
    case LoxtrimMode::kMake: return MakeIncludeFile(line);
    case LoxtrimMode::kShow: return ShowDesign(line, outputIsTerminal);
    case LoxtrimMode::kHelp: return CommandResult{0, std::string(UsageText()), {}};
    case LoxtrimMode::kVersion: return CommandResult{0, VersionText(), {}};
    case LoxtrimMode::kUsageError:
    case LoxtrimMode::kDesigner: break;
  }
  // A usage error: what is wrong, then the usage line.
  std::string message = "loxtrim: " + line.error + "\n" + std::string(UsageLine());
  message.pop_back();
  return CommandResult{kStatusBadUsage, {}, message};
}
