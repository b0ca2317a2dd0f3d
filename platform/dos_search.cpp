// Searches: 1Ah sets the find data block, 4Eh finds the first entry matching a pattern and a
// search attribute, 4Fh the next. A search's matches are taken when it starts, in the sorted
// order of the directory, and handed out one by one to the block it started in.
#include "platform/dos_search.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_dates.h"
#include "platform/dos_paths.h"
#include "platform/machine.h"

namespace dos {
namespace {

// Searches remembered at once; a program that starts more in other blocks loses the oldest.
constexpr std::size_t kRememberedSearches = 8;

// The published layout of the find data block.
constexpr std::size_t kReservedDrive = 0, kReservedTemplate = 1, kReservedAttribute = 12, kReservedIndex = 13;
constexpr std::size_t kAttributeAt = 21, kTimeAt = 22, kDateAt = 24, kSizeAt = 26, kNameAt = 30;
constexpr std::size_t kNameBytes = 13;

// Entries a search answers only when its attribute asks for them.
constexpr uint8_t kSpecialAttributes = kHidden | kSystem | kDirectory;

struct Found {
  std::string name;
  uint8_t attribute = 0;
  DosStamp stamp;
  uint32_t size = 0;
};

struct Search {
  FindData* block = nullptr;
  uint8_t drive = 0;
  std::string searchTemplate;
  uint8_t attributes = 0;
  std::vector<Found> found;
  std::size_t next = 0;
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

void Fill(const Search& search, std::size_t index, FindData& block) {
  const Found& found = search.found[index];
  std::memset(block.bytes, 0, sizeof block.bytes);
  block.bytes[kReservedDrive] = static_cast<uint8_t>(search.drive + 1);
  std::memcpy(block.bytes + kReservedTemplate, search.searchTemplate.data(), 11);
  block.bytes[kReservedAttribute] = search.attributes;
  PutWord(block.bytes + kReservedIndex, static_cast<uint16_t>(index));
  block.bytes[kAttributeAt] = found.attribute;
  PutWord(block.bytes + kTimeAt, found.stamp.time);
  PutWord(block.bytes + kDateAt, found.stamp.date);
  PutWord(block.bytes + kSizeAt, static_cast<uint16_t>(found.size));
  PutWord(block.bytes + kSizeAt + 2, static_cast<uint16_t>(found.size >> 16));
  std::memcpy(block.bytes + kNameAt, found.name.data(), std::min(found.name.size(), kNameBytes - 1));
}

// The matching entries of the directory that the search attribute lets through. Read-only and
// archive never keep an entry out; hidden, system and directory entries need their bit.
std::vector<Found> Matches(const ResolvedPath& resolved, const std::string& searchTemplate, uint8_t attributes) {
  std::vector<Found> found;
  pc::HostFiles& files = *pc::CurrentMachine().files;
  for (const DirectoryEntry& entry : resolved.entries) {
    if (!MatchesTemplate(entry.shortName, searchTemplate)) continue;
    pc::HostEntryInfo info;
    if (files.Stat(JoinHostPath(resolved.hostDirectory, entry.hostName), info) != pc::HostError::kNone) continue;
    uint8_t attribute = AttributesOf(entry.hostName, info);
    if ((attribute & kSpecialAttributes & ~attributes) != 0) continue;
    uint32_t size = info.kind == pc::HostKind::kRegular
                        ? static_cast<uint32_t>(std::min<uint64_t>(info.size, std::numeric_limits<uint32_t>::max()))
                        : 0;
    found.push_back(Found{entry.shortName, attribute, DosStampOf(info.modified), size});
  }
  return found;
}

void Forget(FindData* block) {
  std::erase_if(state.searches, [block](const Search& search) { return search.block == block; });
}

}  // namespace

void ResetSearches() { state = SearchState{}; }

void SetDiskTransferAddress(FindData* block) { state.block = block; }

uint16_t FindFirst(std::string_view pattern, uint8_t attributes) {
  FindData* block = CurrentBlock();
  Forget(block);
  ResolvedPath resolved;
  if (uint16_t error = ResolvePath(pattern, NameUse::kPattern, resolved)) return error;
  // Nothing to match: a path that ends in its directory, or a search for volume labels, of
  // which these disks have none.
  if (!resolved.hasName || attributes == kVolumeLabel) return kNoMoreFiles;
  Search search;
  search.block = block;
  search.drive = resolved.drive;
  search.searchTemplate = SearchTemplate(resolved.name);
  search.attributes = attributes;
  search.found = Matches(resolved, search.searchTemplate, attributes);
  if (search.found.empty()) return kNoMoreFiles;
  Fill(search, 0, *block);
  search.next = 1;
  state.searches.push_back(std::move(search));
  if (state.searches.size() > kRememberedSearches) state.searches.pop_front();
  return kSuccess;
}

uint16_t FindNext() {
  FindData* block = CurrentBlock();
  auto search = std::find_if(state.searches.begin(), state.searches.end(),
                             [block](const Search& s) { return s.block == block; });
  if (search == state.searches.end()) return kNoMoreFiles;
  if (search->next >= search->found.size()) {
    state.searches.erase(search);
    return kNoMoreFiles;
  }
  Fill(*search, search->next, *block);
  ++search->next;
  return kSuccess;
}

}  // namespace dos
