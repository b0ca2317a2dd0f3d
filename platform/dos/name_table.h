// The DOS names of one host directory for the whole run. The first read names the entries as
// AssignShortNames does; from then on an entry (a host name) keeps its DOS name whatever comes
// and goes beside it. An alias that an entry gives up is retired: no other entry is ever named
// by it, so that a name the user has seen never comes to mean another file. A new entry gets
// its plain 8.3 form when no entry holds it, else the smallest alias never used in the run.
// Pure bookkeeping: the host is asked by the directory cache (dos/directory.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos_names.h"
#include "platform/host_files.h"

namespace dos {

struct DirectoryEntry {
  std::string hostName;
  std::string shortName;  // "FOO.TXT", or an alias such as "LONGNA~1.TXT"
  pc::HostEntryType type = pc::HostEntryType::kUnknown;  // as the directory's listing said
};

class NameTable {
 public:
  // Takes the host's entries as they are now, in any order: entries no longer there give up
  // their names, new ones are named (in sorted order of host names, plain names first).
  void Merge(std::vector<pc::HostListedEntry> listing);
  // The program made `hostName` under the DOS name `shortName`, which becomes its name even
  // when an alias of that spelling was retired. Pre: no entry holds either name.
  void Add(const std::string& hostName, const std::string& shortName, pc::HostEntryType type);
  // The program removed the entry of this DOS name; an alias is retired.
  void Remove(std::string_view shortName);

  // The entry that a DOS name (upper case) or a host name names, or nullptr.
  const DirectoryEntry* FindShort(std::string_view shortName) const;
  const DirectoryEntry* FindHost(std::string_view hostName) const;
  // Whether some entry held this DOS name in the run and gave it up.
  bool Freed(std::string_view shortName) const;

  // The entries in sorted order of host names: positions 0 .. Size() - 1, the first after a
  // host name by UpperBound. Positions hold until the next change.
  std::size_t Size() const;
  const DirectoryEntry& At(std::size_t position) const;
  std::size_t UpperBound(std::string_view hostName) const;
  // Counts the changes, so that a reader can tell that its positions still hold.
  uint64_t Generation() const { return generation_; }

 private:
  void Name(std::vector<uint32_t>& unnamed);
  void Free(const DirectoryEntry& entry);
  // The index of a place for a new entry: one given up before, else a new one at the end.
  uint32_t NewEntry();
  void SortPending() const;

  std::vector<DirectoryEntry> entries_;
  // The present entries by host name: `sorted_` in order, and the ones added since it was last
  // ordered in `pending_`.
  mutable std::vector<uint32_t> sorted_;
  mutable std::vector<uint32_t> pending_;
  std::vector<uint32_t> holes_;  // entries given up, whose places a new entry may take
  std::unordered_map<std::string, uint32_t> byShortName_;
  // Names given up in the run: true for an alias, which stays retired.
  std::unordered_map<std::string, bool> freed_;
  AliasNumbers numbers_;
  uint64_t generation_ = 0;
};

}  // namespace dos
