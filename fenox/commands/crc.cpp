#include "fenox/commands/crc.h"

#include <array>
#include <string>
#include <string_view>

#include "fenox/services/console_services.h"
#include "fenox/services/file_services.h"
#include "fenox/services/formatting.h"
#include "fenox/services/string_services.h"
#include "fenox/table/banner.h"
#include "fenox/table/file_table.h"
#include "fenox/table/listing_pages.h"
#include "fenox/table/sweep_state.h"
#include "platform/pc/heap.h"

namespace {

constexpr uint16_t kCrcFeedback = 0xA097;

constexpr std::string_view kOpenError = "\nError opening file for CRC: ";
constexpr std::string_view kReadError = "I/O error\n";

// One byte exactly as the checksum is defined: remember bit 15, shift left, add the byte to
// the low half alone (a carry never reaches the high byte), fold in 0xA097 when the bit was 1.
constexpr uint16_t CrcStep(uint16_t crc, uint8_t byte) {
  bool feedback = (crc & 0x8000) != 0;
  auto shifted = static_cast<uint16_t>(crc << 1);
  auto sum = static_cast<uint16_t>((shifted & 0xFF00) | ((shifted + byte) & 0x00FF));
  return feedback ? static_cast<uint16_t>(sum ^ kCrcFeedback) : sum;
}

// The same checksum four bytes a step, with only the low byte worked byte by byte. The high
// byte need not be kept: its bit 7, which decides the feedback, is bit 7 of the low byte eight
// steps earlier, changed by the feedbacks of one and of three steps before (0xA0 touches bits 7
// and 5 of the high byte). So four top bits of the low byte from eight to five steps back and
// the last three feedbacks decide the next four feedbacks, and a table holds them.
//
// The table's index: the four top bits in bits 0 to 3 (the oldest in bit 3), and the last three
// feedbacks in bits 4 to 6 (the last in bit 4).
constexpr uint32_t kTopBits = 0x0F;
constexpr int kFeedbackShift = 4;

struct alignas(32) FeedbackEntry {
  uint32_t lowMasks[4];   // what the low byte takes at each of the four steps, 0x97 or 0
  uint32_t feedbackBits;  // the feedbacks after the four steps, in their place in the index
};

constexpr std::array<FeedbackEntry, 128> FeedbackTable() {
  std::array<FeedbackEntry, 128> table{};
  for (uint32_t index = 0; index < table.size(); ++index) {
    uint32_t feedbacks = index >> kFeedbackShift;
    FeedbackEntry entry{};
    for (int k = 0; k < 4; ++k) {
      uint32_t feedback = ((index >> (3 - k)) ^ feedbacks ^ (feedbacks >> 2)) & 1;
      entry.lowMasks[k] = feedback != 0 ? kCrcFeedback & 0xFFu : 0;
      feedbacks = ((feedbacks << 1) | feedback) & 0x07;
    }
    entry.feedbackBits = feedbacks << kFeedbackShift;
    table[index] = entry;
  }
  return table;
}
constexpr std::array<FeedbackEntry, 128> kFeedbackTable = FeedbackTable();

// Four bytes into the low byte (which may carry bits above bit 7 that never count); returns
// the low byte's top bits before each of them, the first in bit 3. Each top bit is gathered
// where it stands (bit 7) and moved down once at the end, so that a step costs the chain two
// instructions and the gathering two more beside it.
inline uint32_t FourLowSteps(uint32_t& low, const uint8_t* bytes, const uint32_t (&masks)[4]) {
  uint32_t tops = low & 0x80;
  low = (low * 2 + bytes[0]) ^ masks[0];
  tops = tops * 2 + (low & 0x80);
  low = (low * 2 + bytes[1]) ^ masks[1];
  tops = tops * 2 + (low & 0x80);
  low = (low * 2 + bytes[2]) ^ masks[2];
  tops = tops * 2 + (low & 0x80);
  low = (low * 2 + bytes[3]) ^ masks[3];
  return tops >> 7;
}

// The checksum as the four-byte steps carry it.
struct FourByteState {
  uint32_t low;
  // The high byte's bits taken as the top bits that made it, with no feedback since.
  uint32_t olderTops;   // eight to five steps back
  uint32_t recentTops;  // four to one steps back
  uint32_t feedbackBits;
};

constexpr FourByteState StateOf(uint16_t crc) { return {crc & 0xFFu, crc >> 12 & kTopBits, crc >> 8 & kTopBits, 0}; }

inline void FourBytes(FourByteState& state, const uint8_t* bytes) {
  const FeedbackEntry& entry = kFeedbackTable[state.olderTops | state.feedbackBits];
  state.feedbackBits = entry.feedbackBits;
  state.olderTops = state.recentTops;
  state.recentTops = FourLowSteps(state.low, bytes, entry.lowMasks);
}

constexpr uint16_t CrcOf(const FourByteState& state) {
  uint32_t high = state.olderTops << 4 | state.recentTops;
  uint32_t feedbacks = state.feedbackBits >> kFeedbackShift;
  if (feedbacks & 1) high ^= 0xA0;
  if (feedbacks & 2) high ^= 0x40;
  if (feedbacks & 4) high ^= 0x80;
  return static_cast<uint16_t>((high & 0xFF) << 8 | (state.low & 0xFF));
}

// Pre: `count` is a multiple of 4.
uint16_t UpdateCrcByFours(const uint8_t* buffer, int count, uint16_t crc) {
  FourByteState state = StateOf(crc);
  for (const uint8_t* bytes = buffer; bytes != buffer + count; bytes += 4) FourBytes(state, bytes);
  return CrcOf(state);
}

}  // namespace

uint16_t UpdateCrc(const uint8_t* buffer, int count, uint16_t crc) {
  int whole = count - count % 4;
  if (whole > 0) crc = UpdateCrcByFours(buffer, whole, crc);
  for (int i = whole; i < count; ++i) crc = CrcStep(crc, buffer[i]);
  return crc;
}

bool ChecksumOpenFile(int handle, uint8_t* buffer, uint16_t& crc) {
  FlushConsole();  // the checksum of a large file takes a while: what was said so far shows now
  ProgressBegin(handle, 1);
  bool read = true;
  for (;;) {
    int got = ReadFile(handle, buffer, kFileBlockSize);
    if (got <= 0) {
      read = got == 0;
      break;
    }
    crc = UpdateCrc(buffer, got, crc);
    ProgressAdvance(got);
  }
  ProgressEnd();
  return read;
}

bool CrcFile(int index) {
  const DirEntry& entry = *FileTable.entries[index];
  std::string path = SweepState.viewedPath + entry.name;
  SqueezeBlanks(path);
  UpperCase(path);
  int handle = OpenFile(path, "r");
  if (handle < 0) {
    PutString(kOpenError);
    PutString(path);
    PutString("\n\n");
    return false;
  }
  auto* buffer = static_cast<uint8_t*>(pc::HeapAllocate(kFileBlockSize));
  if (buffer == nullptr) {
    PutString(kNoBufferSpace);
    CloseFile(handle);
    return false;
  }
  uint16_t crc = 0;
  bool read = ChecksumOpenFile(handle, buffer, crc);
  CloseFile(handle);
  pc::HeapFree(buffer, kFileBlockSize);
  if (!read) {
    PutString(kReadError);
    return false;
  }
  PrintHex(crc >> 8, 2, '0');
  PutChar(' ');
  PrintHex(crc & 0xFF, 2, '0');
  PrintNumber(entry.size, 8, ' ');
  PutString(" chars\n");
  return true;
}

void CrcList(char prefix) {
  PrintSelectionTitle("N] CRC for ", prefix, "tagged files\n\n");
  ListSelectedEntries(prefix, [](int index) {
    ShowEntry(index);
    PutString(" CRC = ");
    CrcFile(index);
  });
}
