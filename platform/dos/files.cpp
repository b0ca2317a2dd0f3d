// Files by handle: 3Ch create, 3Dh open, 3Eh close, 3Fh read, 40h write, 42h seek, 5700h and
// 5701h date and time. Each service checks DOS's refusals first, then asks the host.
#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/internal/console_calls.h"
#include "platform/dos/internal/dates.h"
#include "platform/dos/internal/handles.h"
#include "platform/host/host_paths.h"
#include "platform/pc/host_files.h"
#include "platform/pc/machine.h"

namespace dos {
namespace {

constexpr uint8_t kAccessRead = 0, kAccessWrite = 1, kAccessReadWrite = 2;
constexpr uint32_t kWriteBits = 0222;
// The largest size or position a DOS program is shown: what a signed 32-bit count holds.
constexpr uint64_t kLargestPosition = 0x7FFFFFFF;

// What DOS answers for a host failure to open or create a file.
ErrorCode OpenError(pc::HostError error) {
  switch (error) {
    case pc::HostError::kNotFound: return kFileNotFound;
    case pc::HostError::kNotDirectory:
    case pc::HostError::kNameTooLong: return kPathNotFound;
    case pc::HostError::kTooManyOpen: return kTooManyOpenFiles;
    case pc::HostError::kNoMemory: return kNotEnoughMemory;
    default: return kAccessDenied;
  }
}

// Pre: FreeHandle() found a free handle before the file was opened.
ErrorCode TakeHandle(int hostFile, const std::string& hostDirectory, uint8_t access, uint16_t& handle) {
  handle = static_cast<uint16_t>(FreeHandle());
  OpenHandle& entry = ClaimHandle(handle);
  entry.kind = HandleKind::kFile;
  entry.hostFile = hostFile;
  entry.hostDirectory = hostDirectory;
  entry.access = access;
  return kSuccess;
}

// DOS keeps an existing entry only when it is a file it may change: never a directory, a fifo,
// a device, a socket or a link that leads nowhere. kFileNotFound when the host has no such
// entry at all.
ErrorCode RefuseExistingForWrite(const ResolvedPath& resolved, pc::HostEntryInfo& info) {
  if (pc::HostError error = pc::CurrentFiles().Stat(resolved.HostPath(), info); error != pc::HostError::kNone)
    return error == pc::HostError::kNotFound ? kFileNotFound : kAccessDenied;
  if (info.kind != pc::HostKind::kRegular) return kAccessDenied;
  if (pc::CurrentFiles().MayWrite(resolved.HostPath()) != pc::HostError::kNone) return kAccessDenied;
  return kSuccess;
}

// Empties the file an existing entry names (through a link, the file it leads to). A file
// already empty is left alone: emptying it would make ext4 write the whole new contents out at
// the close (its guard for files replaced by truncation).
pc::HostError EmptyExisting(const ResolvedPath& resolved, const pc::HostEntryInfo& info, int& hostFile) {
  if (pc::HostError error = pc::CurrentFiles().Open(resolved.HostPath(), pc::HostAccess::kReadWrite, hostFile);
      error != pc::HostError::kNone)
    return error;
  if (info.size > 0 && pc::CurrentFiles().Truncate(hostFile, 0) != pc::HostError::kNone) {
    pc::CurrentFiles().Close(hostFile);
    return pc::HostError::kAccessDenied;
  }
  return pc::HostError::kNone;
}

// Makes a new file for a name no entry holds, under the first host name of the resolution that
// the host does not have either. kExists when another program made them all meanwhile.
pc::HostError CreateNew(const ResolvedPath& resolved, int& hostFile, std::string& hostPath) {
  for (const std::string& hostName : resolved.newHostNames) {
    hostPath = pc::JoinHostPath(resolved.hostDirectory, hostName);
    pc::HostError error = pc::CurrentFiles().Create(hostPath, true, hostFile);
    if (error == pc::HostError::kExists) continue;
    if (error == pc::HostError::kNone)
      NoteAdded(resolved.hostDirectory, hostName, resolved.name.field, pc::HostEntryType::kRegular);
    return error;
  }
  return pc::HostError::kExists;
}

}  // namespace

ErrorCode CreateFile(std::string_view path, uint8_t attribute, uint16_t& handle) {
  if (attribute & (kDirectory | kVolumeLabel)) return kAccessDenied;
  if (FreeHandle() < 0) return kTooManyOpenFiles;
  // A second try when the host had a name that the directory's table lacked: read again, the
  // name may now be an entry's.
  for (int attempt = 0; attempt < 2; ++attempt) {
    ResolvedPath resolved;
    if (ErrorCode error = ResolvePath(path, NameUse::kNew, resolved)) return error;
    if (!resolved.hasName) return kPathNotFound;
    pc::HostEntryInfo info;
    int hostFile = -1;
    pc::HostError error;
    std::string hostPath = resolved.HostPath();
    if (resolved.Exists()) {
      // An existing file in any letter case is emptied; one deleted from outside is made again.
      ErrorCode refused = RefuseExistingForWrite(resolved, info);
      if (refused == kFileNotFound) resolved.TakeAsGone();
      else if (refused != kSuccess) return refused;
    }
    if (resolved.Exists()) {
      error = EmptyExisting(resolved, info, hostFile);
    } else {
      // A new one gets the name as given.
      error = CreateNew(resolved, hostFile, hostPath);
    }
    if (error == pc::HostError::kExists || (resolved.Exists() && error == pc::HostError::kNotFound)) {
      const NameTable* table = nullptr;
      RereadDirectory(resolved.hostDirectory, table);
      continue;
    }
    if (error != pc::HostError::kNone) return OpenError(error);
    if ((attribute & kReadOnly) && pc::CurrentFiles().StatOpen(hostFile, info) == pc::HostError::kNone)
      pc::CurrentFiles().SetMode(hostFile, info.permissions & ~kWriteBits);
    return TakeHandle(hostFile, resolved.hostDirectory, kAccessReadWrite, handle);
  }
  return kAccessDenied;
}

ErrorCode OpenFile(std::string_view path, uint8_t access, uint16_t& handle) {
  access &= 0x07;  // the sharing bits of DOS 3 do not apply to one program
  if (access > kAccessReadWrite) return kInvalidAccessCode;
  if (FreeHandle() < 0) return kTooManyOpenFiles;
  ResolvedPath resolved;
  if (ErrorCode error = ResolvePath(path, NameUse::kExisting, resolved)) return error;
  if (!resolved.Exists()) return kFileNotFound;
  pc::HostEntryInfo info;
  if (pc::CurrentFiles().Stat(resolved.HostPath(), info) != pc::HostError::kNone) return kFileNotFound;
  if (info.kind != pc::HostKind::kRegular) return kAccessDenied;
  if (access != kAccessRead && pc::CurrentFiles().MayWrite(resolved.HostPath()) != pc::HostError::kNone)
    return kAccessDenied;
  static constexpr pc::HostAccess kHostAccess[] = {pc::HostAccess::kRead, pc::HostAccess::kWrite,
                                                    pc::HostAccess::kReadWrite};
  int hostFile = -1;
  if (pc::HostError error = pc::CurrentFiles().Open(resolved.HostPath(), kHostAccess[access], hostFile);
      error != pc::HostError::kNone)
    return OpenError(error);
  TakeHandle(hostFile, resolved.hostDirectory, access, handle);
  ClaimHandle(handle).keepsInfo = access == kAccessRead;
  return kSuccess;
}

ErrorCode CloseFile(uint16_t handle) { return ReleaseHandle(handle); }

ErrorCode ReadFile(uint16_t handle, void* buffer, uint16_t count, uint16_t& done) {
  done = 0;
  OpenHandle* entry = HandleEntry(handle);
  if (entry == nullptr) return kInvalidHandle;
  CheckBreakAtCall(entry->kind != HandleKind::kFile);
  switch (entry->kind) {
    case HandleKind::kConsole: done = ReadConsoleBytes(buffer, count); return kSuccess;
    case HandleKind::kAux:
    case HandleKind::kPrinter:
    case HandleKind::kFree: return kSuccess;
    case HandleKind::kFile: break;
  }
  if (entry->access == kAccessWrite) return kAccessDenied;
  std::size_t got = 0;
  // A read that fails part way reports the failure, never a short file.
  if (pc::CurrentFiles().Read(entry->hostFile, buffer, count, got) != pc::HostError::kNone) return kAccessDenied;
  done = static_cast<uint16_t>(got);
  return kSuccess;
}

ErrorCode DigestFileReads(uint16_t handle, pc::RunningDigest update, uint16_t start) {
  OpenHandle* entry = HandleEntry(handle);
  if (entry == nullptr || entry->kind != HandleKind::kFile) return kInvalidHandle;
  return pc::CurrentFiles().DigestReads(entry->hostFile, update, start) == pc::HostError::kNone ? kSuccess
                                                                                                 : kInvalidFunction;
}

ErrorCode GetFileDigest(uint16_t handle, uint16_t& digest) {
  digest = 0;
  OpenHandle* entry = HandleEntry(handle);
  if (entry == nullptr || entry->kind != HandleKind::kFile) return kInvalidHandle;
  return pc::CurrentFiles().ReadDigest(entry->hostFile, digest) == pc::HostError::kNone ? kSuccess : kInvalidFunction;
}

ErrorCode WriteFile(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done) {
  done = 0;
  OpenHandle* entry = HandleEntry(handle);
  if (entry == nullptr) return kInvalidHandle;
  CheckBreakAtCall(entry->kind != HandleKind::kFile);
  std::string_view bytes(static_cast<const char*>(buffer), buffer == nullptr ? 0 : count);
  switch (entry->kind) {
    case HandleKind::kConsole: done = WriteConsoleBytes(bytes) ? count : 0; return kSuccess;
    case HandleKind::kPrinter: done = WritePrinterBytes(bytes) ? count : 0; return kSuccess;
    case HandleKind::kAux:
    case HandleKind::kFree: done = count; return kSuccess;
    case HandleKind::kFile: break;
  }
  if (entry->access == kAccessRead) return kAccessDenied;
  if (count == 0) {
    // DOS sets the end of the file at the file pointer when asked to write nothing.
    uint64_t position = 0;
    if (pc::CurrentFiles().Seek(entry->hostFile, 0, pc::HostOrigin::kCurrent, position) != pc::HostError::kNone ||
        pc::CurrentFiles().Truncate(entry->hostFile, position) != pc::HostError::kNone)
      return kAccessDenied;
    return kSuccess;
  }
  std::size_t put = 0;
  pc::HostError error = pc::CurrentFiles().Write(entry->hostFile, buffer, count, put);
  done = static_cast<uint16_t>(put);
  // A full disk is a short write, as DOS reports it; other failures with nothing written
  // are refused.
  if (error != pc::HostError::kNone && error != pc::HostError::kNoSpace && put == 0) return kAccessDenied;
  return kSuccess;
}

ErrorCode SeekFile(uint16_t handle, uint8_t origin, int32_t offset, uint32_t& position) {
  position = 0;
  OpenHandle* entry = HandleEntry(handle);
  if (entry == nullptr) return kInvalidHandle;
  if (origin > 2) return kInvalidFunction;
  if (entry->kind != HandleKind::kFile) return kSuccess;
  static constexpr pc::HostOrigin kOrigins[] = {pc::HostOrigin::kStart, pc::HostOrigin::kCurrent,
                                                 pc::HostOrigin::kEnd};
  uint64_t at = 0;
  if (pc::CurrentFiles().Seek(entry->hostFile, offset, kOrigins[origin], at) != pc::HostError::kNone)
    return kInvalidFunction;
  position = static_cast<uint32_t>(std::min<uint64_t>(at, kLargestPosition));
  return kSuccess;
}

ErrorCode GetFileDateTime(uint16_t handle, uint16_t& date, uint16_t& time) {
  date = time = 0;
  OpenHandle* entry = HandleEntry(handle);
  if (entry == nullptr) return kInvalidHandle;
  if (entry->kind != HandleKind::kFile) return kInvalidFunction;
  DosStamp stamp{entry->date, entry->time};
  if (!entry->stampSet) {
    pc::HostEntryInfo info;
    if (HandleFileInfo(*entry, info) != pc::HostError::kNone) return kAccessDenied;
    stamp = DosStampOf(info.modified);
  }
  date = stamp.date;
  time = stamp.time;
  return kSuccess;
}

ErrorCode SetFileDateTime(uint16_t handle, uint16_t date, uint16_t time) {
  OpenHandle* entry = HandleEntry(handle);
  if (entry == nullptr) return kInvalidHandle;
  if (entry->kind != HandleKind::kFile) return kInvalidFunction;
  entry->stampSet = true;
  entry->date = date;
  entry->time = time;
  // Given now as well as at the close, so that the file carries it even if the program never
  // closes the handle.
  if (pc::CurrentFiles().SetModified(entry->hostFile, HostSecondsOf(DosStamp{date, time})) != pc::HostError::kNone)
    return kAccessDenied;
  return kSuccess;
}

}  // namespace dos
