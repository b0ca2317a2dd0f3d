// Services on directory entries by name: 41h delete, 56h rename.
#include "platform/dos/dos.h"
#include "platform/dos/dos_paths.h"
#include "platform/host/host_paths.h"
#include "platform/pc/host_files.h"
#include "platform/pc/machine.h"

namespace dos {
namespace {

ErrorCode EntryError(pc::HostError error) {
  switch (error) {
    case pc::HostError::kNotFound: return kFileNotFound;
    case pc::HostError::kNotDirectory:
    case pc::HostError::kNameTooLong: return kPathNotFound;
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

// Resolves the new name of a rename, on the drive of the old one.
ErrorCode ResolveTarget(std::string_view path, const ResolvedPath& from, ResolvedPath& to) {
  if (ErrorCode error = ResolvePath(path, NameUse::kNew, to)) return error;
  if (!to.hasName) return kPathNotFound;
  if (to.drive != from.drive) return kNotSameDevice;
  return kSuccess;
}

// Anything that is neither a file nor a directory (a fifo, a device, a socket, a link that
// leads nowhere) is a system entry that no delete, rename or replace touches.
bool IsSystemEntry(const pc::HostEntryInfo& info) { return info.kind == pc::HostKind::kOther; }

// Moves the entry `from` to a name of `to` that no entry holds, under the first of its host
// names that the host does not have either; never replaces anything.
ErrorCode MoveToNewName(const ResolvedPath& from, const ResolvedPath& to, pc::HostEntryType type) {
  if (to.newHostNames.empty()) return kAccessDenied;  // every spelling is another entry's host name
  const std::string& hostName = to.newHostNames.front();
  // A host name made meanwhile by someone else is refused, never replaced.
  pc::HostError error = pc::CurrentFiles().RenameNoReplace(from.HostPath(), pc::JoinHostPath(to.hostDirectory, hostName));
  if (error != pc::HostError::kNone) return EntryError(error);
  NoteRemoved(from.hostDirectory, from.Entry().shortName);
  NoteAdded(to.hostDirectory, hostName, to.name.field, type);
  return kSuccess;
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
  if (pc::CurrentFiles().MayWrite(resolved.HostPath()) != pc::HostError::kNone) return kAccessDenied;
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

}  // namespace dos
