// Reading and writing screen files: a header record and one 90-byte record per object.
#include <string>

#include "designer/design_table.h"
#include "designer/menu.h"
#include "designer/menu_texts.h"
#include "designer/safe_save.h"
#include "platform/dos.h"

namespace {

constexpr uint8_t kReadAccess = 0;
constexpr uint8_t kFromStart = 0;
constexpr uint8_t kFromEnd = 2;

// The length of an open file, its pointer back at the start; false when it cannot be told.
bool FileLength(uint16_t handle, uint32_t& length) {
  uint32_t start = 0;
  return dos::SeekFile(handle, kFromEnd, 0, length) == dos::kSuccess &&
         dos::SeekFile(handle, kFromStart, 0, start) == dos::kSuccess;
}

bool ReadRecord(uint16_t handle, DesignRec& rec) {
  uint8_t bytes[kDesignRecBytes];
  uint16_t done = 0;
  if (dos::ReadFile(handle, bytes, kDesignRecBytes, done) != dos::kSuccess) return false;
  if (done != kDesignRecBytes) return false;
  rec = DecodeDesignRec(bytes);
  return true;
}

// The screen window as the header keeps it, taken as stored.
void TakeScreenWindow(const DesignRec& header) {
  LeftCol = header.Row;
  RightCol = header.Col;
  Background = header.Atr;
  const auto packed = static_cast<uint16_t>(header.Len);
  BottomRow = static_cast<int16_t>(packed & 0xFF);
  TopRow = static_cast<int16_t>(packed >> 8);
}

ScreenFileOutcome NotValid(uint16_t handle) {
  MenuMessage(kNotAValidScreenFile);
  ClearDesign();
  EntryCount = 1;
  dos::CloseFile(handle);
  return ScreenFileOutcome::kNotValid;
}

// Reads the objects after the header until the file or the table ends.
ScreenFileOutcome ReadObjects(uint16_t handle, uint32_t records) {
  uint32_t read = 1;
  while (read < records && EntryCount < MaxEntries) {
    ++EntryCount;
    if (!ReadRecord(handle, DesignTable[EntryCount])) return NotValid(handle);
    ++read;
  }
  dos::CloseFile(handle);
  if (read < records) return ScreenFileOutcome::kTooManyRecords;
  return ScreenFileOutcome::kLoaded;
}

// The records of the design as the file holds them; deleted entries are left out.
std::string DesignBytes() {
  std::string bytes;
  for (int n = 1; n <= EntryCount && n <= MaxEntries; ++n) {
    if (DesignTable[n].Typ == 'X') continue;
    uint8_t record[kDesignRecBytes];
    EncodeDesignRec(DesignTable[n], record);
    bytes.append(reinterpret_cast<const char*>(record), kDesignRecBytes);
  }
  return bytes;
}

}  // namespace

ScreenFileOutcome ReadScreenFile(std::string_view name) {
  ClearDesign();
  uint16_t handle = 0;
  if (dos::OpenFile(name, kReadAccess, handle) != dos::kSuccess) {
    EntryCount = 1;
    return ScreenFileOutcome::kNotOpened;
  }
  uint32_t length = 0;
  if (!FileLength(handle, length) || length < kDesignRecBytes || length % kDesignRecBytes != 0)
    return NotValid(handle);
  DesignRec header{};
  if (!ReadRecord(handle, header) || !HasScreenFileMarker(header)) return NotValid(handle);
  TakeScreenWindow(header);
  DesignTable[1] = header;
  EntryCount = 1;
  const ScreenFileOutcome outcome = ReadObjects(handle, length / kDesignRecBytes);
  if (outcome != ScreenFileOutcome::kLoaded) {
    ClearDesign();
    EntryCount = 1;
  }
  return outcome;
}

bool WriteScreenFile(std::string_view name) { return WriteFileSafely(name, DesignBytes()); }
