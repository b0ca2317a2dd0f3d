// Services on directory entries by name: 41h delete, 56h rename, 5Ah create a temporary file,
// and the one-step replace of a safe save.
#include <cstdio>

#include "platform/dos.h"
#include "platform/dos/handles.h"
#include "platform/dos_paths.h"
#include "platform/host_files.h"
#include "platform/machine.h"

namespace dos {
namespace {

constexpr int kTempNameTries = 64;

ErrorCode EntryError(pc::HostError error) {
  switch (error) {
    case pc::HostError::kNotFound: return kFileNotFound;
    case pc::HostError::kNotDirectory: return kPathNotFound;
    case pc::HostError::kCrossDevice: return kNotSameDevice;
    default: return kAccessDenied;
  }
}

// Resolves a path that must name an existing entry, and reads what the entry is.
ErrorCode ResolveExisting(std::string_view path, ResolvedPath& resolved, pc::HostEntryInfo& info) {
  if (ErrorCode error = ResolvePath(path, NameUse::kExisting, resolved)) return error;
  if (!resolved.Exists()) return kFileNotFound;
  if (pc::CurrentFiles().Stat(resolved.HostPath(), info) != pc::HostError::kNone) return kFileNotFound;
  return kSuccess;
}

// Resolves the new name of a rename or a replace, on the drive of the old one.
ErrorCode ResolveTarget(std::string_view path, const ResolvedPath& from, ResolvedPath& to) {
  if (ErrorCode error = ResolvePath(path, NameUse::kNew, to)) return error;
  if (!to.hasName) return kPathNotFound;
  if (to.drive != from.drive) return kNotSameDevice;
  return kSuccess;
}

// Anything that is neither a file nor a directory (a fifo, a device, a socket, a link that
// leads nowhere) is a system entry that no delete, rename or replace touches.
bool IsSystemEntry(const pc::HostEntryInfo& info) { return info.kind == pc::HostKind::kOther; }

// The directory part of a host path.
std::string HostDirectoryPart(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Moves the entry `from` to a name of `to` that no entry holds, under the first of its host
// names that the host does not have either; never replaces anything.
ErrorCode MoveToNewName(const ResolvedPath& from, const ResolvedPath& to, pc::HostEntryType type) {
  if (to.newHostNames.empty()) return kAccessDenied;  // every spelling is another entry's host name
  const std::string& hostName = to.newHostNames.front();
  // A host name made meanwhile by someone else is refused, never replaced.
  pc::HostError error = pc::CurrentFiles().RenameNoReplace(from.HostPath(), JoinHostPath(to.hostDirectory, hostName));
  if (error != pc::HostError::kNone) return EntryError(error);
  NoteRemoved(from.hostDirectory, from.Entry().shortName);
  NoteAdded(to.hostDirectory, hostName, to.name.field, type);
  return kSuccess;
}

// Eight hexadecimal digits that change with every call and with the time of day.
std::string TempName(int attempt) {
  static uint32_t counter = 0;
  pc::TimeOfDay now = pc::CurrentMachine().clock->Now();
  uint32_t seed = ((now.hour * 60u + now.minute) * 60u + now.second) * 100u + now.hundredth;
  char name[9];
  std::snprintf(name, sizeof name, "%08X", seed * 2654435761u + ++counter + static_cast<uint32_t>(attempt));
  return name;
}

// Flushes a closed file's bytes to the disk.
pc::HostError SyncClosedFile(const std::string& hostPath) {
  int file = -1;
  if (pc::HostError error = pc::CurrentFiles().Open(hostPath, pc::HostAccess::kRead, file); error != pc::HostError::kNone)
    return error;
  pc::HostError error = pc::CurrentFiles().Sync(file);
  pc::HostError closed = pc::CurrentFiles().Close(file);
  return error != pc::HostError::kNone ? error : closed;
}

pc::HostEntryType TypeOf(const pc::HostEntryInfo& info) {
  if (info.link) return pc::HostEntryType::kLink;
  return info.kind == pc::HostKind::kDirectory ? pc::HostEntryType::kDirectory : pc::HostEntryType::kRegular;
}

}  // namespace

ErrorCode DeleteFile(std::string_view path) {
  ResolvedPath resolved;
  pc::HostEntryInfo info;
  if (ErrorCode error = ResolveExisting(path, resolved, info)) return error;
  if (info.kind == pc::HostKind::kDirectory || IsSystemEntry(info)) return kAccessDenied;
  if (!info.writable) return kAccessDenied;
  // A link goes itself; the file it leads to stays.
  pc::HostError error = pc::CurrentFiles().Remove(resolved.HostPath());
  if (error != pc::HostError::kNone) return EntryError(error);
  NoteRemoved(resolved.hostDirectory, resolved.Entry().shortName);
  return kSuccess;
}

ErrorCode RenameFile(std::string_view from, std::string_view to) {
  ResolvedPath source, target;
  pc::HostEntryInfo info;
  if (ErrorCode error = ResolveExisting(from, source, info)) return error;
  if (IsSystemEntry(info)) return kAccessDenied;
  if (ErrorCode error = ResolveTarget(to, source, target)) return error;
  // The new name is taken in any letter case, even by the entry itself: DOS refuses.
  if (target.Exists()) return kAccessDenied;
  return MoveToNewName(source, target, TypeOf(info));
}

ErrorCode ReplaceFile(std::string_view from, std::string_view to) {
  ResolvedPath source, target;
  pc::HostEntryInfo info;
  if (ErrorCode error = ResolveExisting(from, source, info)) return error;
  if (info.kind != pc::HostKind::kRegular || info.link) return kAccessDenied;
  if (ErrorCode error = ResolveTarget(to, source, target)) return error;
  // The new file is on the disk before it takes the old one's place.
  if (SyncClosedFile(source.HostPath()) != pc::HostError::kNone) return kAccessDenied;
  if (!target.Exists()) {
    if (ErrorCode error = MoveToNewName(source, target, pc::HostEntryType::kRegular)) return error;
    return pc::CurrentFiles().SyncDirectory(target.hostDirectory) == pc::HostError::kNone ? kSuccess : kAccessDenied;
  }
  pc::HostEntryInfo old;
  if (pc::CurrentFiles().Stat(target.HostPath(), old) != pc::HostError::kNone) return kAccessDenied;
  if (old.kind != pc::HostKind::kRegular || !old.writable) return kAccessDenied;
  // Through a link, the file it leads to is replaced and the link stays, as DOS's create
  // would empty that file and write it anew.
  std::string replaced = target.HostPath();
  if (old.link && pc::CurrentFiles().LinkTarget(target.HostPath(), replaced) != pc::HostError::kNone)
    return kAccessDenied;
  // The new file keeps the old one's permissions, as an edit in place would.
  if (pc::CurrentFiles().SetPermissions(source.HostPath(), old.permissions) != pc::HostError::kNone)
    return kAccessDenied;
  if (pc::HostError error = pc::CurrentFiles().Replace(source.HostPath(), replaced); error != pc::HostError::kNone)
    return EntryError(error);
  NoteRemoved(source.hostDirectory, source.Entry().shortName);
  // The names made and removed are on the disk too.
  std::string replacedDirectory = HostDirectoryPart(replaced);
  bool synced = pc::CurrentFiles().SyncDirectory(replacedDirectory) == pc::HostError::kNone;
  if (replacedDirectory != source.hostDirectory)
    synced = pc::CurrentFiles().SyncDirectory(source.hostDirectory) == pc::HostError::kNone && synced;
  return synced ? kSuccess : kAccessDenied;
}

ErrorCode CreateTempFile(std::string_view directory, std::string& path, uint16_t& handle) {
  path.clear();
  if (FreeHandle() < 0) return kTooManyOpenFiles;
  std::string prefix(directory);
  if (!prefix.empty() && prefix.back() != '\\' && prefix.back() != '/' && prefix.back() != ':') prefix.push_back('\\');
  for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
    std::string candidate = prefix + TempName(attempt);
    ResolvedPath resolved;
    if (ErrorCode error = ResolvePath(candidate, NameUse::kNew, resolved)) return error;
    if (resolved.Exists() || resolved.newHostNames.empty()) continue;  // taken in another letter case
    std::string hostName = resolved.newHostNames.front();
    int hostFile = -1;
    pc::HostError error = pc::CurrentFiles().Create(JoinHostPath(resolved.hostDirectory, hostName), true, hostFile);
    if (error == pc::HostError::kExists) continue;
    if (error == pc::HostError::kTooManyOpen) return kTooManyOpenFiles;
    if (error != pc::HostError::kNone) return error == pc::HostError::kNotFound ? kPathNotFound : kAccessDenied;
    NoteAdded(resolved.hostDirectory, hostName, resolved.name.field, pc::HostEntryType::kRegular);
    handle = static_cast<uint16_t>(FreeHandle());
    OpenHandle& entry = ClaimHandle(handle);
    entry.kind = HandleKind::kFile;
    entry.hostFile = hostFile;
    entry.hostDirectory = resolved.hostDirectory;
    entry.access = 2;
    path = std::move(candidate);
    return kSuccess;
  }
  return kAccessDenied;
}

}  // namespace dos
