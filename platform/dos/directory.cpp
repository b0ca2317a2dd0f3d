#include "platform/dos/directory.h"

#include <map>
#include <utility>

#include "platform/dos.h"
#include "platform/machine.h"

namespace dos {
namespace {

struct CachedDirectory {
  NameTable names;
  pc::HostDirectoryStamp stamp;  // as the table last matched the directory
  // The listing began later than the directory's last change by more than the file system's
  // time step, so a later change shows in the stamp. Until then every use reads again.
  bool trusted = false;
};

// By device and inode: two paths to one directory (two drives over it, a link) share a table.
using DirectoryKey = std::pair<uint64_t, uint64_t>;
std::map<DirectoryKey, CachedDirectory> directories;

pc::HostError Read(const std::string& hostDirectory, const pc::HostDirectoryStamp& stamp, CachedDirectory& cached) {
  pc::HostListing listing;
  if (pc::HostError error = pc::CurrentFiles().ListDirectory(hostDirectory, listing); error != pc::HostError::kNone)
    return error;
  cached.names.Merge(std::move(listing.entries));
  cached.stamp = stamp;
  cached.trusted = listing.startedNs - stamp.changedNs > stamp.granularityNs;
  return pc::HostError::kNone;
}

pc::HostError Table(const std::string& hostDirectory, bool force, const NameTable*& table) {
  table = nullptr;
  pc::HostDirectoryStamp stamp;
  if (pc::HostError error = pc::CurrentFiles().StatDirectory(hostDirectory, stamp); error != pc::HostError::kNone)
    return error;
  auto [place, added] = directories.try_emplace(DirectoryKey{stamp.device, stamp.inode});
  CachedDirectory& cached = place->second;
  if (added || force || !cached.trusted || !cached.stamp.SameAs(stamp)) {
    if (pc::HostError error = Read(hostDirectory, stamp, cached); error != pc::HostError::kNone) {
      if (added) directories.erase(place);
      return error;
    }
  }
  table = &cached.names;
  return pc::HostError::kNone;
}

// The cached table of a directory the program just changed, with the stamp it has now; nullptr
// when the directory was never read or is gone.
CachedDirectory* Changed(const std::string& hostDirectory) {
  pc::HostDirectoryStamp stamp;
  if (pc::CurrentFiles().StatDirectory(hostDirectory, stamp) != pc::HostError::kNone) return nullptr;
  auto place = directories.find(DirectoryKey{stamp.device, stamp.inode});
  if (place == directories.end()) return nullptr;
  place->second.stamp = stamp;
  return &place->second;
}

}  // namespace

pc::HostError DirectoryTable(const std::string& hostDirectory, const NameTable*& table) {
  return Table(hostDirectory, false, table);
}

pc::HostError RereadDirectory(const std::string& hostDirectory, const NameTable*& table) {
  return Table(hostDirectory, true, table);
}

void NoteAdded(const std::string& hostDirectory, const std::string& hostName, const std::string& shortName,
               pc::HostEntryType type) {
  CachedDirectory* cached = Changed(hostDirectory);
  if (cached == nullptr) return;
  const DirectoryEntry* sameHost = cached->names.FindHost(hostName);
  if (sameHost != nullptr && sameHost->shortName == shortName) return;  // made again under its own name
  if (sameHost != nullptr || cached->names.FindShort(shortName) != nullptr) {
    cached->trusted = false;  // the table did not match the host after all: the next use reads it
    return;
  }
  cached->names.Add(hostName, shortName, type);
}

void NoteRemoved(const std::string& hostDirectory, std::string_view shortName) {
  if (CachedDirectory* cached = Changed(hostDirectory)) cached->names.Remove(shortName);
}

void ForgetDirectories() { directories.clear(); }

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
      if (!info.writable) attributes |= kReadOnly;
      break;
    case pc::HostKind::kOther:
      attributes |= kSystem;
      break;
  }
  return attributes;
}

}  // namespace dos
