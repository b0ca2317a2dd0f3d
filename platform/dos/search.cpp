// Searches: 1Ah sets the find data block, 4Eh finds the first entry matching a pattern and a
// search attribute, 4Fh the next. A search with wildcards reads its directory as it is now,
// then walks the directory's table in sorted order of host names and hands out one entry at a
// time to the block it started in; only the entries it hands out are looked at on the host. A
// table read again meanwhile is walked on from the last host name handed out.
#include "platform/dos/internal/search.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/internal/dates.h"
#include "platform/host/host_paths.h"
#include "platform/pc/machine.h"

namespace dos {
namespace {

// Searches remembered at once; a program that starts more in other blocks loses the oldest.
constexpr std::size_t kRememberedSearches = 8;

// The published layout of the find data block.
constexpr std::size_t kReservedDrive = 0, kReservedTemplate = 1, kReservedAttribute = 12, kReservedIndex = 13;
constexpr std::size_t kAttributeAt = 21, kTimeAt = 22, kDateAt = 24, kSizeAt = 26, kNameAt = 30;
constexpr std::size_t kNameBytes = 13;
// Sizes above what a signed 32-bit count holds are shown as its largest value, as free space
// is capped: a DOS program never sees a negative size.
constexpr uint64_t kLargestSize = 0x7FFFFFFF;

// Entries a search answers only when its attribute asks for them.
constexpr uint8_t kSpecialAttributes = kHidden | kSystem | kDirectory;

struct Search {
  FindData* block = nullptr;
  uint8_t drive = 0;
  std::string hostDirectory;
  std::string searchTemplate;
  std::string exactName;  // the one DOS name a template without '?' can match
  uint8_t attributes = 0;
  std::string lastHostName;  // of the entry handed out last
  bool started = false;
  bool done = false;
  // Where the walk stands in the table, while its generation is the same.
  const NameTable* table = nullptr;
  uint64_t generation = 0;
  std::size_t position = 0;
  uint16_t handedOut = 0;
};

struct SearchState {
  FindData defaultBlock;  // the block used before the program sets one
  FindData* block = nullptr;
  std::deque<Search> searches;
};

SearchState state;

FindData* CurrentBlock() { return state.block != nullptr ? state.block : &state.defaultBlock; }

void PutWord(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void Fill(const Search& search, const DirectoryEntry& entry, const pc::HostEntryInfo& info, uint8_t attribute,
          FindData& block) {
  std::memset(block.bytes, 0, sizeof block.bytes);
  block.bytes[kReservedDrive] = static_cast<uint8_t>(search.drive + 1);
  std::memcpy(block.bytes + kReservedTemplate, search.searchTemplate.data(), 11);
  block.bytes[kReservedAttribute] = search.attributes;
  PutWord(block.bytes + kReservedIndex, search.handedOut);
  block.bytes[kAttributeAt] = attribute;
  DosStamp stamp = DosStampOf(info.modified);
  PutWord(block.bytes + kTimeAt, stamp.time);
  PutWord(block.bytes + kDateAt, stamp.date);
  auto size = static_cast<uint32_t>(info.kind == pc::HostKind::kRegular ? std::min(info.size, kLargestSize) : 0);
  PutWord(block.bytes + kSizeAt, static_cast<uint16_t>(size));
  PutWord(block.bytes + kSizeAt + 2, static_cast<uint16_t>(size >> 16));
  std::memcpy(block.bytes + kNameAt, entry.shortName.data(), std::min(entry.shortName.size(), kNameBytes - 1));
}

// Whether the listing alone shows that the search attribute keeps an entry out: read-only and
// archive never do; hidden, system and directory entries need their bit.
bool ListedAsLeftOut(const DirectoryEntry& entry, uint8_t attributes) {
  uint8_t known = !entry.hostName.empty() && entry.hostName.front() == '.' ? kHidden : 0;
  if (entry.type == pc::HostEntryType::kDirectory) known |= kDirectory;
  if (entry.type == pc::HostEntryType::kOther) known |= kSystem;
  return (known & kSpecialAttributes & ~attributes) != 0;
}

// Hands out the entry if it is one the search answers. A link, or an entry of a type the
// listing did not tell, is known only once it is looked at.
bool TryEntry(Search& search, const DirectoryEntry& entry, FindData& block) {
  if (!entry.present || entry.shortName.empty() || ListedAsLeftOut(entry, search.attributes)) return false;
  if (!MatchesTemplate(entry.shortName, search.searchTemplate)) return false;
  pc::HostEntryInfo info;
  if (pc::CurrentMachine().files->Stat(pc::JoinHostPath(search.hostDirectory, entry.hostName), info) !=
      pc::HostError::kNone)
    return false;  // gone since the listing
  uint8_t attribute = AttributesOf(search.hostDirectory, entry.hostName, info);
  if ((attribute & kSpecialAttributes & ~search.attributes) != 0) return false;
  Fill(search, entry, info, attribute, block);
  ++search.handedOut;
  search.lastHostName = entry.hostName;
  return true;
}

// The next entry of the search into the block; false after the last.
bool Advance(Search& search, FindData& block) {
  if (search.done) return false;
  const NameTable* table = nullptr;
  if (DirectoryTable(search.hostDirectory, table) != pc::HostError::kNone) return false;
  if (!search.exactName.empty()) {
    // Only one entry can match: looked up by its name, handed out once. A name the table does
    // not have present may have come since the directory was read.
    search.done = true;
    const DirectoryEntry* entry = table->FindShort(search.exactName);
    if ((entry == nullptr || !entry->present) && RereadDirectory(search.hostDirectory, table) == pc::HostError::kNone)
      entry = table->FindShort(search.exactName);
    return entry != nullptr && TryEntry(search, *entry, block);
  }
  if (table != search.table || table->Generation() != search.generation)
    search.position = search.started ? table->UpperBound(search.lastHostName) : 0;
  search.started = true;
  bool found = false;
  std::size_t size = table->Size();
  while (!found && search.position < size) found = TryEntry(search, table->At(search.position++), block);
  search.table = table;
  search.generation = table->Generation();
  if (!found) search.done = true;
  return found;
}

void Forget(FindData* block) {
  std::erase_if(state.searches, [block](const Search& search) { return search.block == block; });
}

}  // namespace

void ResetSearches() { state = SearchState{}; }

void SetDiskTransferAddress(FindData* block) { state.block = block; }

ErrorCode FindFirst(std::string_view pattern, uint8_t attributes) {
  FindData* block = CurrentBlock();
  Forget(block);
  ResolvedPath resolved;
  if (ErrorCode error = ResolvePath(pattern, NameUse::kPattern, resolved)) return error;
  // Nothing to match: a path that ends in its directory, or a search for volume labels, of
  // which these disks have none.
  if (!resolved.hasName || attributes == kVolumeLabel) return kNoMoreFiles;
  Search search;
  search.block = block;
  search.drive = resolved.drive;
  search.hostDirectory = resolved.hostDirectory;
  search.searchTemplate = SearchTemplate(resolved.name);
  if (search.searchTemplate.find('?') == std::string::npos) search.exactName = resolved.name.field;
  search.attributes = attributes;
  // A listing shows the directory as it is now.
  const NameTable* table = nullptr;
  pc::HostError read = search.exactName.empty() ? RereadDirectory(search.hostDirectory, table)
                                                : DirectoryTable(search.hostDirectory, table);
  if (read != pc::HostError::kNone) return kPathNotFound;
  if (!Advance(search, *block)) return kNoMoreFiles;
  state.searches.push_back(std::move(search));
  if (state.searches.size() > kRememberedSearches) state.searches.pop_front();
  return kSuccess;
}

ErrorCode FindNext() {
  FindData* block = CurrentBlock();
  auto search = std::find_if(state.searches.begin(), state.searches.end(),
                             [block](const Search& s) { return s.block == block; });
  if (search == state.searches.end()) return kNoMoreFiles;
  if (!Advance(*search, *block)) {
    state.searches.erase(search);
    return kNoMoreFiles;
  }
  return kSuccess;
}

}  // namespace dos
