// What Loxtrim's command line asks before the designer's screen: the modes that need no screen.
#include "designer/command/command_run.h"

#include <string>

#include "designer/command/make_command.h"
#include "designer/command/show_command.h"

CommandResult RunCommand(const CommandLine& line, bool outputIsTerminal, pc::TerminalCharset terminalCharset) {
  switch (line.mode) {
    case LoxtrimMode::kMake: return MakeIncludeFile(line);
    case LoxtrimMode::kShow: return ShowDesign(line, outputIsTerminal, terminalCharset);
    case LoxtrimMode::kHelp: return CommandResult{0, std::string(UsageText()), {}};
    case LoxtrimMode::kVersion: return CommandResult{0, VersionText(), {}};
    case LoxtrimMode::kUsageError:
    case LoxtrimMode::kDesigner: break;
  }
  // A usage error: what is wrong, then where to read more.
  std::string message = "loxtrim: " + line.error + "\n" + std::string(TryHelpLine());
  message.pop_back();
  return CommandResult{kStatusBadUsage, {}, message};
}
