// One host directory as DOS sees it: its entries in a stable order with their 8.3 names, and
// the DOS attributes of an entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_files.h"

namespace dos {

struct DirectoryEntry {
  std::string hostName;
  std::string shortName;  // "FOO.TXT", or an alias such as "LONGNA~1.TXT"
};

// The entries of a host directory sorted by host name, each with its DOS name.
pc::HostError ReadDirectory(const std::string& hostDirectory, std::vector<DirectoryEntry>& entries);

// The entry whose DOS name is `shortName` (upper case), or nullptr.
const DirectoryEntry* FindShortName(const std::vector<DirectoryEntry>& entries, std::string_view shortName);

// `directory` + '/' + `name`, without doubling the separator after the host root.
std::string JoinHostPath(std::string_view directory, std::string_view name);

// The DOS attributes of an entry: a name starting with '.' is hidden, a file the user may
// not write is read-only, anything that is neither a file nor a directory is a system entry,
// and every file carries the archive bit.
uint8_t AttributesOf(std::string_view hostName, const pc::HostEntryInfo& info);

}  // namespace dos
