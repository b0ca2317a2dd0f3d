#include "fenox/commands/view.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "fenox/services/console_services.h"
#include "fenox/services/file_services.h"
#include "fenox/services/formatting.h"
#include "fenox/services/string_services.h"
#include "fenox/table/file_table.h"
#include "fenox/table/listing_pages.h"
#include "fenox/table/sweep_state.h"
#include "platform/heap.h"

namespace {

// Bytes read from the file at a time, and the size of the command's buffer.
constexpr int kViewBlockSize = 4096;
// Blocks of 256 dumped bytes per printer page.
constexpr int kDumpBlocksPerPrinterPage = 3;
// The dump labels the first byte of every file with this address.
constexpr uint32_t kFirstAddress = 0x100;
constexpr uint32_t kDumpLineBytes = 16;
constexpr uint32_t kDumpBlockBytes = 256;

constexpr char kTab = 0x09;
constexpr char kLineFeed = 0x0A;
constexpr char kFormFeed = 0x0C;
constexpr char kCarriageReturn = 0x0D;
constexpr char kShiftOut = 0x0E;
constexpr char kCtrlZ = 0x1A;
constexpr char kDelete = 0x7F;

constexpr std::string_view kWithPaging = " with paging";
constexpr std::string_view kOpenError = "Error opening file '";
constexpr std::string_view kOpenErrorEnd = "' for output\n\n";
constexpr std::string_view kAbortHint = "\nUse <CR> or <ESC> to abort, any other key to pause/continue\n";
constexpr std::string_view kDumpHeader =
    "\n Addr  0- 1- 2- 3- 4- 5- 6- 7- 8- 9- A- B- C- D- E- F-   <<<ASCII DUMP>>>\n";
constexpr std::string_view kMissingByte = "   ";

// The file being shown, read block by block through the command's buffer.
struct ShownFile {
  int handle = -1;
  uint8_t* buffer = nullptr;
  int filled = 0;
  int next = 0;
};

void PrintCommand(std::string_view name, char prefix) {
  PutString(name);
  if (prefix == '-') PutString(kWithPaging);
  PutString("\n");
}

// Opens the entry's file and takes the buffer; reports what failed.
bool OpenShown(int index, ShownFile& file) {
  std::string path = SweepState.viewedPath + FileTable.entries[index]->name;
  SqueezeBlanks(path);
  file.handle = OpenFile(path, "r");
  if (file.handle < 0) {
    PutString(kOpenError);
    PutString(path);
    PutString(kOpenErrorEnd);
    return false;
  }
  file.buffer = static_cast<uint8_t*>(pc::HeapAllocate(kViewBlockSize));
  if (file.buffer == nullptr) {
    PutString(kNoBufferSpace);
    CloseFile(file.handle);
    return false;
  }
  return true;
}

void CloseShown(ShownFile& file) {
  pc::HeapFree(file.buffer, kViewBlockSize);
  CloseFile(file.handle);
  SweepState.printerActive = false;
}

// The next byte of the file; false at its end and after a read error.
bool NextByte(ShownFile& file, uint8_t& byte) {
  if (file.next == file.filled) {
    file.filled = ReadFile(file.handle, file.buffer, kViewBlockSize);
    file.next = 0;
    if (file.filled <= 0) {
      file.filled = 0;
      return false;
    }
  }
  byte = file.buffer[file.next++];
  return true;
}

// ---- View.

struct ViewPage {
  bool paging;   // '-': a page break after every page
  bool printer;  // '@': the page breaks are form feeds
  int length;
  int lines = 0;
};

void NewViewLine(ViewPage& page) {
  ++page.lines;
  PutChar('\n');
}

bool PrintableInView(char c) { return (c >= 0x20 && c < kDelete) || c == kTab; }

// Shows one byte, bit 7 already cleared; false when the view ends at it.
bool ShowTextByte(char c, char previous, ViewPage& page) {
  switch (c) {
    case kLineFeed:
      // The LF of a CR LF pair ends no second line.
      if (previous != kCarriageReturn) NewViewLine(page);
      break;
    case kCarriageReturn:
    case kShiftOut:
      NewViewLine(page);
      break;
    case kFormFeed:
      if (page.printer) {
        page.lines = 0;
        PrinterChar(kFormFeed);
      }
      break;
    case kCtrlZ:
      if (SweepState.ctrlZProcessing) return false;
      break;
    default:
      if (PrintableInView(c)) PutChar(c);
      break;
  }
  return true;
}

void EndViewPageWhenFull(ViewPage& page) {
  if (page.lines < page.length) return;
  page.lines = 0;
  if (!page.paging) return;
  if (page.printer)
    PrinterChar(kFormFeed);
  else
    WaitAtMore();
}

// ---- Hex dump.

struct DumpPage {
  bool paging;
  bool printer;
  int blocksPerPage;
  int blocks = 0;
};

char DumpCharacter(uint8_t byte) {
  char c = static_cast<char>(byte & 0x7F);
  return c < 0x20 || c == kDelete ? '.' : c;
}

// The character column and the end of a dump line.
void CloseDumpLine(const char (&characters)[kDumpLineBytes], std::string_view lineEnd) {
  std::string text = " =";
  text.append(characters, kDumpLineBytes);
  text.append(lineEnd);
  PutString(text);
}

void BreakDumpPage(DumpPage& page) {
  if (!page.printer) {
    WaitAtMore();
    return;
  }
  if (++page.blocks < page.blocksPerPage) return;
  PrinterChar(kFormFeed);
  page.blocks = 0;
}

// What comes before the byte at `address`: the end of the line before it, and at the start of
// a block the page break and the header.
void StartDumpByte(uint32_t address, const char (&characters)[kDumpLineBytes], DumpPage& page) {
  uint32_t column = address % kDumpLineBytes;
  if (column == 0 && address != kFirstAddress) CloseDumpLine(characters, "\n");
  if (address % kDumpBlockBytes == 0) {
    if (address != kFirstAddress && page.paging) BreakDumpPage(page);
    PutString(kDumpHeader);
  }
  if (column == 0) {
    PrintHex(address, 5, '0');
    PutString(": ");
  }
}

// The last line keeps the shape of a full one: blanks for the bytes it does not have. An empty
// file shows its header and one empty line.
void FinishDump(uint32_t address, char (&characters)[kDumpLineBytes]) {
  uint32_t shown = kDumpLineBytes;
  if (address == kFirstAddress) {
    PutString(kDumpHeader);
    PrintHex(address, 5, '0');
    PutString(": ");
    shown = 0;
  } else if (address % kDumpLineBytes != 0) {
    shown = address % kDumpLineBytes;
  }
  for (uint32_t column = shown; column < kDumpLineBytes; ++column) {
    characters[column] = ' ';
    PutString(kMissingByte);
  }
  CloseDumpLine(characters, "\n\n");
}

}  // namespace

void ViewFile(int index, char prefix) {
  PrintCommand("V]iew", prefix);
  ShownFile file;
  if (!OpenShown(index, file)) return;
  PutString(kAbortHint);
  PutString("\n");
  int length = StartListingPages();
  ViewPage page{prefix == '-', SweepState.printerRequested, length};
  char previous = 0;
  uint8_t byte = 0;
  while (NextByte(file, byte)) {
    char c = static_cast<char>(byte & 0x7F);
    if (!ShowTextByte(c, previous, page)) break;
    previous = c;
    EndViewPageWhenFull(page);
    if (CheckAbort()) break;
  }
  PutString("\n\n");
  CloseShown(file);
}

void HexDump(int index, char prefix) {
  PrintCommand("H]ex dump", prefix);
  ShownFile file;
  if (!OpenShown(index, file)) return;
  PutString(kAbortHint);
  StartListingPages();  // the printer copy after '@'; a dump's pages count blocks, not lines
  DumpPage page{prefix == '-', SweepState.printerRequested, 1};
  if (page.printer) page.blocksPerPage = kDumpBlocksPerPrinterPage;
  char characters[kDumpLineBytes];
  uint32_t address = kFirstAddress;
  uint8_t byte = 0;
  while (NextByte(file, byte)) {
    StartDumpByte(address, characters, page);
    PrintHex(byte, 2, '0');
    PutChar(' ');
    characters[address % kDumpLineBytes] = DumpCharacter(byte);
    ++address;
    if (CheckAbort()) break;
  }
  FinishDump(address, characters);
  CloseShown(file);
}
