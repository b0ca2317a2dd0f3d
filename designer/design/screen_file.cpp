// Reading and writing screen files: a header record and one 90-byte record per object.
#include <algorithm>
#include <cstring>
#include <string>

#include "designer/common/menu_texts.h"
#include "designer/common/shared_routines.h"
#include "designer/design/design_table.h"
#include "designer/design/safe_save.h"
#include "platform/dos/dos.h"

namespace {

constexpr uint8_t kReadAccess = 0;
constexpr uint8_t kFromStart = 0;
constexpr uint8_t kFromEnd = 2;
constexpr std::size_t kMaxFileBytes = static_cast<std::size_t>(MaxEntries) * kDesignRecBytes;

// The length of an open file, its pointer back at the start; false when it cannot be told.
bool FileLength(uint16_t handle, uint32_t& length) {
  uint32_t start = 0;
  return dos::SeekFile(handle, kFromEnd, 0, length) == dos::kSuccess &&
         dos::SeekFile(handle, kFromStart, 0, start) == dos::kSuccess;
}

// The first records of an open file, as many as the table takes; false when they cannot be
// read whole.
bool ReadFirstRecords(uint16_t handle, uint32_t length, std::string& bytes) {
  bytes.resize(std::min<std::size_t>(length, kMaxFileBytes));
  uint16_t done = 0;
  return dos::ReadFile(handle, bytes.data(), static_cast<uint16_t>(bytes.size()), done) == dos::kSuccess &&
         done == bytes.size();
}

DesignRec RecordAt(std::string_view bytes, std::size_t index) {
  uint8_t record[kDesignRecBytes];
  std::memcpy(record, bytes.data() + index * kDesignRecBytes, kDesignRecBytes);
  return DecodeDesignRec(record);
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

ScreenFileOutcome Refused(ScreenFileOutcome outcome) {
  ClearDesign();
  EntryCount = 1;
  return outcome;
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

ScreenFileOutcome LoadScreenImage(std::string_view bytes, uint64_t fileLength) {
  ClearDesign();
  EntryCount = 1;
  const std::size_t whole = std::min<uint64_t>(fileLength, kMaxFileBytes);
  if (fileLength < kDesignRecBytes || fileLength % kDesignRecBytes != 0 || bytes.size() != whole)
    return Refused(ScreenFileOutcome::kNotValid);
  const DesignRec header = RecordAt(bytes, 0);
  if (!HasScreenFileMarker(header)) return Refused(ScreenFileOutcome::kNotValid);
  TakeScreenWindow(header);
  DesignTable[1] = header;
  const std::size_t records = bytes.size() / kDesignRecBytes;
  for (std::size_t n = 1; n < records; ++n) DesignTable[++EntryCount] = RecordAt(bytes, n);
  if (fileLength > kMaxFileBytes) return Refused(ScreenFileOutcome::kTooManyRecords);
  return ScreenFileOutcome::kLoaded;
}

ScreenFileOutcome ReadScreenFile(std::string_view name) {
  ClearDesign();
  EntryCount = 1;
  uint16_t handle = 0;
  if (dos::OpenFile(name, kReadAccess, handle) != dos::kSuccess) return ScreenFileOutcome::kNotOpened;
  uint32_t length = 0;
  std::string bytes;
  const bool read = FileLength(handle, length) && length >= kDesignRecBytes && ReadFirstRecords(handle, length, bytes);
  dos::CloseFile(handle);
  const ScreenFileOutcome outcome = read ? LoadScreenImage(bytes, length) : Refused(ScreenFileOutcome::kNotValid);
  if (outcome == ScreenFileOutcome::kNotValid) MenuMessage(kNotAValidScreenFile);
  return outcome;
}

bool WriteScreenFile(std::string_view name) { return WriteFileSafely(name, DesignBytes()); }
