#include "designer/design/safe_save.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/dos/dos.h"

namespace {

// The largest count one DOS write takes.
constexpr std::size_t kMaxWrite = 0xFFFF;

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

bool WriteFileSafely(std::string_view name, std::string_view bytes) {
  if (name.empty()) return false;
  uint16_t handle = 0;
  bool replacesFile = false;
  if (dos::CreateReplacement(name, dos::ReplaceRule::kLinkedFile, handle, replacesFile) != dos::kSuccess) return false;
  if (WriteAll(handle, bytes)) return dos::CommitReplacement(handle, true) == dos::kSuccess;
  dos::CloseFile(handle);  // the new file goes; the old one is as it was
  return false;
}
