// What Loxtrim's command line asks before the designer's screen: the modes that need no screen,
// and the check of the screen file named for the designer to start on.
#include "designer/command_messages.h"
#include "designer/command_modes.h"
#include "designer/design_table.h"
#include "platform/dos/dos.h"
#include "platform/host/file_io.h"

namespace {

constexpr std::size_t kLoadFieldWidth = 14;

}  // namespace

CommandResult RunCommand(const CommandLine& line, bool outputIsTerminal) {
  switch (line.mode) {
    case LoxtrimMode::kMake: return MakeIncludeFile(line);
    case LoxtrimMode::kShow: return ShowDesign(line, outputIsTerminal);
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

bool PrepareStartFile(const std::string& path, std::string& dosPath, std::string& message) {
  if (!LoadHostScreenFile(path, message)) return false;
  switch (dos::DosPathOfHostFile(path, dosPath)) {
    case dos::kSuccess: break;
    case dos::kFileNotFound: message = FileMessage(path, pc::HostErrorText(pc::HostError::kNotFound)); return false;
    default: message = FileMessage(path, kNotOnADriveText); return false;
  }
  if (dosPath.size() > kLoadFieldWidth) {
    message = FileMessage(path, "its DOS path " + dosPath + std::string(kNameTooLongText));
    return false;
  }
  return true;
}
