// Whole files written and read back through DOS's handle calls, for the DOS layer's tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace dos {

// Creates or truncates the file and writes the contents; the first error of the write or the
// close, or success.
inline uint16_t WriteWhole(std::string_view path, std::string_view contents) {
  uint16_t handle = 0, done = 0;
  if (uint16_t error = CreateFile(path, 0, handle)) return error;
  const uint16_t written = WriteFile(handle, contents.data(), static_cast<uint16_t>(contents.size()), done);
  const uint16_t closed = CloseFile(handle);
  return written != kSuccess ? written : closed;
}

// Replaces the file whole, as a save does (the file a link leads to is replaced, and the new
// file is on the disk before it takes the old one's place): the first error, or success.
inline uint16_t SaveWhole(std::string_view path, std::string_view contents,
                          ReplaceRule rule = ReplaceRule::kLinkedFile) {
  uint16_t handle = 0, done = 0;
  bool replaces = false;
  if (uint16_t error = CreateReplacement(path, rule, handle, replaces)) return error;
  if (uint16_t error = WriteFile(handle, contents.data(), static_cast<uint16_t>(contents.size()), done)) {
    CloseFile(handle);
    return error;
  }
  return CommitReplacement(handle, true);
}

// The file's contents read in reads of `chunk` bytes, or "<not opened>".
inline std::string ReadWhole(std::string_view path, std::size_t chunk = 64) {
  uint16_t handle = 0, done = 0;
  if (OpenFile(path, 0, handle) != kSuccess) return "<not opened>";
  std::string contents;
  std::vector<char> buffer(chunk);
  while (ReadFile(handle, buffer.data(), static_cast<uint16_t>(chunk), done) == kSuccess && done > 0)
    contents.append(buffer.data(), done);
  CloseFile(handle);
  return contents;
}

}  // namespace dos
