/*
 * Writes the bytes to a temporary file, closes it, and only then lets it replace the target, so a
 * failure at an earlier step never touches the target.
 */
#include "designer/safe_save.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/dos.h"

namespace {

// The largest count one DOS write takes.
constexpr std::size_t kMaxWrite = 0xFFFF;

// The directory part of a DOS path, as the temporary-file service takes it.
std::string DirectoryOf(std::string_view name) {
  // The separator stays in the result: "C:\A\B.SCR" gives "C:\A\" and "C:B.SCR" gives "C:". A bare
  // name gives an empty string.
  const std::size_t cut = name.find_last_of("\\/:");
  return cut == std::string_view::npos ? std::string() : std::string(name.substr(0, cut + 1));
}

bool WriteAll(uint16_t handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto count = static_cast<uint16_t>(std::min(bytes.size(), kMaxWrite));
    uint16_t done = 0;
    // DOS can report success for a short write, as on a full disk, so the count is compared too.
    if (dos::WriteFile(handle, bytes.data(), count, done) != dos::kSuccess || done != count) return false;
    bytes.remove_prefix(count);
  }
  return true;
}

}  // namespace

bool WriteFileSafely(std::string_view name, std::string_view bytes) {
  if (name.empty()) return false;
  std::string tempPath;
  uint16_t handle = 0;
  if (dos::CreateTempFile(DirectoryOf(name), tempPath, handle) != dos::kSuccess) return false;
  const bool written = WriteAll(handle, bytes);
  // Closed even after a failed write, so the handle is released before the file is replaced or
  // deleted.
  const bool closed = dos::CloseFile(handle) == dos::kSuccess;
  if (written && closed && dos::ReplaceFile(tempPath, name) == dos::kSuccess) return true;
  dos::DeleteFile(tempPath);
  return false;
}
