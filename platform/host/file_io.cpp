/*
 * Reads a host file up to a limit, and saves one so that the old contents stay until the new ones
 * are complete. A save finds the real file behind the path, writes a temporary file in the same
 * directory, syncs it and renames it over the target. File access goes through CurrentFiles(), and
 * temporary names take the time from the clock of CurrentMachine(). Failures travel back as
 * HostError, which HostErrorText puts into words.
 */
#include "platform/host_file_io.h"

#include <algorithm>
#include <cstdio>

#include "platform/machine.h"

namespace pc {
namespace {

constexpr int kTempNameTries = 64;

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A hidden name beside `target` that changes with every call and with the time of day.
std::string TempPathBeside(const std::string& target, int attempt) {
  static uint32_t counter = 0;
  const TimeOfDay now = CurrentMachine().clock->Now();
  // Hundredths of a second since midnight: 01:02:03.04 gives 372304.
  const uint32_t seed = ((now.hour * 60u + now.minute) * 60u + now.second) * 100u + now.hundredth;
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08X", seed * 2654435761u + ++counter + static_cast<uint32_t>(attempt));
  const std::string directory = DirectoryOf(target);
  // The root is already a slash, so it is left out: "/B" gives "/.B" plus the suffix, not "//.B".
  return (directory == "/" ? "" : directory) + "/." + NameOf(target) + suffix;
}

HostError CreateTemp(const std::string& target, std::string& tempPath, int& file) {
  for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
    tempPath = TempPathBeside(target, attempt);
    const HostError error = CurrentFiles().Create(tempPath, true, file);
    // Only a taken name leads to another try; on success tempPath names the file just created,
    // which the caller must rename or remove.
    if (error != HostError::kExists) return error;
  }
  return HostError::kExists;
}

HostError WriteWhole(int file, std::string_view bytes) {
  std::size_t done = 0;
  const HostError error = CurrentFiles().Write(file, bytes.data(), bytes.size(), done);
  if (error != HostError::kNone) return error;
  // Fewer bytes written without an error count as a full disk, so a cut file is not taken for a
  // whole one.
  return done == bytes.size() ? HostError::kNone : HostError::kNoSpace;
}

// What the save replaces: the file `path` leads to, when there is one. `permissions` < 0 for
// a new file.
HostError SaveTarget(const std::string& path, std::string& target, int64_t& permissions) {
  target = path;
  permissions = -1;
  HostEntryInfo info;
  const HostError error = CurrentFiles().Stat(path, info);
  // No file yet is no failure: target stays the path as given and permissions stay -1.
  if (error == HostError::kNotFound) return HostError::kNone;
  if (error != HostError::kNone) return error;
  if (info.kind == HostKind::kDirectory) return HostError::kIsDirectory;
  if (info.kind != HostKind::kRegular) return HostError::kNotRegular;
  if (!info.writable) return HostError::kAccessDenied;
  permissions = info.permissions;
  // Links are resolved so that the later rename replaces the file itself and leaves a link to it
  // standing.
  return CurrentFiles().CanonicalPath(path, target);
}

}  // namespace

// size reports the whole file even when limit cuts bytes: with limit 100, a file of 250 gives 100
// bytes and size 250, so the caller can tell. If the file shrank to 60 meanwhile, both are 60.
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

HostError SaveHostFile(const std::string& path, std::string_view bytes) {
  if (path.empty()) return HostError::kNotFound;
  std::string target;
  int64_t permissions = -1;
  if (HostError error = SaveTarget(path, target, permissions); error != HostError::kNone) return error;
  std::string tempPath;
  int file = -1;
  if (HostError error = CreateTemp(target, tempPath, file); error != HostError::kNone) return error;
  HostError error = WriteWhole(file, bytes);
  // The new file is on the disk before it takes the old one's place, and the directory after.
  if (error == HostError::kNone) error = CurrentFiles().Sync(file);
  // Closed even after a failure, so that the descriptor is not leaked; the first error is the one
  // kept.
  const HostError closed = CurrentFiles().Close(file);
  if (error == HostError::kNone) error = closed;
  // Set before the rename, so that the target does not show up with the temporary file's own
  // permissions.
  if (error == HostError::kNone && permissions >= 0)
    error = CurrentFiles().SetPermissions(tempPath, static_cast<uint32_t>(permissions));
  if (error == HostError::kNone) error = CurrentFiles().Replace(tempPath, target);
  if (error != HostError::kNone) {
    CurrentFiles().Remove(tempPath);
    return error;
  }
  // An error here comes after the rename: the target already holds the new bytes, but the new
  // directory entry may not be on the disk yet.
  return CurrentFiles().SyncDirectory(DirectoryOf(target));
}

// Compares device and inode, so two names of one file match, by link or by spelling; if either
// path cannot be examined, the answer is false.
bool SameHostFile(const std::string& first, const std::string& second) {
  HostEntryInfo a, b;
  return CurrentFiles().Stat(first, a) == HostError::kNone && CurrentFiles().Stat(second, b) == HostError::kNone &&
         a.device == b.device && a.inode == b.inode;
}

std::string_view HostErrorText(HostError error) {
  switch (error) {
    case HostError::kNone: return "done";
    case HostError::kNotFound: return "no such file or directory";
    case HostError::kNotDirectory: return "a part of the path is not a directory";
    case HostError::kIsDirectory: return "is a directory";
    case HostError::kNotRegular: return "not a regular file";
    case HostError::kExists: return "the name is taken";
    case HostError::kAccessDenied: return "permission denied";
    case HostError::kNoSpace: return "no space left on the disk";
    case HostError::kTooManyOpen: return "too many open files";
    case HostError::kNoMemory: return "out of memory";
    case HostError::kCrossDevice: return "on another file system";
    case HostError::kUnsupported: return "not supported by the file system";
    case HostError::kIoError: return "input/output error";
    case HostError::kInvalid: return "invalid argument";
  }
  return "failed";
}

}  // namespace pc
