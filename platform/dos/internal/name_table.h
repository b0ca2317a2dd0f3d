// The DOS names of one host directory for the whole run. The first read names the entries as
// AssignShortNames does; from then on a DOS name, once given to a host name, means that host
// name alone until the program ends: an entry that goes (deleted, renamed, removed from
// outside) stays in the table as gone, still holding its name, so that no other file is ever
// named by it, and it takes that name again if its host name comes back. A new host name gets
// its plain 8.3 form when no host name holds it, else the smallest alias never given in the
// run. Pure bookkeeping: the host is asked by the directory cache (dos/directory.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_names.h"
#include "platform/pc/host_files.h"

namespace dos {

struct DirectoryEntry {
  std::string hostName;
  std::string shortName;  // "FOO.TXT", or an alias such as "LONGNA~1.TXT"; empty when none was left
  pc::HostEntryType type = pc::HostEntryType::kUnknown;  // as the directory's listing said
  bool present = true;    // in the directory as last read, or made by the program since
};

class NameTable {
 public:
  // Takes the host's entries as they are now, in any order: entries not listed are gone, listed
  // ones present again, new ones named (in sorted order of host names, plain names first).
  void Merge(std::vector<pc::HostListedEntry> listing);
  // The program made `hostName` under the DOS name `shortName`. False, and nothing changes,
  // when either name is bound to another one: the next read names the entry.
  bool Add(const std::string& hostName, const std::string& shortName, pc::HostEntryType type);
  // The program removed the entry of this DOS name: it is gone and keeps its name.
  void Remove(std::string_view shortName);

  // The entry a DOS name (upper case) or a host name is bound to, present or gone; nullptr
  // when none is.
  const DirectoryEntry* FindShort(std::string_view shortName) const;
  const DirectoryEntry* FindHost(std::string_view hostName) const;

  // Every entry, present and gone, in sorted order of host names: positions 0 .. Size() - 1,
  // the first after a host name by UpperBound. Positions hold until the next change.
  std::size_t Size() const;
  const DirectoryEntry& At(std::size_t position) const;
  std::size_t UpperBound(std::string_view hostName) const;
  // Counts the changes, so that a reader can tell that its positions still hold.
  uint64_t Generation() const { return generation_; }

 private:
  // Entries by DOS name: open addressing over entry indices.
  class ShortNameIndex {
   public:
    void Reserve(std::size_t entries, const std::vector<DirectoryEntry>& all);
    // False when an entry already holds the name.
    bool Insert(uint32_t index, const std::vector<DirectoryEntry>& all);
    const DirectoryEntry* Find(std::string_view shortName, const std::vector<DirectoryEntry>& all) const;
    bool Holds(std::string_view shortName, const std::vector<DirectoryEntry>& all) const {
      return Find(shortName, all) != nullptr;
    }

   private:
    std::size_t SlotOf(std::string_view shortName, const std::vector<DirectoryEntry>& all) const;
    void Grow(const std::vector<DirectoryEntry>& all);
    std::vector<uint32_t> slots_;
    std::size_t used_ = 0;
  };

  void Name(const std::vector<uint32_t>& unnamed);
  void SortPending() const;
  uint32_t Append(DirectoryEntry entry);

  std::vector<DirectoryEntry> entries_;
  // The entries by host name: `sorted_` in order, and the ones added since it was last ordered
  // in `pending_`.
  mutable std::vector<uint32_t> sorted_;
  mutable std::vector<uint32_t> pending_;
  ShortNameIndex byShortName_;
  AliasNumbers numbers_;
  uint64_t generation_ = 0;
};

}  // namespace dos
