// The DOS names of one host directory for the whole run. The first read names the entries as
// AssignShortNames does; from then on a DOS name, once given to a host name, means that host
// name alone until the program ends: an entry that goes (deleted, renamed, removed from
// outside) stays in the table as gone, still holding its name, so that no other file is ever
// named by it, and it takes that name again if its host name comes back. A new host name gets
// its plain 8.3 form when no host name holds it, else the smallest alias never given in the
// run. Pure bookkeeping: the host is asked by the directory cache (dos/directory.h).
//
// Names are given when they are first asked for: a lookup or a walk in order gives each entry
// it answers with the name that naming the whole read would give it, and names the rest only
// when that name depends on them. So a large directory that a copy only puts files into is
// never named, nor even sorted.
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
  bool named = true;      // false only inside the table, for an entry not asked for yet
};

class NameTable {
 public:
  // Takes the host's entries as they are now, in any order: entries not listed are gone, listed
  // ones present again, new ones named (in sorted order of host names, plain names first).
  void Merge(std::vector<pc::HostListedEntry> listing);
  // The program made `hostName` under the DOS name `shortName`, or it is there again. False,
  // and nothing changes, when either name is bound to another one: the next read names the
  // entry.
  bool Add(const std::string& hostName, const std::string& shortName, pc::HostEntryType type);
  // The program removed the entry of this DOS name: it is gone and keeps its name.
  void Remove(std::string_view shortName);
  // Gives a host name that the table does not have the DOS name it would get if it came now,
  // and keeps that name for it as for an entry that has gone, so that a file made under that
  // name is made under this host name. nullptr when no name is left for it.
  // Pre: FindHost(hostName) == nullptr.
  const DirectoryEntry* Give(const std::string& hostName);

  // The host refused the host name of an entry that has gone (no file can be made under it
  // there): the entry takes `hostName` instead, under the same DOS name. False, and nothing
  // changes, when the entry is present or another entry has that host name.
  bool RenameGone(std::string_view shortName, const std::string& hostName);

  // The entry a DOS name (upper case) or a host name is bound to, present or gone; nullptr
  // when none is.
  const DirectoryEntry* FindShort(std::string_view shortName) const;
  const DirectoryEntry* FindHost(std::string_view hostName) const;
  // The present entry of this host name, else the present one whose host name differs from it
  // only in the case of ASCII letters (the first in sorted order); nullptr when there is none.
  const DirectoryEntry* FindPresentIgnoringCase(std::string_view hostName) const;
  // Whether another present entry's host name differs from this one only in the case of ASCII
  // letters (a case twin, such as T.TXT beside t.txt).
  bool HasCaseTwin(std::string_view hostName) const;

  // Every entry, present and gone, in sorted order of host names: positions 0 .. Size() - 1,
  // the first after a host name by UpperBound. Positions hold until the next change.
  std::size_t Size() const;
  const DirectoryEntry& At(std::size_t position) const;
  std::size_t UpperBound(std::string_view hostName) const;
  // Counts the changes, so that a reader can tell that its positions still hold.
  uint64_t Generation() const { return generation_; }

 private:
  // Entry indices by a 32-bit hash of a key, in open addressing. A byte of the hash stands
  // beside each slot, in an array of its own that is small enough to stay in the cache: a
  // probe reads an entry only when that byte agrees, and finds a free slot without reading
  // more. A growth asks `rehash` for the hash of each index it moves.
  class HashIndex {
   public:
    static constexpr uint32_t kNone = UINT32_MAX;
    // Room for `count` indices without a growth.
    template <typename Rehash>
    void Reserve(std::size_t count, Rehash rehash);
    // The first index of this hash for which `matches` holds; kNone when there is none.
    template <typename Matches>
    uint32_t Find(uint32_t hash, Matches matches) const;
    // Every index of this hash for which `matches` holds, in turn, until `visit` returns false.
    template <typename Matches, typename Visit>
    void ForEach(uint32_t hash, Matches matches, Visit visit) const;
    // One probe: false when an index of this hash matches, else `index` is put in and true.
    template <typename Matches, typename Rehash>
    bool Claim(uint32_t hash, uint32_t index, Matches matches, Rehash rehash);
    // Puts `index` in beside any others of the same key.
    template <typename Rehash>
    void Insert(uint32_t hash, uint32_t index, Rehash rehash);

   private:
    static constexpr uint8_t kFree = 0;
    static uint8_t TagOf(uint32_t hash);
    // The free slot where an index of this hash goes. Pre: a free slot is left.
    std::size_t FreeSlot(uint32_t hash) const;
    std::vector<uint8_t> tags_;
    std::vector<uint32_t> indices_;
    std::size_t used_ = 0;
  };

  // The hashes an index's growth asks for again.
  auto ShortNameHash() const;
  auto HostNameHash() const;
  uint32_t Append(DirectoryEntry entry) const;
  // Orders every entry by host name, those added since the last order included.
  void SortAll() const;
  // Gives the entry its name, and the others first where its name depends on them.
  void NameEntry(uint32_t index) const;
  // Names every entry not named yet, in sorted order: plain names first, then aliases.
  void NameAll() const;
  void Name(const std::vector<uint32_t>& unnamed) const;
  bool ClaimName(uint32_t index, const std::string& shortName) const;
  // The entry not named yet that the plain name `shortName` (upper case, no '~') goes to: the
  // first in sorted order of those whose host name is it but for case; kNone when none is.
  uint32_t PlainNameHolder(std::string_view shortName) const;
  void IndexHostNames() const;
  const DirectoryEntry* Named(uint32_t index) const;

  // Lookups name entries and order them as they first need to: what they give never changes.
  mutable std::vector<DirectoryEntry> entries_;
  // The entries by host name: `sorted_` in order, when `ordered_`, and the ones added since it
  // was ordered in `pending_`.
  mutable std::vector<uint32_t> sorted_;
  mutable std::vector<uint32_t> pending_;
  mutable bool ordered_ = true;
  mutable HashIndex byShortName_;
  // By host name with the ASCII letters in upper case, once a lookup by host name needs it.
  mutable HashIndex byHostName_;
  mutable bool hostNamesIndexed_ = false;
  // Every entry has its name.
  mutable bool allNamed_ = true;
  mutable AliasNumbers numbers_;
  uint64_t generation_ = 0;
};

}  // namespace dos
