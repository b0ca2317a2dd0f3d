/*
 * Turns a host directory listing into entries with DOS names, and derives paths and attributes
 * from them. A caller reads a directory, picks an entry by its DOS name, then joins its host name
 * to the directory for the next host call.
 */
#include "platform/dos_directory.h"

#include <algorithm>

#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/machine.h"

namespace dos {

pc::HostError ReadDirectory(const std::string& hostDirectory, std::vector<DirectoryEntry>& entries) {
  entries.clear();
  std::vector<std::string> names;
  pc::HostError error = pc::CurrentMachine().files->ListDirectory(hostDirectory, names);
  if (error != pc::HostError::kNone) return error;
  // Alias numbers follow this order, so sorting keeps them independent of the order in which the
  // host lists the names.
  std::sort(names.begin(), names.end());
  std::vector<std::string> shortNames = AssignShortNames(names);
  entries.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    entries.push_back(DirectoryEntry{std::move(names[i]), std::move(shortNames[i])});
  return pc::HostError::kNone;
}

// The result points into `entries`, so it is valid only until that vector is changed or refilled.
const DirectoryEntry* FindShortName(const std::vector<DirectoryEntry>& entries, std::string_view shortName) {
  for (const DirectoryEntry& entry : entries)
    if (entry.shortName == shortName) return &entry;
  return nullptr;
}

std::string JoinHostPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (path.empty() || path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

uint8_t AttributesOf(std::string_view hostName, const pc::HostEntryInfo& info) {
  uint8_t attributes = 0;
  if (!hostName.empty() && hostName.front() == '.') attributes |= kHidden;
  switch (info.kind) {
    case pc::HostKind::kDirectory:
      attributes |= kDirectory;
      break;
    case pc::HostKind::kRegular:
      attributes |= kArchive;
      // Only regular files get this bit: a directory without write permission shows just as a
      // directory.
      if (!info.writable) attributes |= kReadOnly;
      break;
    case pc::HostKind::kOther:
      attributes |= kSystem;
      break;
  }
  return attributes;
}

}  // namespace dos
