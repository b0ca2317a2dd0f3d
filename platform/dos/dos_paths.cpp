#include "platform/dos/dos_paths.h"

#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/dos/internal/drives.h"
#include "platform/host/host_paths.h"
#include "platform/pc/ascii.h"
#include "platform/pc/machine.h"

namespace dos {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string InCase(std::string text, bool upper) {
  for (char& c : text) c = upper ? pc::AsciiUpper(c) : pc::AsciiLower(c);
  return text;
}

std::vector<std::string> NewHostNamesOf(const DosName& name, const NameTable& table) {
  std::vector<std::string> names;
  for (std::string candidate : {name.given, InCase(name.given, true), InCase(name.given, false)}) {
    if (table.FindHost(candidate) != nullptr) continue;
    if (std::find(names.begin(), names.end(), candidate) == names.end()) names.push_back(std::move(candidate));
  }
  return names;
}

struct ParsedPath {
  uint8_t drive = 0;
  std::vector<std::string> directory;  // DOS names, "." and ".." already applied
  std::string last;                    // the text after the last separator
};

// Applies one directory component to the components so far. ".." at the root stays there,
// as DOS keeps it.
bool ApplyDirectoryComponent(std::string_view component, std::vector<std::string>& directory) {
  if (component == ".") return true;
  if (component == "..") {
    if (!directory.empty()) directory.pop_back();
    return true;
  }
  DosName name;
  if (ParseDosName(component, name) != NameVerdict::kValid || name.wildcard) return false;
  directory.push_back(name.field);
  return true;
}

// Splits a DOS path into its drive, its directory (absolute, from the drive's current
// directory when relative) and the text of its last component. 0 or 3.
ErrorCode ParsePath(std::string_view path, ParsedPath& parsed) {
  parsed = ParsedPath{};
  parsed.drive = DefaultDriveIndex();
  if (path.size() >= 2 && path[1] == ':') {
    char letter = pc::AsciiUpper(path[0]);
    if (letter < 'A' || letter > 'Z') return kPathNotFound;
    parsed.drive = static_cast<uint8_t>(letter - 'A');
    path.remove_prefix(2);
  }
  Drive* drive = DiskDrive(parsed.drive);
  if (drive == nullptr) return kPathNotFound;
  if (!path.empty() && IsSeparator(path.front())) {
    path.remove_prefix(1);
  } else {
    parsed.directory = drive->current;
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (!IsSeparator(path[i])) continue;
    if (!ApplyDirectoryComponent(path.substr(start, i - start), parsed.directory)) return kPathNotFound;
    start = i + 1;
  }
  parsed.last = std::string(path.substr(start));
  return kSuccess;
}

pc::HostEntryType ListedTypeOf(const pc::HostEntryInfo& info) {
  if (info.link) return pc::HostEntryType::kLink;
  switch (info.kind) {
    case pc::HostKind::kRegular: return pc::HostEntryType::kRegular;
    case pc::HostKind::kDirectory: return pc::HostEntryType::kDirectory;
    case pc::HostKind::kOther: break;
  }
  return pc::HostEntryType::kOther;
}

// Whether the host name of an entry that has gone is there again: the name means that host
// name alone, so the host is asked about it, and the directory need not be read. The entry is
// present again when it is.
bool CameBack(const std::string& hostDirectory, const DirectoryEntry& entry) {
  pc::HostEntryInfo info;
  if (pc::CurrentFiles().Stat(pc::JoinHostPath(hostDirectory, entry.hostName), info) != pc::HostError::kNone)
    return false;
  NoteAdded(hostDirectory, entry.hostName, entry.shortName, ListedTypeOf(info));
  return true;
}

// The entry a name the run gave in a directory it has not read yet is bound to: such a name
// needs no read to be found. nullptr when it is no such name.
const DirectoryEntry* GivenEntry(const std::string& hostDirectory, std::string_view shortName) {
  const NameTable* known = DirectoryRead(hostDirectory) ? nullptr : KnownTable(hostDirectory);
  return known == nullptr ? nullptr : known->FindShort(shortName);
}

// The entry a DOS name is bound to in a directory, present as far as the table knows; the
// directory is read again first when the table does not have the name.
ErrorCode PresentEntry(const std::string& hostDirectory, std::string_view shortName, bool directory,
                       const DirectoryEntry*& entry) {
  // What the listing says is a file is no directory; a link or an unknown type the next use tells.
  auto fits = [directory](const DirectoryEntry* found) {
    return found != nullptr && found->present &&
           (!directory || (found->type != pc::HostEntryType::kRegular && found->type != pc::HostEntryType::kOther));
  };
  entry = GivenEntry(hostDirectory, shortName);
  for (bool again : {false, true}) {
    const NameTable* table = nullptr;
    if (entry == nullptr) {
      pc::HostError error = again ? RereadDirectory(hostDirectory, table) : DirectoryTable(hostDirectory, table);
      if (error != pc::HostError::kNone) return kPathNotFound;
      entry = table->FindShort(shortName);
    }
    if (entry != nullptr && !entry->present) {
      if (!CameBack(hostDirectory, *entry)) break;
      entry = KnownTable(hostDirectory)->FindShort(shortName);
    }
    if (fits(entry)) return kSuccess;
    entry = nullptr;
  }
  entry = nullptr;
  return kFileNotFound;
}

// Walks the host directories of a drive's DOS components. The last one is not yet known to be
// a directory: the caller's use of it finds out. 0 or 3.
ErrorCode WalkDirectories(uint8_t driveIndex, const std::vector<std::string>& components, std::string& hostPath) {
  Drive* drive = DiskDrive(driveIndex);
  if (drive == nullptr) return kPathNotFound;
  hostPath = drive->hostRoot;
  for (const std::string& component : components) {
    const DirectoryEntry* entry = nullptr;
    if (PresentEntry(hostPath, component, true, entry) != kSuccess) return kPathNotFound;
    hostPath = pc::JoinHostPath(hostPath, entry->hostName);
  }
  return kSuccess;
}

// Whether the host has an entry of one of these names in the directory.
bool HostHasAny(const std::string& hostDirectory, const std::vector<std::string>& hostNames) {
  pc::HostEntryInfo info;
  for (const std::string& hostName : hostNames)
    if (pc::CurrentFiles().Stat(pc::JoinHostPath(hostDirectory, hostName), info) == pc::HostError::kNone) return true;
  return false;
}

// Whether a host path leads to a directory; its entries are not read.
bool IsDirectory(const std::string& hostPath) {
  pc::HostDirectoryStamp stamp;
  return pc::CurrentMachine().files->StatDirectory(hostPath, stamp) == pc::HostError::kNone;
}

}  // namespace

void ResolvedPath::TakeAsGone() {
  NoteRemoved(hostDirectory, entry.shortName);
  exists = false;
  newHostNames = {entry.hostName};
}

std::string ResolvedPath::HostPath() const {
  if (Exists()) return pc::JoinHostPath(hostDirectory, Entry().hostName);
  return pc::JoinHostPath(hostDirectory, newHostNames.empty() ? name.given : newHostNames.front());
}

ErrorCode ResolvePath(std::string_view path, NameUse use, ResolvedPath& resolved) {
  resolved = ResolvedPath{};
  ParsedPath parsed;
  if (ErrorCode error = ParsePath(path, parsed)) return error;
  resolved.drive = parsed.drive;
  resolved.directory = std::move(parsed.directory);
  if (parsed.last == "." || parsed.last == "..") {
    ApplyDirectoryComponent(parsed.last, resolved.directory);
    parsed.last.clear();
  }
  if (!parsed.last.empty()) {
    if (ParseDosName(parsed.last, resolved.name) != NameVerdict::kValid) return kPathNotFound;
    if (resolved.name.wildcard && (use == NameUse::kExisting || use == NameUse::kCheck)) return kFileNotFound;
    if (resolved.name.wildcard && use == NameUse::kNew) return kPathNotFound;
    resolved.hasName = true;
  }
  if (ErrorCode error = WalkDirectories(resolved.drive, resolved.directory, resolved.hostDirectory)) return error;
  if (!resolved.hasName) return IsDirectory(resolved.hostDirectory) ? kSuccess : kPathNotFound;
  // A search reads its directory itself.
  if (use == NameUse::kPattern) return kSuccess;
  if (use == NameUse::kExisting) {
    const DirectoryEntry* entry = nullptr;
    ErrorCode error = PresentEntry(resolved.hostDirectory, resolved.name.field, false, entry);
    if (error == kPathNotFound) return error;
    if (entry != nullptr) {
      resolved.exists = true;
      resolved.entry = *entry;
    }
    return kSuccess;
  }
  // A new name is looked up in the table as it stands. When the host has one of the spellings
  // it would be made under, another program made it since the directory was read: it is read
  // again, so that the name finds that file instead of making a twin of it. A name the run gave
  // in a directory it has not read is found without reading it.
  const DirectoryEntry* entry = GivenEntry(resolved.hostDirectory, resolved.name.field);
  if (entry == nullptr) {
    const NameTable* table = nullptr;
    if (DirectoryTable(resolved.hostDirectory, table) != pc::HostError::kNone) return kPathNotFound;
    entry = table->FindShort(resolved.name.field);
    if (entry == nullptr && HostHasAny(resolved.hostDirectory, NewHostNamesOf(resolved.name, *table))) {
      if (RereadDirectory(resolved.hostDirectory, table) != pc::HostError::kNone) return kPathNotFound;
      entry = table->FindShort(resolved.name.field);
    }
    if (entry == nullptr) {
      resolved.newHostNames = NewHostNamesOf(resolved.name, *table);
      return kSuccess;
    }
  }
  if (entry->present) {
    resolved.exists = true;
    resolved.entry = *entry;
  } else {
    // A name given to a host name means that host name alone: made again, it is made so.
    resolved.newHostNames = {entry->hostName};
  }
  return kSuccess;
}

ErrorCode ResolveDirectory(std::string_view path, uint8_t& drive, std::vector<std::string>& components,
                          std::string& hostPath) {
  ParsedPath parsed;
  if (ErrorCode error = ParsePath(path, parsed)) return error;
  if (!parsed.last.empty() && !ApplyDirectoryComponent(parsed.last, parsed.directory)) return kPathNotFound;
  if (ErrorCode error = WalkDirectories(parsed.drive, parsed.directory, hostPath)) return error;
  if (!IsDirectory(hostPath)) return kPathNotFound;
  drive = parsed.drive;
  components = std::move(parsed.directory);
  return kSuccess;
}

ErrorCode ResolveKnownDirectory(std::string_view path, std::string& hostDirectory) {
  ParsedPath parsed;
  if (ErrorCode error = ParsePath(path, parsed)) return error;
  if (!parsed.last.empty() && !ApplyDirectoryComponent(parsed.last, parsed.directory)) return kPathNotFound;
  if (ErrorCode error = WalkDirectories(parsed.drive, parsed.directory, hostDirectory)) return error;
  // Only a directory has a table: a read or a name given there found one.
  return KnownTable(hostDirectory) != nullptr || IsDirectory(hostDirectory) ? kSuccess : kPathNotFound;
}

ErrorCode HostDirectoryOf(uint8_t drive, const std::vector<std::string>& components, std::string& hostPath) {
  if (ErrorCode error = WalkDirectories(drive, components, hostPath)) return error;
  return IsDirectory(hostPath) ? kSuccess : kPathNotFound;
}

}  // namespace dos
