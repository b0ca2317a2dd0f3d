/*
 * Computes and prints a 16-bit checksum for files of the table. CrcList picks entries by their
 * mark and hands each index to CrcFile, which opens the file by its full path and carries one
 * running checksum from block to block. The list breaks into pages, of different lengths for
 * screen and printer.
 */
#include "fileops/crc.h"

#include <string>
#include <string_view>

#include "fileops/console_services.h"
#include "fileops/file_services.h"
#include "fileops/formatting.h"
#include "fileops/string_services.h"
#include "platform/heap.h"
#include "sweep/banner.h"
#include "sweep/file_table.h"
#include "sweep/sweep_state.h"

namespace {

constexpr uint16_t kCrcFeedback = 0xA097;
constexpr int kScreenPage = 22;
constexpr int kPrinterPage = 60;
constexpr char kFormFeed = 0x0C;

constexpr std::string_view kOpenError = "\nError opening file for CRC: ";
constexpr std::string_view kNoSpace = "Error allocating space\n";
constexpr std::string_view kReadError = "I/O error\n";
constexpr std::string_view kMore = "[More]\r";
// As many blanks as kMore has visible characters, so that they cover it whole.
constexpr std::string_view kMoreErased = "      \r";

bool SelectedFor(char prefix, const DirEntry& entry) {
  return prefix == '-' ? entry.mark == kTagged : entry.mark != kTagged;
}

// Between two entries of a list: stops the page after its last line until a key.
void EndPage() {
  if (SweepState.printerRequested) {
    PrinterChar(kFormFeed);
    return;
  }
  PutString(kMore);
  GetKey();
  PutString(kMoreErased);
}

}  // namespace

uint16_t UpdateCrc(const uint8_t* buffer, int count, uint16_t crc) {
  unsigned sum = crc;
  for (int i = 0; i < count; ++i) {
    // The top bit is tested before the shift drops it: from 0x8000, the byte 0x01 gives 0x0001,
    // and the feedback turns that into 0xA096.
    unsigned feedback = (sum & 0x8000u) ? kCrcFeedback : 0u;
    unsigned shifted = sum << 1;
    // The byte is added to the low half alone: a carry never reaches the high byte.
    sum = ((shifted & 0xFF00u) | ((shifted + buffer[i]) & 0x00FFu)) ^ feedback;
  }
  return static_cast<uint16_t>(sum);
}

// On false, crc holds the sum of the blocks read so far and must not be shown.
bool ChecksumOpenFile(int handle, uint8_t* buffer, uint16_t& crc) {
  for (;;) {
    int got = ReadFile(handle, buffer, kFileBlockSize);
    if (got < 0) return false;
    if (got == 0) return true;
    crc = UpdateCrc(buffer, got, crc);
  }
}

bool CrcFile(int index) {
  const DirEntry& entry = *FileTable.entries[index];
  std::string path = SweepState.viewedPath + entry.name;
  // Table names are padded with blanks, so "README  .TXT" has to become "README.TXT" before it can
  // be opened.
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
    PutString(kNoSpace);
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
  // The size is the table entry's, not a count of the bytes just read.
  PrintNumber(entry.size, 8, ' ');
  PutString(" chars\n");
  return true;
}

void CrcList(char prefix) {
  PutString("N] CRC for ");
  if (prefix == '+') PutString("un");
  PutString("tagged files\n\n");
  int pageLength = kScreenPage;
  if (SweepState.printerRequested) {
    pageLength = kPrinterPage;
    SweepState.printerActive = true;
  }
  int lines = 0;
  for (int i = 0; i < FileTable.count; ++i) {
    if (SelectedFor(prefix, *FileTable.entries[i])) {
      ShowEntry(i);
      PutString(" CRC = ");
      CrcFile(i);
      ++lines;
    }
    // Asked for skipped entries too, and before the page ends, so an abort leaves without waiting
    // at the prompt.
    if (CheckAbort()) break;
    if (lines >= pageLength) {
      lines = 0;
      EndPage();
    }
  }
  PutString("\n\n");
}
