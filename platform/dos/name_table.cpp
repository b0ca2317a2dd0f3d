/*
 * Maps the host names of one directory to DOS short names and back, and keeps names already given
 * stable while the directory changes. Entries sit in slots whose indexes the other containers
 * share: one list sorted by host name, one of additions still waiting to be sorted, and a map by
 * short name. Merge brings in a whole host listing and has Name give short names to the newcomers,
 * while Add and Remove record single changes. Each of these changes moves the generation on.
 */
#include "platform/dos/name_table.h"

#include <algorithm>

namespace dos {
namespace {

// Entries added by the program wait unsorted until this many, or until an ordered walk.
constexpr std::size_t kPendingLimit = 32;

// No flag is stored: an entry has an alias when its short name is not the one its host name would
// give by itself.
bool IsAlias(const DirectoryEntry& entry) { return entry.shortName != ValidShortName(entry.hostName); }

}  // namespace

void NameTable::Merge(std::vector<pc::HostListedEntry> listing) {
  // Sorting also makes newcomers get their alias numbers in host name order, whatever order the
  // host listed them in.
  std::sort(listing.begin(), listing.end(),
            [](const pc::HostListedEntry& a, const pc::HostListedEntry& b) { return a.name < b.name; });
  SortPending();
  // One walk over the entries known and the entries listed, both in order of host names.
  std::vector<uint32_t> kept;
  std::vector<uint32_t> gone;
  std::vector<std::size_t> arrived;
  kept.reserve(sorted_.size());
  std::size_t known = 0, listed = 0;
  while (known < sorted_.size() || listed < listing.size()) {
    // A list that has run out sorts last. With A and C known and B and C listed, A is gone, B has
    // arrived and C is kept with its short name.
    int order = known == sorted_.size()     ? 1
                : listed == listing.size() ? -1
                                           : entries_[sorted_[known]].hostName.compare(listing[listed].name);
    if (order == 0) {
      entries_[sorted_[known]].type = listing[listed].type;
      kept.push_back(sorted_[known]);
      ++known;
      ++listed;
    } else if (order < 0) {
      gone.push_back(sorted_[known++]);
    } else {
      arrived.push_back(listed++);
    }
  }
  // Vanished entries are freed before the newcomers are named, so that a newcomer can take over a
  // plain name just given up, and their slots are used again.
  for (uint32_t index : gone) {
    Free(entries_[index]);
    entries_[index] = DirectoryEntry{};
    holes_.push_back(index);
  }
  std::vector<uint32_t> unnamed;
  unnamed.reserve(arrived.size());
  if (entries_.empty()) entries_.reserve(arrived.size());
  for (std::size_t at : arrived) {
    uint32_t index = NewEntry();
    entries_[index] = DirectoryEntry{std::move(listing[at].name), {}, listing[at].type};
    unnamed.push_back(index);
  }
  // Both lists are in order of host names: one merge orders them all.
  sorted_ = std::move(kept);
  std::size_t middle = sorted_.size();
  sorted_.insert(sorted_.end(), unnamed.begin(), unnamed.end());
  std::inplace_merge(sorted_.begin(), sorted_.begin() + static_cast<std::ptrdiff_t>(middle), sorted_.end(),
                     [this](uint32_t a, uint32_t b) { return entries_[a].hostName < entries_[b].hostName; });
  Name(unnamed);
  ++generation_;
}

void NameTable::Name(std::vector<uint32_t>& unnamed) {
  if (byShortName_.empty()) byShortName_.reserve(unnamed.size());
  // Plain names first, so that a real name wins over an alias of the same spelling.
  std::vector<uint32_t> needAlias;
  for (uint32_t index : unnamed) {
    DirectoryEntry& entry = entries_[index];
    std::string plain = ValidShortName(entry.hostName);
    auto freed = plain.empty() ? freed_.end() : freed_.find(plain);
    bool retired = freed != freed_.end() && freed->second;
    // A plain name that once served as an alias is retired: given to another file, it would make
    // an old DOS path lead there. Such an entry gets a numbered alias instead, as does one whose
    // plain name is already held.
    if (plain.empty() || retired || !byShortName_.emplace(plain, index).second) {
      needAlias.push_back(index);
      continue;
    }
    entry.shortName = std::move(plain);
  }
  // An alias must avoid the names given up as well as those in use, so no freed name comes back as
  // an alias.
  auto taken = [this](const std::string& alias) { return byShortName_.count(alias) != 0 || freed_.count(alias) != 0; };
  for (uint32_t index : needAlias) {
    DirectoryEntry& entry = entries_[index];
    entry.shortName = numbers_.Next(entry.hostName, taken);
    // All numbers of its prefix spent: the entry stays without a DOS name.
    if (!entry.shortName.empty()) byShortName_.emplace(entry.shortName, index);
  }
}

// Must run before the slot is blanked, since it reads both names from it.
void NameTable::Free(const DirectoryEntry& entry) {
  if (entry.shortName.empty()) return;
  byShortName_.erase(entry.shortName);
  // The record is made even when the value stays false, because the alias search and Freed test
  // only for its presence. Once true, it stays true.
  bool& retired = freed_[entry.shortName];
  retired = retired || IsAlias(entry);
}

uint32_t NameTable::NewEntry() {
  if (holes_.empty()) {
    entries_.emplace_back();
    return static_cast<uint32_t>(entries_.size() - 1);
  }
  uint32_t index = holes_.back();
  holes_.pop_back();
  return index;
}

void NameTable::Add(const std::string& hostName, const std::string& shortName, pc::HostEntryType type) {
  uint32_t index = NewEntry();
  entries_[index] = DirectoryEntry{hostName, shortName, type};
  // The short name is taken as given, without a check: if another entry held it, lookups would now
  // find the new one.
  byShortName_[shortName] = index;
  pending_.push_back(index);
  if (pending_.size() > kPendingLimit) SortPending();
  ++generation_;
}

void NameTable::Remove(std::string_view shortName) {
  auto found = byShortName_.find(std::string(shortName));
  if (found == byShortName_.end()) return;
  uint32_t index = found->second;
  // An index is in either the waiting list or the sorted one. The search in the latter reads host
  // names through the slots, so it has to come before the slot is blanked.
  if (auto waiting = std::find(pending_.begin(), pending_.end(), index); waiting != pending_.end()) {
    pending_.erase(waiting);
  } else {
    const std::string& hostName = entries_[index].hostName;
    auto place = std::lower_bound(sorted_.begin(), sorted_.end(), hostName,
                                  [this](uint32_t a, const std::string& name) { return entries_[a].hostName < name; });
    if (place != sorted_.end() && *place == index) sorted_.erase(place);
  }
  Free(entries_[index]);
  entries_[index] = DirectoryEntry{};
  holes_.push_back(index);
  ++generation_;
}

// The pointer leads into the slots, so it should not be kept across Add, Remove or Merge.
const DirectoryEntry* NameTable::FindShort(std::string_view shortName) const {
  auto found = byShortName_.find(std::string(shortName));
  return found == byShortName_.end() ? nullptr : &entries_[found->second];
}

const DirectoryEntry* NameTable::FindHost(std::string_view hostName) const {
  // Waiting entries are searched one by one, which spares a sort for each lookup; there are at
  // most 32 between calls.
  for (uint32_t index : pending_)
    if (entries_[index].hostName == hostName) return &entries_[index];
  auto place = std::lower_bound(sorted_.begin(), sorted_.end(), hostName,
                                [this](uint32_t a, std::string_view name) { return entries_[a].hostName < name; });
  if (place == sorted_.end() || entries_[*place].hostName != hostName) return nullptr;
  return &entries_[*place];
}

bool NameTable::Freed(std::string_view shortName) const { return freed_.count(std::string(shortName)) != 0; }

std::size_t NameTable::Size() const {
  SortPending();
  return sorted_.size();
}

// Does not merge waiting entries itself: call Size or UpperBound first, and again after a change.
const DirectoryEntry& NameTable::At(std::size_t position) const { return entries_[sorted_[position]]; }

// The name itself need not be present, so a walk can go on after an entry since removed: among A,
// C and D, both A and B give 1, and C gives 2.
std::size_t NameTable::UpperBound(std::string_view hostName) const {
  SortPending();
  auto place = std::upper_bound(sorted_.begin(), sorted_.end(), hostName,
                                [this](std::string_view name, uint32_t a) { return name < entries_[a].hostName; });
  return static_cast<std::size_t>(place - sorted_.begin());
}

// Changes only where the indexes are kept, not the entries, so the generation stays as it is.
void NameTable::SortPending() const {
  if (pending_.empty()) return;
  auto byHostName = [this](uint32_t a, uint32_t b) { return entries_[a].hostName < entries_[b].hostName; };
  std::sort(pending_.begin(), pending_.end(), byHostName);
  std::size_t middle = sorted_.size();
  sorted_.insert(sorted_.end(), pending_.begin(), pending_.end());
  std::inplace_merge(sorted_.begin(), sorted_.begin() + static_cast<std::ptrdiff_t>(middle), sorted_.end(),
                     byHostName);
  pending_.clear();
}

}  // namespace dos
