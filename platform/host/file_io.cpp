#include "platform/host/file_io.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/host/host_paths.h"
#include "platform/host/unfinished_files.h"
#include "platform/pc/machine.h"

namespace pc {
namespace {

constexpr int kTempNameTries = 64;

// The longest part of the entry's name that the hidden name keeps, so that it fits the host's
// limit on a name.
constexpr std::size_t kLongestNameKept = 200;

// A hidden name beside `target` that changes with every call and with the time of day.
std::string TempPathBeside(const std::string& target, int attempt) {
  // Seeded once from the host's clock (not the machine's: the name is no DOS affair).
  static const uint32_t seed =
      static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() % 4294967291u);
  static uint32_t counter = 0;
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08X", (seed + ++counter) * 2654435761u + static_cast<uint32_t>(attempt));
  const std::string directory = HostDirectoryOf(target);
  return (directory == "/" ? "" : directory) + "/." + std::string(HostNameOf(target)).substr(0, kLongestNameKept) + suffix;
}

// Makes the hidden new file beside `entry`.
HostError CreateTemp(const std::string& entry, std::string& tempPath, int& file) {
  for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
    tempPath = TempPathBeside(entry, attempt);
    const HostError error = CurrentFiles().Create(tempPath, true, file);
    if (error != HostError::kExists) return error;
  }
  return HostError(HostError::kExists, EEXIST);
}

HostError WriteWhole(int file, std::string_view bytes) {
  std::size_t done = 0;
  const HostError error = CurrentFiles().Write(file, bytes.data(), bytes.size(), done);
  if (error != HostError::kNone) return error;
  return done == bytes.size() ? HostError::kNone : HostError(HostError::kNoSpace, ENOSPC);
}

// Opens the old file itself for writing and empties it, as a create would.
HostError BeginInPlace(HostReplacement& replacement) {
  replacement.newFile = replacement.entry;
  HostError error = CurrentFiles().Open(replacement.entry, HostAccess::kReadWrite, replacement.file);
  if (error != HostError::kNone) return error;
  if ((error = CurrentFiles().Truncate(replacement.file, 0)) != HostError::kNone) {
    CurrentFiles().Close(replacement.file);
    replacement.file = -1;
  }
  return error;
}

}  // namespace

HostError ReadHostFile(const std::string& path, std::size_t limit, std::string& bytes, uint64_t& size) {
  bytes.clear();
  size = 0;
  int file = -1;
  if (HostError error = CurrentFiles().Open(path, HostAccess::kRead, file); error != HostError::kNone) return error;
  HostEntryInfo info;
  HostError error = CurrentFiles().StatOpen(file, info);
  if (error == HostError::kNone) {
    size = info.size;
    bytes.resize(static_cast<std::size_t>(std::min<uint64_t>(size, limit)));
    std::size_t done = 0;
    error = CurrentFiles().Read(file, bytes.data(), bytes.size(), done);
    // A file that shrank while it was read is read as it now is.
    if (error == HostError::kNone && done < bytes.size()) {
      bytes.resize(done);
      size = done;
    }
  }
  CurrentFiles().Close(file);
  if (error != HostError::kNone) bytes.clear();
  return error;
}

HostError BeginHostReplacement(const std::string& path, LinkRule rule, bool inPlace, HostReplacement& replacement) {
  replacement = HostReplacement{};
  if (path.empty()) return HostError::kNotFound;
  replacement.entry = path;
  HostEntryInfo info;
  HostError error = CurrentFiles().Stat(path, info);
  if (error != HostError::kNone && error != HostError::kNotFound) return error;
  replacement.replacesOld = error == HostError::kNone;
  if (replacement.replacesOld) {
    if (info.kind == HostKind::kDirectory) return HostError(HostError::kIsDirectory, EISDIR);
    if (info.kind != HostKind::kRegular) return HostError::kNotRegular;
    if (HostError refused = CurrentFiles().MayWrite(path); refused != HostError::kNone) return refused;
    replacement.permissions = info.permissions;
    if (info.link && rule == LinkRule::kReplaceLinkedFile &&
        (error = CurrentFiles().CanonicalPath(path, replacement.entry)) != HostError::kNone)
      return error;
  }
  // A file that may be written in place when no new file can take its place: never a link.
  const bool writableInPlace = inPlace && replacement.replacesOld && !(info.link && rule == LinkRule::kReplaceLink);
  error = CreateTemp(replacement.entry, replacement.newFile, replacement.file);
  if (error == HostError::kNone && replacement.replacesOld &&
      CurrentFiles().MayReplace(replacement.entry) != HostError::kNone) {
    CurrentFiles().Close(replacement.file);
    CurrentFiles().Remove(replacement.newFile);
    replacement.file = -1;
    error = HostError::kAccessDenied;
  }
  if (error == HostError::kAccessDenied && writableInPlace) return BeginInPlace(replacement);
  if (error != HostError::kNone) return error;
  NoteUnfinishedFile(replacement.newFile);
  return HostError::kNone;
}

HostError CommitHostReplacement(HostReplacement& replacement, bool flush) {
  if (!replacement.InPlace()) {
    HostError error = replacement.replacesOld ? CurrentFiles().SetPermissions(replacement.newFile, replacement.permissions)
                                              : HostError::kNone;
    if (error == HostError::kNone)
      error = replacement.replacesOld ? CurrentFiles().Replace(replacement.newFile, replacement.entry)
                                      : CurrentFiles().RenameNoReplace(replacement.newFile, replacement.entry);
    if (error == HostError::kExists && !replacement.replacesOld) return error;
    NoteFinishedFile(replacement.newFile);
    if (error != HostError::kNone) {
      CurrentFiles().Remove(replacement.newFile);
      return error;
    }
  }
  return flush ? CurrentFiles().SyncDirectory(HostDirectoryOf(replacement.entry)) : HostError::kNone;
}

void AbandonHostReplacement(HostReplacement& replacement) {
  if (replacement.InPlace()) return;
  NoteFinishedFile(replacement.newFile);
  CurrentFiles().Remove(replacement.newFile);
}

HostError SaveHostFile(const std::string& path, std::string_view bytes) {
  HostReplacement replacement;
  if (HostError error = BeginHostReplacement(path, LinkRule::kReplaceLinkedFile, false, replacement);
      error != HostError::kNone)
    return error;
  HostError error = WriteWhole(replacement.file, bytes);
  // The new file is on the disk before it takes the old one's place, and the directory after.
  if (error == HostError::kNone) error = CurrentFiles().Sync(replacement.file);
  const HostError closed = CurrentFiles().Close(replacement.file);
  if (error == HostError::kNone) error = closed;
  if (error != HostError::kNone) {
    AbandonHostReplacement(replacement);
    return error;
  }
  error = CommitHostReplacement(replacement, true);
  if (error == HostError::kExists) {
    // Another program made the file meanwhile: a save replaces it, as it would have before.
    HostEntryInfo info;
    replacement.replacesOld = true;
    replacement.permissions = CurrentFiles().Stat(replacement.entry, info) == HostError::kNone ? info.permissions : 0666;
    error = CommitHostReplacement(replacement, true);
  }
  return error;
}

bool SameHostFile(const std::string& first, const std::string& second) {
  HostEntryInfo a, b;
  return CurrentFiles().Stat(first, a) == HostError::kNone && CurrentFiles().Stat(second, b) == HostError::kNone &&
         a.device == b.device && a.inode == b.inode;
}

}  // namespace pc
