// Writing the include file: the whole text goes to a temporary file beside the target, which
// takes the target's place only when it is complete, so a full disk never leaves half a file.
#include <algorithm>
#include <string>

#include "designer/include_generator.h"
#include "designer/include_generator_text.h"
#include "platform/dos.h"

namespace {

// The largest count one DOS write takes.
constexpr std::size_t kMaxWrite = 0xFFFF;

// The directory part of a DOS path, as the temporary-file service takes it.
std::string DirectoryOf(std::string_view name) {
  const std::size_t cut = name.find_last_of("\\/:");
  return cut == std::string_view::npos ? std::string() : std::string(name.substr(0, cut + 1));
}

bool WriteAll(uint16_t handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto count = static_cast<uint16_t>(std::min(bytes.size(), kMaxWrite));
    uint16_t done = 0;
    if (dos::WriteFile(handle, bytes.data(), count, done) != dos::kSuccess || done != count) return false;
    bytes.remove_prefix(count);
  }
  return true;
}

}  // namespace

bool WriteIncludeFile(std::string_view fileName, std::string_view procName, bool overlay) {
  if (fileName.empty()) return false;
  const std::string text = IncludeFileText(procName, overlay);
  std::string tempPath;
  uint16_t handle = 0;
  if (dos::CreateTempFile(DirectoryOf(fileName), tempPath, handle) != dos::kSuccess) return false;
  const bool written = WriteAll(handle, text);
  const bool closed = dos::CloseFile(handle) == dos::kSuccess;
  if (written && closed && dos::ReplaceFile(tempPath, fileName) == dos::kSuccess) return true;
  dos::DeleteFile(tempPath);
  return false;
}
