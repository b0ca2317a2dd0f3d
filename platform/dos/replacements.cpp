// Files replaced whole: the new bytes in a new file of the directory of the file replaced,
// which takes its place once they are complete (dos.h, CreateReplacement; host/replacement.h).
#include <sys/stat.h>

#include "platform/dos/dos.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/internal/dates.h"
#include "platform/dos/internal/directory.h"
#include "platform/dos/internal/handles.h"
#include "platform/host/host_paths.h"
#include "platform/host/replacement.h"
#include "platform/pc/machine.h"

namespace dos {
namespace {

// A file DOS creates has the normal attribute: whoever may read the source may read the copy,
// and its owner may write it.
constexpr uint32_t kPermissionBits = 0777;
constexpr uint32_t kOwnerWrite = S_IWUSR;
constexpr uint32_t kNewFilePermissions = 0666;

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
  if (info.kind != pc::HostKind::kRegular || pc::CurrentFiles().MayWrite(resolved.HostPath()) != pc::HostError::kNone)
    return kAccessDenied;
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
  if (link && pending.rule == ReplaceRule::kLinkedFile) return kAccessDenied;
  if (pc::RetargetHostReplacement(pending.host, hostName) != pc::HostError::kNone) return kAccessDenied;
  pending.hostName = hostName;
  return kSuccess;
}

// A host name that the file system refuses, as a character or a length it does not take.
bool RefusedName(pc::HostError error) {
  return error == pc::HostError::kInvalid || error == pc::HostError::kNameTooLong;
}

// What a new file is to be given, and how many bytes are to come, from the file a copy reads.
pc::ReplaceRequest RequestFor(ReplaceRule rule, int copyOf) {
  pc::ReplaceRequest request{LinkRuleOf(rule), kNewFilePermissions, 0};
  OpenHandle* source = copyOf >= 0 ? HandleEntry(static_cast<uint16_t>(copyOf)) : nullptr;
  pc::HostEntryInfo info;
  if (source != nullptr && source->kind == HandleKind::kFile && HandleFileInfo(*source, info) == pc::HostError::kNone) {
    request.newPermissions = (info.permissions & kPermissionBits) | kOwnerWrite;
    request.expectedSize = info.size;
  }
  return request;
}

}  // namespace

ErrorCode CreateReplacement(std::string_view path, ReplaceRule rule, uint16_t& handle, bool& replacesFile,
                            int copyOf) {
  replacesFile = false;
  if (FreeHandle() < 0) return kTooManyOpenFiles;
  ResolvedPath resolved;
  PendingReplacement pending;
  if (ErrorCode error = ReplacedEntry(path, resolved, pending.hostName, pending.link)) return error;
  pending.path = std::string(path);
  pending.shortName = resolved.name.field;
  pending.rule = rule;
  pending.link = pending.link && rule == ReplaceRule::kLinkedFile;
  const pc::ReplaceRequest request = RequestFor(rule, copyOf);
  auto begin = [&] {
    return pc::BeginHostReplacement(pc::JoinHostPath(resolved.hostDirectory, pending.hostName), request,
                                    pending.host);
  };
  pc::HostError error = begin();
  // A host name that the target's file system does not take (a character or a length it
  // refuses) is made under the DOS name it has there instead, which no other file holds.
  if (RefusedName(error) && !resolved.Exists() && pending.hostName != resolved.name.field &&
      RenameGone(resolved.hostDirectory, resolved.name.field, resolved.name.field)) {
    pending.hostName = resolved.name.field;
    error = begin();
  }
  if (error != pc::HostError::kNone) return ReplacementError(error);
  // A copy of a large file is written behind the program from its first byte.
  pc::CurrentFiles().ExpectSize(pending.host.File(), request.expectedSize);
  replacesFile = pending.host.ReplacesOld();
  handle = static_cast<uint16_t>(FreeHandle());
  OpenHandle& entry = ClaimHandle(handle);
  entry.kind = HandleKind::kFile;
  entry.hostFile = pending.host.File();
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
  if (pc::HostError error = pc::CurrentFiles().OpenReadBack(entry->hostFile, hostFile); error != pc::HostError::kNone)
    return error == pc::HostError::kTooManyOpen ? kTooManyOpenFiles : kAccessDenied;
  reader = static_cast<uint16_t>(FreeHandle());
  OpenHandle& opened = ClaimHandle(reader);
  opened.kind = HandleKind::kFile;
  opened.hostFile = hostFile;
  opened.hostDirectory = entry->hostDirectory;
  opened.access = 0;
  return kSuccess;
}

ErrorCode ReadReplacementBack(uint16_t reader, void* buffer, uint16_t count, bool toEnd, uint16_t& done,
                              bool& asWritten) {
  done = 0;
  asWritten = false;
  OpenHandle* entry = HandleEntry(reader);
  if (entry == nullptr || entry->kind != HandleKind::kFile) return kInvalidHandle;
  std::size_t got = 0;
  if (pc::CurrentFiles().ReadBack(entry->hostFile, buffer, count, toEnd, got, asWritten) != pc::HostError::kNone)
    return kAccessDenied;
  done = static_cast<uint16_t>(got);
  return kSuccess;
}

ErrorCode CommitReplacement(uint16_t handle, bool flush, bool readBack) {
  OpenHandle* entry = HandleEntry(handle);
  if (entry == nullptr || !entry->replacement) return kInvalidHandle;
  PendingReplacement& pending = *entry->replacement;
  // A time the host does not let the user set is no reason to give the new contents up.
  if (entry->stampSet) {
    pc::CurrentFiles().SetModified(entry->hostFile, HostSecondsOf(DosStamp{entry->date, entry->time}));
    entry->stampSet = false;
  }
  pc::HostError error = pc::CommitHostReplacement(pending.host, flush, readBack);
  // A new file is named only now: a host name the file system refuses then is made under the
  // DOS name it has there instead, as CreateReplacement does when it is refused at once.
  if (RefusedName(error) && pending.hostName != pending.shortName &&
      RenameGone(entry->hostDirectory, pending.shortName, pending.shortName) &&
      pc::RenameNewHostReplacement(pending.host, pending.shortName) == pc::HostError::kNone) {
    pending.hostName = pending.shortName;
    error = pc::CommitHostReplacement(pending.host, flush, readBack);
  }
  if (error == pc::HostError::kExists) {
    error = TakeNameMadeMeanwhile(entry->hostDirectory, pending) == kSuccess
                ? pc::CommitHostReplacement(pending.host, flush, readBack)
                : pc::HostError::kAccessDenied;
  }
  const bool differs = pending.host.ReadBackDiffers();
  if (error == pc::HostError::kNone)
    NoteAdded(entry->hostDirectory, pending.hostName, pending.shortName,
              pending.link ? pc::HostEntryType::kLink : pc::HostEntryType::kRegular);
  // Given up on any failure: the new file goes, the old one is as it was.
  ReleaseHandle(handle);
  if (error == pc::HostError::kNone) return kSuccess;
  return differs ? kDataError : kAccessDenied;
}

}  // namespace dos
