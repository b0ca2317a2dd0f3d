// Services on directory entries by name: 41h delete, 56h rename, 5Ah create a temporary file,
// and the one-step replace of a safe save.
#include <cstdio>

#include "platform/dos.h"
#include "platform/dos_handles.h"
#include "platform/dos_paths.h"
#include "platform/host_files.h"
#include "platform/machine.h"

namespace dos {
namespace {

constexpr int kTempNameTries = 64;

pc::HostFiles& Files() { return *pc::CurrentMachine().files; }

uint16_t EntryError(pc::HostError error) {
  switch (error) {
    case pc::HostError::kNotFound: return kFileNotFound;
    case pc::HostError::kNotDirectory: return kPathNotFound;
    case pc::HostError::kCrossDevice: return kNotSameDevice;
    default: return kAccessDenied;
  }
}

// Resolves a path that must name an existing entry, and reads what the entry is.
uint16_t ResolveExisting(std::string_view path, ResolvedPath& resolved, pc::HostEntryInfo& info) {
  if (uint16_t error = ResolvePath(path, NameUse::kExisting, resolved)) return error;
  if (!resolved.Exists()) return kFileNotFound;
  if (Files().Stat(resolved.HostPath(), info) != pc::HostError::kNone) return kFileNotFound;
  return kSuccess;
}

// Resolves the new name of a rename or a replace, on the drive of the old one.
uint16_t ResolveTarget(std::string_view path, const ResolvedPath& from, ResolvedPath& to) {
  if (uint16_t error = ResolvePath(path, NameUse::kNew, to)) return error;
  if (!to.hasName) return kPathNotFound;
  if (to.drive != from.drive) return kNotSameDevice;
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

}  // namespace

uint16_t DeleteFile(std::string_view path) {
  ResolvedPath resolved;
  pc::HostEntryInfo info;
  if (uint16_t error = ResolveExisting(path, resolved, info)) return error;
  if (info.kind == pc::HostKind::kDirectory) return kAccessDenied;
  if (info.kind == pc::HostKind::kRegular && !info.writable) return kAccessDenied;
  pc::HostError error = Files().Remove(resolved.HostPath());
  return error == pc::HostError::kNone ? uint16_t{kSuccess} : EntryError(error);
}

uint16_t RenameFile(std::string_view from, std::string_view to) {
  ResolvedPath source, target;
  pc::HostEntryInfo info;
  if (uint16_t error = ResolveExisting(from, source, info)) return error;
  if (uint16_t error = ResolveTarget(to, source, target)) return error;
  // The new name is taken in any letter case, even by the entry itself: DOS refuses.
  if (target.Exists()) return kAccessDenied;
  pc::HostError error = Files().RenameNoReplace(source.HostPath(), target.HostPath());
  return error == pc::HostError::kNone ? uint16_t{kSuccess} : EntryError(error);
}

uint16_t ReplaceFile(std::string_view from, std::string_view to) {
  ResolvedPath source, target;
  pc::HostEntryInfo info;
  if (uint16_t error = ResolveExisting(from, source, info)) return error;
  if (info.kind != pc::HostKind::kRegular) return kAccessDenied;
  if (uint16_t error = ResolveTarget(to, source, target)) return error;
  if (target.Exists()) {
    pc::HostEntryInfo old;
    if (Files().Stat(target.HostPath(), old) != pc::HostError::kNone) return kAccessDenied;
    if (old.kind != pc::HostKind::kRegular || !old.writable) return kAccessDenied;
    // The new file keeps the old one's permissions, as an edit in place would.
    if (Files().SetPermissions(source.HostPath(), old.permissions) != pc::HostError::kNone) return kAccessDenied;
  }
  pc::HostError error = Files().Replace(source.HostPath(), target.HostPath());
  return error == pc::HostError::kNone ? uint16_t{kSuccess} : EntryError(error);
}

uint16_t CreateTempFile(std::string_view directory, std::string& path, uint16_t& handle) {
  path.clear();
  if (FreeHandle() < 0) return kTooManyOpenFiles;
  std::string prefix(directory);
  if (!prefix.empty() && prefix.back() != '\\' && prefix.back() != '/' && prefix.back() != ':') prefix.push_back('\\');
  for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
    std::string candidate = prefix + TempName(attempt);
    ResolvedPath resolved;
    if (uint16_t error = ResolvePath(candidate, NameUse::kNew, resolved)) return error;
    if (resolved.Exists()) continue;  // taken in another letter case
    int hostFile = -1;
    pc::HostError error = Files().Create(resolved.HostPath(), true, hostFile);
    if (error == pc::HostError::kExists) continue;
    if (error == pc::HostError::kTooManyOpen) return kTooManyOpenFiles;
    if (error != pc::HostError::kNone) return error == pc::HostError::kNotFound ? kPathNotFound : kAccessDenied;
    handle = static_cast<uint16_t>(FreeHandle());
    OpenHandle& entry = ClaimHandle(handle);
    entry.kind = HandleKind::kFile;
    entry.hostFile = hostFile;
    entry.access = 2;
    path = std::move(candidate);
    return kSuccess;
  }
  return kAccessDenied;
}

}  // namespace dos
