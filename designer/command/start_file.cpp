// `loxtrim SCREEN.DAT`: the screen file checked, and its DOS path found for the Load field.
#include "designer/command/start_file.h"

#include <cerrno>
#include <cstring>

#include "designer/command/command_messages.h"
#include "designer/command/host_screen_file.h"
#include "platform/dos/dos.h"

namespace {

// kNameTooLongText spells out this 14 too, so the two must change together.
constexpr std::size_t kLoadFieldWidth = 14;

}  // namespace

// Loads first, so a file that is no screen file gets that message before its DOS path is looked
// up.
bool PrepareStartFile(const std::string& path, std::string& dosPath, std::string& message) {
  if (!LoadHostScreenFile(path, message)) return false;
  switch (dos::DosPathOfHostFile(path, dosPath)) {
    case dos::kSuccess: break;
    case dos::kFileNotFound: message = FileMessage(path, std::strerror(ENOENT)); return false;
    default: message = FileMessage(path, kNotOnADriveText); return false;
  }
  // Exactly 14 passes: C:\FORMS\A.DAT fits, and one more letter in the name is refused.
  if (dosPath.size() > kLoadFieldWidth) {
    message = FileMessage(path, "its DOS path " + dosPath + std::string(kNameTooLongText));
    return false;
  }
  return true;
}
