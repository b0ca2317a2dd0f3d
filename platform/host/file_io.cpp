/*
 * Reads, saves and compares whole host files through CurrentFiles(), keeping no state between
 * calls. A read sizes its buffer from the open file's own status, then fills it with one Read. A
 * save writes everything to a replacement and only then commits it, with at most one retry.
 */
#include "platform/host/file_io.h"

#include <algorithm>
#include <cerrno>

#include "platform/host/descriptor.h"
#include "platform/host/host_paths.h"
#include "platform/host/replacement.h"
#include "platform/pc/machine.h"

namespace pc {
namespace {

// A write that reports success but stops short counts as a full disk, so a truncated file never
// reaches the commit.
HostError WriteWhole(int file, std::string_view bytes) {
  std::size_t done = 0;
  const HostError error = CurrentFiles().Write(file, bytes.data(), bytes.size(), done);
  if (error != HostError::kNone) return error;
  return done == bytes.size() ? HostError::kNone : HostError(HostError::kNoSpace, ENOSPC);
}

}  // namespace

HostError ReadHostFile(const std::string& path, std::size_t limit, std::string& bytes, uint64_t& size) {
  bytes.clear();
  size = 0;
  int opened = -1;
  if (HostError error = CurrentFiles().Open(path, HostAccess::kRead, opened); error != HostError::kNone) return error;
  HostFile file(CurrentFiles(), opened);
  HostEntryInfo info;
  HostError error = CurrentFiles().StatOpen(file.Get(), info);
  if (error == HostError::kNone) {
    size = info.size;
    // With size 10000 and limit 4096, 4096 bytes are asked for and size stays 10000; if only 3000
    // arrive, both become 3000. The minimum is taken in 64 bits, before the narrowing.
    bytes.resize(static_cast<std::size_t>(std::min<uint64_t>(size, limit)));
    std::size_t done = 0;
    error = CurrentFiles().Read(file.Get(), bytes.data(), bytes.size(), done);
    // A file that shrank while it was read is read as it now is.
    if (error == HostError::kNone && done < bytes.size()) {
      bytes.resize(done);
      size = done;
    }
  }
  // A failed read hands back no partial bytes, though size may already be set.
  if (error != HostError::kNone) bytes.clear();
  return error;
}

HostError SaveHostFile(const std::string& path, std::string_view bytes) {
  HostReplacement replacement;
  const ReplaceRequest request{LinkRule::kReplaceLinkedFile, 0666, bytes.size()};
  if (HostError error = BeginHostReplacement(path, request, replacement); error != HostError::kNone) return error;
  if (HostError error = WriteWhole(replacement.File(), bytes); error != HostError::kNone) return error;
  HostError error = CommitHostReplacement(replacement, true);
  // Another program made the file meanwhile: a save replaces it, as it would have before.
  if (error == HostError::kExists && (error = RetargetHostReplacement(replacement, std::string(HostNameOf(path)))) ==
                                         HostError::kNone)
    error = CommitHostReplacement(replacement, true);
  // A second kExists, or a failed retarget, is returned as it stands.
  return error;
}

// Stat follows links, so a link and its target match; a path that cannot be examined matches
// nothing, not even itself.
bool SameHostFile(const std::string& first, const std::string& second) {
  HostEntryInfo a, b;
  return CurrentFiles().Stat(first, a) == HostError::kNone && CurrentFiles().Stat(second, b) == HostError::kNone &&
         a.device == b.device && a.inode == b.inode;
}

}  // namespace pc
