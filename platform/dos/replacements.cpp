// Files replaced whole: a hidden new file written beside the old one, which takes its place with
// one rename once it is complete (dos.h, CreateReplacement).
#include "platform/dos/dos.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/internal/dates.h"
#include "platform/dos/internal/directory.h"
#include "platform/dos/internal/handles.h"
#include "platform/host/file_io.h"
#include "platform/host/host_paths.h"
#include "platform/pc/machine.h"

namespace dos {
namespace {

ErrorCode ReplacementError(pc::HostError error) {
  switch (error) {
    case pc::HostError::kNotFound:
    case pc::HostError::kNotDirectory:
    case pc::HostError::kNameTooLong: return kPathNotFound;
    case pc::HostError::kTooManyOpen: return kTooManyOpenFiles;
    case pc::HostError::kNoMemory: return kNotEnoughMemory;
    default: return kAccessDenied;
  }
}

pc::LinkRule LinkRuleOf(ReplaceRule rule) {
  return rule == ReplaceRule::kLinkItself ? pc::LinkRule::kReplaceLink : pc::LinkRule::kReplaceLinkedFile;
}

// The entry `path` names for a replacement, and the host path it stands for: an existing
// entry that a create could empty, or the host name a new one is made under. 0 or the error.
ErrorCode ReplacedEntry(std::string_view path, ResolvedPath& resolved, std::string& hostName, bool& link) {
  if (ErrorCode error = ResolvePath(path, NameUse::kNew, resolved)) return error;
  if (!resolved.hasName) return kPathNotFound;
  link = false;
  pc::HostEntryInfo info;
  pc::HostError stat = resolved.Exists() ? pc::CurrentFiles().Stat(resolved.HostPath(), info) : pc::HostError::kNone;
  // A file deleted from outside is made again under its own host name.
  if (stat == pc::HostError::kNotFound) resolved.TakeAsGone();
  if (!resolved.Exists()) {
    if (resolved.newHostNames.empty()) return kAccessDenied;  // every spelling is another entry's
    hostName = resolved.newHostNames.front();
    return kSuccess;
  }
  if (stat != pc::HostError::kNone) return kFileNotFound;
  if (info.kind != pc::HostKind::kRegular || !info.writable) return kAccessDenied;
  hostName = resolved.Entry().hostName;
  link = info.link;
  return kSuccess;
}

// Another program made the new name meanwhile: it is the name's file now, and is replaced if a
// create could empty it.
ErrorCode TakeNameMadeMeanwhile(const std::string& hostDirectory, PendingReplacement& pending) {
  const NameTable* table = nullptr;
  ResolvedPath resolved;
  std::string hostName;
  bool link = false;
  if (RereadDirectory(hostDirectory, table) != pc::HostError::kNone) return kAccessDenied;
  if (ReplacedEntry(pending.path, resolved, hostName, link) != kSuccess || !resolved.Exists()) return kAccessDenied;
  pc::HostEntryInfo info;
  if (pc::CurrentFiles().Stat(resolved.HostPath(), info) != pc::HostError::kNone) return kAccessDenied;
  if (link && pending.rule == ReplaceRule::kLinkedFile) return kAccessDenied;
  pending.host.entry = resolved.HostPath();
  pending.host.replacesOld = true;
  pending.host.permissions = info.permissions;
  pending.hostName = hostName;
  return kSuccess;
}

}  // namespace

ErrorCode CreateReplacement(std::string_view path, ReplaceRule rule, uint16_t& handle, bool& replacesFile) {
  replacesFile = false;
  if (FreeHandle() < 0) return kTooManyOpenFiles;
  ResolvedPath resolved;
  PendingReplacement pending;
  if (ErrorCode error = ReplacedEntry(path, resolved, pending.hostName, pending.link)) return error;
  pending.path = std::string(path);
  pending.shortName = resolved.name.field;
  pending.rule = rule;
  pending.link = pending.link && rule == ReplaceRule::kLinkedFile;
  auto begin = [&] {
    return pc::BeginHostReplacement(pc::JoinHostPath(resolved.hostDirectory, pending.hostName), LinkRuleOf(rule),
                                    rule == ReplaceRule::kLinkItself, pending.host);
  };
  pc::HostError error = begin();
  // A host name that the target's file system does not take (a character or a length it
  // refuses) is made under the DOS name it has there instead, which no other file holds.
  if ((error == pc::HostError::kInvalid || error == pc::HostError::kNameTooLong) && !resolved.Exists() &&
      pending.hostName != resolved.name.field &&
      RenameGone(resolved.hostDirectory, resolved.name.field, resolved.name.field)) {
    pending.hostName = resolved.name.field;
    error = begin();
  }
  if (error != pc::HostError::kNone) return ReplacementError(error);
  replacesFile = pending.host.replacesOld;
  handle = static_cast<uint16_t>(FreeHandle());
  OpenHandle& entry = ClaimHandle(handle);
  entry.kind = HandleKind::kFile;
  entry.hostFile = pending.host.file;
  entry.hostDirectory = resolved.hostDirectory;
  entry.access = 2;
  entry.replacement = std::move(pending);
  return kSuccess;
}

ErrorCode OpenReplacement(uint16_t handle, uint16_t& reader) {
  OpenHandle* entry = HandleEntry(handle);
  if (entry == nullptr || !entry->replacement) return kInvalidHandle;
  if (FreeHandle() < 0) return kTooManyOpenFiles;
  int hostFile = -1;
  if (pc::CurrentFiles().Open(entry->replacement->host.newFile, pc::HostAccess::kRead, hostFile) != pc::HostError::kNone)
    return kAccessDenied;
  reader = static_cast<uint16_t>(FreeHandle());
  OpenHandle& opened = ClaimHandle(reader);
  opened.kind = HandleKind::kFile;
  opened.hostFile = hostFile;
  opened.hostDirectory = entry->hostDirectory;
  opened.access = 0;
  return kSuccess;
}

ErrorCode CommitReplacement(uint16_t handle, bool flush) {
  OpenHandle* entry = HandleEntry(handle);
  if (entry == nullptr || !entry->replacement) return kInvalidHandle;
  PendingReplacement& pending = *entry->replacement;
  bool written = !flush || pc::CurrentFiles().Sync(entry->hostFile) == pc::HostError::kNone;
  // A time the host does not let the user set (a file of another owner, written in place) is no
  // reason to give the new contents up.
  if (entry->stampSet) {
    pc::CurrentFiles().SetModified(entry->hostFile, HostSecondsOf(DosStamp{entry->date, entry->time}));
    entry->stampSet = false;
  }
  written = CloseHostFile(*entry) == kSuccess && written;
  pc::HostError error = written ? pc::CommitHostReplacement(pending.host, flush) : pc::HostError::kIoError;
  if (error == pc::HostError::kExists) {
    error = TakeNameMadeMeanwhile(entry->hostDirectory, pending) == kSuccess
                ? pc::CommitHostReplacement(pending.host, flush)
                : pc::HostError::kAccessDenied;
  }
  if (error == pc::HostError::kNone) {
    NoteAdded(entry->hostDirectory, pending.hostName, pending.shortName,
              pending.link ? pc::HostEntryType::kLink : pc::HostEntryType::kRegular);
    entry->replacement.reset();
  }
  // Given up on any failure: the new file goes, the old one is as it was.
  ReleaseHandle(handle);
  return error == pc::HostError::kNone ? kSuccess : kAccessDenied;
}

}  // namespace dos
