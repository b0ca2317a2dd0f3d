#include "platform/dos/internal/name_table.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace dos {
namespace {

// Entries added by the program wait unsorted until this many, or until an ordered walk.
constexpr std::size_t kPendingLimit = 32;
constexpr uint32_t kEmptySlot = UINT32_MAX;

std::size_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

}  // namespace

void NameTable::ShortNameIndex::Reserve(std::size_t entries, const std::vector<DirectoryEntry>& all) {
  std::size_t wanted = 16;
  while (wanted < entries * 2) wanted *= 2;
  if (wanted <= slots_.size()) return;
  std::vector<uint32_t> old = std::move(slots_);
  slots_.assign(wanted, kEmptySlot);
  used_ = 0;
  for (uint32_t index : old)
    if (index != kEmptySlot) Insert(index, all);
}

std::size_t NameTable::ShortNameIndex::SlotOf(std::string_view shortName, const std::vector<DirectoryEntry>& all) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = HashOf(shortName) & mask;
  while (slots_[slot] != kEmptySlot && all[slots_[slot]].shortName != shortName) slot = (slot + 1) & mask;
  return slot;
}

void NameTable::ShortNameIndex::Grow(const std::vector<DirectoryEntry>& all) {
  if (slots_.empty() || (used_ + 1) * 2 > slots_.size()) Reserve(used_ + 1, all);
}

bool NameTable::ShortNameIndex::Insert(uint32_t index, const std::vector<DirectoryEntry>& all) {
  Grow(all);
  std::size_t slot = SlotOf(all[index].shortName, all);
  if (slots_[slot] != kEmptySlot) return false;
  slots_[slot] = index;
  ++used_;
  return true;
}

const DirectoryEntry* NameTable::ShortNameIndex::Find(std::string_view shortName,
                                                      const std::vector<DirectoryEntry>& all) const {
  if (slots_.empty()) return nullptr;
  std::size_t slot = SlotOf(shortName, all);
  return slots_[slot] == kEmptySlot ? nullptr : &all[slots_[slot]];
}

void NameTable::Merge(std::vector<pc::HostListedEntry> listing) {
  std::sort(listing.begin(), listing.end(),
            [](const pc::HostListedEntry& a, const pc::HostListedEntry& b) { return a.name < b.name; });
  SortPending();
  std::vector<uint32_t> unnamed;
  if (entries_.empty()) {
    // The first read: the listing in order is the table.
    entries_.reserve(listing.size());
    for (pc::HostListedEntry& listed : listing) entries_.push_back(DirectoryEntry{std::move(listed.name), {}, listed.type});
    sorted_.resize(entries_.size());
    std::iota(sorted_.begin(), sorted_.end(), 0u);
    unnamed = sorted_;
  } else {
    // One walk over the entries known and the entries listed, both in order of host names.
    std::size_t known = 0, listed = 0;
    while (known < sorted_.size() || listed < listing.size()) {
      int order = known == sorted_.size()     ? 1
                  : listed == listing.size() ? -1
                                             : entries_[sorted_[known]].hostName.compare(listing[listed].name);
      if (order <= 0) {
        DirectoryEntry& entry = entries_[sorted_[known++]];
        entry.present = order == 0;
        if (order == 0) entry.type = listing[listed++].type;
      } else {
        unnamed.push_back(Append(DirectoryEntry{std::move(listing[listed].name), {}, listing[listed].type}));
        ++listed;
      }
    }
    // Both lists are in order of host names: one merge orders them all.
    std::size_t middle = sorted_.size();
    sorted_.insert(sorted_.end(), unnamed.begin(), unnamed.end());
    std::inplace_merge(sorted_.begin(), sorted_.begin() + static_cast<std::ptrdiff_t>(middle), sorted_.end(),
                       [this](uint32_t a, uint32_t b) { return entries_[a].hostName < entries_[b].hostName; });
  }
  Name(unnamed);
  ++generation_;
}

uint32_t NameTable::Append(DirectoryEntry entry) {
  entries_.push_back(std::move(entry));
  return static_cast<uint32_t>(entries_.size() - 1);
}

void NameTable::Name(const std::vector<uint32_t>& unnamed) {
  byShortName_.Reserve(entries_.size(), entries_);
  // Plain names first, so that a real name wins over an alias of the same spelling.
  std::vector<uint32_t> needAlias;
  for (uint32_t index : unnamed) {
    DirectoryEntry& entry = entries_[index];
    entry.shortName = ValidShortName(entry.hostName);
    if (entry.shortName.empty() || !byShortName_.Insert(index, entries_)) {
      entry.shortName.clear();
      needAlias.push_back(index);
    }
  }
  auto taken = [this](const std::string& alias) { return byShortName_.Holds(alias, entries_); };
  for (uint32_t index : needAlias) {
    DirectoryEntry& entry = entries_[index];
    entry.shortName = numbers_.Next(entry.hostName, taken);
    // All numbers of its prefix spent: the entry stays without a DOS name.
    if (!entry.shortName.empty()) byShortName_.Insert(index, entries_);
  }
}

bool NameTable::Add(const std::string& hostName, const std::string& shortName, pc::HostEntryType type) {
  const DirectoryEntry* byShort = FindShort(shortName);
  const DirectoryEntry* byHost = FindHost(hostName);
  if (byShort != byHost) return false;  // each name is bound, but not to the other
  if (byShort != nullptr) {
    DirectoryEntry& entry = entries_[static_cast<std::size_t>(byShort - entries_.data())];
    entry.present = true;
    entry.type = type;
  } else {
    uint32_t index = Append(DirectoryEntry{hostName, shortName, type});
    byShortName_.Insert(index, entries_);
    pending_.push_back(index);
    if (pending_.size() > kPendingLimit) SortPending();
  }
  ++generation_;
  return true;
}

void NameTable::Remove(std::string_view shortName) {
  const DirectoryEntry* found = FindShort(shortName);
  if (found == nullptr) return;
  entries_[static_cast<std::size_t>(found - entries_.data())].present = false;
  ++generation_;
}

const DirectoryEntry* NameTable::FindShort(std::string_view shortName) const {
  return byShortName_.Find(shortName, entries_);
}

const DirectoryEntry* NameTable::FindHost(std::string_view hostName) const {
  for (uint32_t index : pending_)
    if (entries_[index].hostName == hostName) return &entries_[index];
  auto place = std::lower_bound(sorted_.begin(), sorted_.end(), hostName,
                                [this](uint32_t a, std::string_view name) { return entries_[a].hostName < name; });
  if (place == sorted_.end() || entries_[*place].hostName != hostName) return nullptr;
  return &entries_[*place];
}

std::size_t NameTable::Size() const {
  SortPending();
  return sorted_.size();
}

const DirectoryEntry& NameTable::At(std::size_t position) const { return entries_[sorted_[position]]; }

std::size_t NameTable::UpperBound(std::string_view hostName) const {
  SortPending();
  auto place = std::upper_bound(sorted_.begin(), sorted_.end(), hostName,
                                [this](std::string_view name, uint32_t a) { return name < entries_[a].hostName; });
  return static_cast<std::size_t>(place - sorted_.begin());
}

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
