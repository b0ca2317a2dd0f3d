/*
 * Keeps a name table for each host directory path in one shared map and lists a directory on the
 * host at first need, then again only on request or when a host name is not found present. Reads
 * go through one helper that fills the map, while the program's own changes and given names are
 * put into the tables directly. The table pointers handed out point into that map, so they end
 * when the tables are forgotten. DOS attributes are worked out separately, from the host's entry
 * data.
 */
#include "platform/dos/internal/directory.h"

#include <unordered_map>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/host/host_paths.h"
#include "platform/pc/machine.h"

namespace dos {
namespace {

// By host path: what a name meant in a directory it still means there, whatever directory is
// at that path now. The tables live as long as the program; at its end the system frees them.
struct Directory {
  NameTable table;
  bool read = false;  // until then the table holds only the names that copies gave there
};
using Directories = std::unordered_map<std::string, Directory>;
Directories& directories = *new Directories;

pc::HostError Read(const std::string& hostDirectory, NameTable& table) {
  pc::HostListing listing;
  if (pc::HostError error = pc::CurrentFiles().ListDirectory(hostDirectory, listing); error != pc::HostError::kNone)
    return error;
  // Reached only with a complete listing, so a failed one leaves the names already known
  // untouched.
  table.Merge(std::move(listing.entries));
  return pc::HostError::kNone;
}

pc::HostError Table(const std::string& hostDirectory, bool again, const NameTable*& table) {
  table = nullptr;
  auto [place, added] = directories.try_emplace(hostDirectory);
  if (again || !place->second.read) {
    if (pc::HostError error = Read(hostDirectory, place->second.table); error != pc::HostError::kNone) {
      // Only a place made by this call is dropped; an older one stays, since it may hold names
      // given earlier.
      if (added) directories.erase(place);
      return error;
    }
    place->second.read = true;
  }
  // Map elements do not move when the map grows, so this pointer outlasts later insertions.
  table = &place->second.table;
  return pc::HostError::kNone;
}

}  // namespace

pc::HostError DirectoryTable(const std::string& hostDirectory, const NameTable*& table) {
  return Table(hostDirectory, false, table);
}

pc::HostError RereadDirectory(const std::string& hostDirectory, const NameTable*& table) {
  return Table(hostDirectory, true, table);
}

bool DirectoryRead(const std::string& hostDirectory) {
  auto place = directories.find(hostDirectory);
  return place != directories.end() && place->second.read;
}

const NameTable* KnownTable(const std::string& hostDirectory) {
  auto place = directories.find(hostDirectory);
  return place == directories.end() ? nullptr : &place->second.table;
}

const DirectoryEntry* PresentHostEntry(const std::string& hostDirectory, std::string_view hostName) {
  const NameTable* table = nullptr;
  // The kept table is tried first; a miss may only mean that it is stale, so the second pass lists
  // the directory again before giving up.
  for (bool again : {false, true}) {
    if (Table(hostDirectory, again, table) != pc::HostError::kNone) return nullptr;
    const DirectoryEntry* entry = table->FindHost(hostName);
    if (entry != nullptr && entry->present) return entry;
  }
  return nullptr;
}

void NoteAdded(const std::string& hostDirectory, const std::string& hostName, const std::string& shortName,
               pc::HostEntryType type) {
  auto place = directories.find(hostDirectory);
  // A table that does not take the entry as made learns it at its next read.
  if (place != directories.end()) place->second.table.Add(hostName, shortName, type);
}

void NoteRemoved(const std::string& hostDirectory, std::string_view shortName) {
  if (auto place = directories.find(hostDirectory); place != directories.end()) place->second.table.Remove(shortName);
}

const DirectoryEntry* GiveName(const std::string& hostDirectory, const std::string& hostName) {
  // May create the directory's place with `read` still false, so the next table request still
  // lists it and merges into the names given here.
  return directories[hostDirectory].table.Give(hostName);
}

bool RenameGone(const std::string& hostDirectory, std::string_view shortName, const std::string& hostName) {
  auto place = directories.find(hostDirectory);
  return place != directories.end() && place->second.table.RenameGone(shortName, hostName);
}

void ForgetDirectories() { directories.clear(); }

// Bits add up: a regular file ".profile" that may not be written gets 0x02 | 0x20 | 0x01 = 0x23.
uint8_t AttributesOf(const std::string& hostDirectory, std::string_view hostName, const pc::HostEntryInfo& info) {
  uint8_t attributes = 0;
  if (!hostName.empty() && hostName.front() == '.') attributes |= kHidden;
  switch (info.kind) {
    case pc::HostKind::kDirectory:
      attributes |= kDirectory;
      break;
    case pc::HostKind::kRegular:
      attributes |= kArchive;
      // Any error counts as read-only, not just a refusal.
      if (pc::CurrentFiles().MayWrite(pc::JoinHostPath(hostDirectory, hostName)) != pc::HostError::kNone)
        attributes |= kReadOnly;
      break;
    case pc::HostKind::kOther:
      attributes |= kSystem;
      break;
  }
  return attributes;
}

}  // namespace dos
