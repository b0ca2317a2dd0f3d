#include "platform/dos/internal/name_table.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>

#include "platform/pc/ascii.h"

namespace dos {
namespace {

uint32_t HashOf(std::string_view key) {
  const std::size_t hash = std::hash<std::string_view>{}(key);
  return static_cast<uint32_t>(hash ^ (static_cast<uint64_t>(hash) >> 32));
}

// Host names that differ only in the case of ASCII letters have one key. A host name is at
// most 255 bytes; one longer still hashes, by its first 255.
uint32_t FoldedHashOf(std::string_view hostName) {
  char folded[255];
  const std::size_t length = std::min(hostName.size(), sizeof folded);
  for (std::size_t i = 0; i < length; ++i) folded[i] = pc::AsciiUpper(hostName[i]);
  return HashOf(std::string_view(folded, length));
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (pc::AsciiUpper(a[i]) != pc::AsciiUpper(b[i])) return false;
  return true;
}

// A plain name that no alias can ever be: aliases always hold a '~'.
bool NoAliasCanBe(std::string_view shortName) { return shortName.find('~') == std::string_view::npos; }

// The first eight bytes of a host name as one number that orders as the bytes do.
uint64_t OrderKey(const std::string& hostName) {
  unsigned char bytes[8] = {};
  std::memcpy(bytes, hostName.data(), std::min<std::size_t>(hostName.size(), sizeof bytes));
  uint64_t key = 0;
  for (unsigned char byte : bytes) key = key << 8 | byte;
  return key;
}

}  // namespace

uint8_t NameTable::HashIndex::TagOf(uint32_t hash) {
  const auto tag = static_cast<uint8_t>(hash >> 24);
  return tag == kFree ? 1 : tag;
}

template <typename Rehash>
void NameTable::HashIndex::Reserve(std::size_t count, Rehash rehash) {
  std::size_t wanted = 16;
  while (wanted < count * 2) wanted *= 2;
  if (wanted <= tags_.size()) return;
  std::vector<uint32_t> old = std::move(indices_);
  const std::vector<uint8_t> oldTags = std::move(tags_);
  tags_.assign(wanted, kFree);
  indices_.assign(wanted, kNone);
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (oldTags[i] == kFree) continue;
    const uint32_t hash = rehash(old[i]);
    const std::size_t at = FreeSlot(hash);
    tags_[at] = oldTags[i];
    indices_[at] = old[i];
  }
}

std::size_t NameTable::HashIndex::FreeSlot(uint32_t hash) const {
  const std::size_t mask = tags_.size() - 1;
  std::size_t at = hash & mask;
  while (tags_[at] != kFree) at = (at + 1) & mask;
  return at;
}

template <typename Matches>
uint32_t NameTable::HashIndex::Find(uint32_t hash, Matches matches) const {
  uint32_t found = kNone;
  ForEach(hash, matches, [&found](uint32_t index) {
    found = index;
    return false;
  });
  return found;
}

template <typename Matches, typename Visit>
void NameTable::HashIndex::ForEach(uint32_t hash, Matches matches, Visit visit) const {
  if (tags_.empty()) return;
  const std::size_t mask = tags_.size() - 1;
  const uint8_t tag = TagOf(hash);
  for (std::size_t at = hash & mask; tags_[at] != kFree; at = (at + 1) & mask)
    if (tags_[at] == tag && matches(indices_[at]) && !visit(indices_[at])) return;
}

template <typename Matches, typename Rehash>
bool NameTable::HashIndex::Claim(uint32_t hash, uint32_t index, Matches matches, Rehash rehash) {
  Reserve(used_ + 1, rehash);
  const std::size_t mask = tags_.size() - 1;
  const uint8_t tag = TagOf(hash);
  std::size_t at = hash & mask;
  for (; tags_[at] != kFree; at = (at + 1) & mask)
    if (tags_[at] == tag && matches(indices_[at])) return false;
  tags_[at] = tag;
  indices_[at] = index;
  ++used_;
  return true;
}

template <typename Rehash>
void NameTable::HashIndex::Insert(uint32_t hash, uint32_t index, Rehash rehash) {
  Reserve(used_ + 1, rehash);
  const std::size_t at = FreeSlot(hash);
  tags_[at] = TagOf(hash);
  indices_[at] = index;
  ++used_;
}

auto NameTable::ShortNameHash() const {
  return [this](uint32_t index) { return HashOf(entries_[index].shortName); };
}

auto NameTable::HostNameHash() const {
  return [this](uint32_t index) { return FoldedHashOf(entries_[index].hostName); };
}

void NameTable::Merge(std::vector<pc::HostListedEntry> listing) {
  if (entries_.empty()) {
    // The first read: the listing is the table, named and ordered as lookups ask.
    entries_.reserve(listing.size());
    for (pc::HostListedEntry& listed : listing)
      entries_.push_back(DirectoryEntry{std::move(listed.name), {}, listed.type, true, false});
    allNamed_ = entries_.empty();
    ordered_ = entries_.empty();
    ++generation_;
    return;
  }
  std::sort(listing.begin(), listing.end(),
            [](const pc::HostListedEntry& a, const pc::HostListedEntry& b) { return a.name < b.name; });
  NameAll();
  SortAll();
  // One walk over the entries known and the entries listed, both in order of host names.
  std::vector<uint32_t> unnamed;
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
      unnamed.push_back(Append(DirectoryEntry{std::move(listing[listed].name), {}, listing[listed].type, true, false}));
      ++listed;
    }
  }
  // Both lists are in order of host names: one merge orders them all.
  pending_.clear();
  const std::size_t middle = sorted_.size();
  sorted_.insert(sorted_.end(), unnamed.begin(), unnamed.end());
  std::inplace_merge(sorted_.begin(), sorted_.begin() + static_cast<std::ptrdiff_t>(middle), sorted_.end(),
                     [this](uint32_t a, uint32_t b) { return entries_[a].hostName < entries_[b].hostName; });
  Name(unnamed);
  ++generation_;
}

uint32_t NameTable::Append(DirectoryEntry entry) const {
  entries_.push_back(std::move(entry));
  const auto index = static_cast<uint32_t>(entries_.size() - 1);
  if (ordered_) pending_.push_back(index);
  if (hostNamesIndexed_) byHostName_.Insert(FoldedHashOf(entries_[index].hostName), index, HostNameHash());
  return index;
}

void NameTable::SortAll() const {
  if (!ordered_) {
    // By the first eight bytes held beside each entry, so that most comparisons read no entry.
    struct Keyed {
      uint64_t key;
      uint32_t index;
    };
    std::vector<Keyed> keyed(entries_.size());
    for (uint32_t i = 0; i < keyed.size(); ++i) keyed[i] = Keyed{OrderKey(entries_[i].hostName), i};
    auto before = [this](const Keyed& a, const Keyed& b) {
      if (a.key != b.key) return a.key < b.key;
      return entries_[a.index].hostName < entries_[b.index].hostName;
    };
    // A directory made in order is often listed in order, or in the reverse order.
    if (std::is_sorted(keyed.rbegin(), keyed.rend(), before)) std::reverse(keyed.begin(), keyed.end());
    if (!std::is_sorted(keyed.begin(), keyed.end(), before)) std::sort(keyed.begin(), keyed.end(), before);
    sorted_.resize(keyed.size());
    for (std::size_t i = 0; i < keyed.size(); ++i) sorted_[i] = keyed[i].index;
    pending_.clear();
    ordered_ = true;
    return;
  }
  if (pending_.empty()) return;
  auto byHostName = [this](uint32_t a, uint32_t b) { return entries_[a].hostName < entries_[b].hostName; };
  std::sort(pending_.begin(), pending_.end(), byHostName);
  const std::size_t middle = sorted_.size();
  sorted_.insert(sorted_.end(), pending_.begin(), pending_.end());
  std::inplace_merge(sorted_.begin(), sorted_.begin() + static_cast<std::ptrdiff_t>(middle), sorted_.end(),
                     byHostName);
  pending_.clear();
}

bool NameTable::ClaimName(uint32_t index, const std::string& shortName) const {
  bool claimed = byShortName_.Claim(
      HashOf(shortName), index, [this, &shortName](uint32_t held) { return entries_[held].shortName == shortName; },
      ShortNameHash());
  if (claimed) {
    entries_[index].shortName = shortName;
    entries_[index].named = true;
  }
  return claimed;
}

void NameTable::NameAll() const {
  if (allNamed_) return;
  SortAll();
  std::vector<uint32_t> unnamed;
  unnamed.reserve(sorted_.size());
  for (uint32_t index : sorted_)
    if (!entries_[index].named) unnamed.push_back(index);
  Name(unnamed);
  allNamed_ = true;
}

void NameTable::Name(const std::vector<uint32_t>& unnamed) const {
  byShortName_.Reserve(entries_.size(), ShortNameHash());
  // Plain names first, so that a real name wins over an alias of the same spelling.
  std::vector<uint32_t> needAlias;
  for (uint32_t index : unnamed) {
    std::string plain = ValidShortName(entries_[index].hostName);
    if (plain.empty() || !ClaimName(index, plain)) needAlias.push_back(index);
  }
  for (uint32_t index : needAlias) {
    DirectoryEntry& entry = entries_[index];
    // All numbers of its prefix spent: the entry stays without a DOS name.
    entry.named = true;
    numbers_.Next(entry.hostName, [this, index](const std::string& alias) { return ClaimName(index, alias); });
  }
}

uint32_t NameTable::PlainNameHolder(std::string_view shortName) const {
  if (ValidShortName(shortName) != shortName) return HashIndex::kNone;
  IndexHostNames();
  uint32_t holder = HashIndex::kNone;
  byHostName_.ForEach(
      FoldedHashOf(shortName),
      [this, shortName](uint32_t index) {
        return !entries_[index].named && EqualIgnoringCase(entries_[index].hostName, shortName);
      },
      [this, &holder](uint32_t index) {
        if (holder == HashIndex::kNone || entries_[index].hostName < entries_[holder].hostName) holder = index;
        return true;
      });
  return holder;
}

void NameTable::NameEntry(uint32_t index) const {
  if (entries_[index].named) return;
  // A plain name that no alias can be goes to the first, in sorted order, of the host names
  // that are it but for case, as a naming of them all would give it; any other name depends
  // on more entries than those.
  std::string plain = ValidShortName(entries_[index].hostName);
  if (!plain.empty() && NoAliasCanBe(plain) && FindShort(plain) == &entries_[index]) return;
  NameAll();
}

const DirectoryEntry* NameTable::Named(uint32_t index) const {
  if (index == HashIndex::kNone) return nullptr;
  NameEntry(index);
  return &entries_[index];
}

void NameTable::IndexHostNames() const {
  if (hostNamesIndexed_) return;
  byHostName_.Reserve(entries_.size(), HostNameHash());
  for (uint32_t i = 0; i < entries_.size(); ++i) byHostName_.Insert(FoldedHashOf(entries_[i].hostName), i, HostNameHash());
  hostNamesIndexed_ = true;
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
    uint32_t index = Append(DirectoryEntry{hostName, {}, type, true, false});
    ClaimName(index, shortName);
    entries_[index].named = true;
  }
  ++generation_;
  return true;
}

const DirectoryEntry* NameTable::Give(const std::string& hostName) {
  std::string plain = ValidShortName(hostName);
  uint32_t index = HashIndex::kNone;
  if (!plain.empty() && FindShort(plain) == nullptr) {
    index = Append(DirectoryEntry{hostName, {}, pc::HostEntryType::kUnknown, false, false});
    ClaimName(index, plain);
  } else {
    // Aliases are handed out in order: every entry has its name before a new one gets one.
    NameAll();
    index = Append(DirectoryEntry{hostName, {}, pc::HostEntryType::kUnknown, false, true});
    numbers_.Next(hostName, [this, index](const std::string& alias) { return ClaimName(index, alias); });
  }
  ++generation_;
  return entries_[index].shortName.empty() ? nullptr : &entries_[index];
}

bool NameTable::RenameGone(std::string_view shortName, const std::string& hostName) {
  const DirectoryEntry* found = FindShort(shortName);
  if (found == nullptr || found->present || FindHost(hostName) != nullptr) return false;
  const auto index = static_cast<uint32_t>(found - entries_.data());
  // The entry moves to its new place in the order; the index of host names finds it by its new
  // name, and its old slot no longer matches anything.
  if (ordered_) {
    SortAll();
    sorted_.erase(std::find(sorted_.begin(), sorted_.end(), index));
    pending_.push_back(index);
  }
  entries_[index].hostName = hostName;
  byHostName_.Insert(FoldedHashOf(hostName), index, HostNameHash());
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
  const uint32_t hash = HashOf(shortName);
  auto holds = [this, shortName](uint32_t index) { return entries_[index].shortName == shortName; };
  uint32_t index = byShortName_.Find(hash, holds);
  if (index != HashIndex::kNone || allNamed_) return index == HashIndex::kNone ? nullptr : &entries_[index];
  if (!NoAliasCanBe(shortName)) {
    NameAll();
    index = byShortName_.Find(hash, holds);
    return index == HashIndex::kNone ? nullptr : &entries_[index];
  }
  index = PlainNameHolder(shortName);
  if (index == HashIndex::kNone) return nullptr;
  ClaimName(index, std::string(shortName));
  return &entries_[index];
}

const DirectoryEntry* NameTable::FindHost(std::string_view hostName) const {
  IndexHostNames();
  return Named(byHostName_.Find(FoldedHashOf(hostName),
                                [this, hostName](uint32_t index) { return entries_[index].hostName == hostName; }));
}

const DirectoryEntry* NameTable::FindPresentIgnoringCase(std::string_view hostName) const {
  IndexHostNames();
  uint32_t found = HashIndex::kNone;
  byHostName_.ForEach(
      FoldedHashOf(hostName),
      [this, hostName](uint32_t index) {
        return entries_[index].present && EqualIgnoringCase(entries_[index].hostName, hostName);
      },
      [this, hostName, &found](uint32_t index) {
        const std::string& name = entries_[index].hostName;
        if (found == HashIndex::kNone || name == hostName ||
            (entries_[found].hostName != hostName && name < entries_[found].hostName))
          found = index;
        return true;
      });
  return Named(found);
}

bool NameTable::HasCaseTwin(std::string_view hostName) const {
  IndexHostNames();
  bool twin = false;
  byHostName_.ForEach(
      FoldedHashOf(hostName),
      [this, hostName](uint32_t index) {
        const DirectoryEntry& entry = entries_[index];
        return entry.present && entry.hostName != hostName && EqualIgnoringCase(entry.hostName, hostName);
      },
      [&twin](uint32_t) {
        twin = true;
        return false;
      });
  return twin;
}

std::size_t NameTable::Size() const {
  SortAll();
  return sorted_.size();
}

const DirectoryEntry& NameTable::At(std::size_t position) const {
  // A walk in order shows the entries' names one after the other: they are all given at once.
  NameAll();
  return entries_[sorted_[position]];
}

std::size_t NameTable::UpperBound(std::string_view hostName) const {
  SortAll();
  auto place = std::upper_bound(sorted_.begin(), sorted_.end(), hostName,
                                [this](std::string_view name, uint32_t a) { return name < entries_[a].hostName; });
  return static_cast<std::size_t>(place - sorted_.begin());
}

}  // namespace dos
