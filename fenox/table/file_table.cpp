#include "fenox/table/file_table.h"

#include <cstring>
#include <string_view>

#include "fenox/services/disk_services.h"
#include "fenox/table/file_spec.h"
#include "fenox/table/sweep_state.h"
#include "fenox/table/tagging.h"
#include "platform/pc/heap.h"

FileTableRecord FileTable;

namespace {

// The name as DOS wrote it into the find data block, never read past the block.
std::string_view FoundName() {
  const char* name = findData.Name();
  return std::string_view(name, strnlen(name, sizeof findData.bytes - 30));
}

}  // namespace

void FileTableInit() {
  for (DirEntry*& entry : FileTable.entries) entry = nullptr;
  FileTable.count = 0;
}

int32_t KilobytesOf(int32_t bytes) { return static_cast<int32_t>((static_cast<int64_t>(bytes) + 1023) / 1024); }

bool IsDirectory(const DirEntry& entry) { return (entry.attr & dos::kDirectory) != 0; }

void SetEntryName(DirEntry& entry, const Name12& name) {
  std::size_t length = name.size() < sizeof entry.name - 1 ? name.size() : sizeof entry.name - 1;
  std::memcpy(entry.name, name.data(), length);
  entry.name[length] = '\0';
}

bool AddEntry() {
  auto* entry = static_cast<DirEntry*>(pc::HeapAllocate(sizeof(DirEntry)));
  if (entry == nullptr) return false;
  FileTable.entries[FileTable.count++] = entry;
  // DOS's names hold no control characters, so a name that does not parse means that its
  // spec record found no memory: the scan ends as it does for the entry itself.
  Name12 name;
  bool named = NormalizeName(FoundName(), name);
  // "." and ".." have no name before their dot, so their Name12 begins with a blank.
  if (!named || name[0] == ' ') {
    pc::HeapFree(entry, sizeof(DirEntry));
    FileTable.entries[--FileTable.count] = nullptr;
    return named;
  }
  SetEntryName(*entry, name);
  entry->size = static_cast<int32_t>(findData.Size());
  entry->sizeK = KilobytesOf(entry->size);
  entry->date = findData.Date();
  entry->time = findData.Time();
  entry->attr = findData.Attribute();
  entry->mark = kUntagged;
  return true;
}

void FreeEntries() {
  for (int i = 0; i < FileTable.count; ++i) {
    pc::HeapFree(FileTable.entries[i], sizeof(DirEntry));
    FileTable.entries[i] = nullptr;
  }
}

void RemoveEntry(int& index) {
  if (index < 0 || index >= FileTable.count) return;
  DirEntry* entry = FileTable.entries[index];
  SetMark(*entry, kUntagged);  // a tagged entry leaves the totals with it
  pc::HeapFree(entry, sizeof(DirEntry));
  for (int i = index; i + 1 < FileTable.count; ++i) FileTable.entries[i] = FileTable.entries[i + 1];
  FileTable.entries[--FileTable.count] = nullptr;
  if (index >= FileTable.count) index = 0;
}
