#include "fenox/commands/view.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fenox/services/console_services.h"
#include "fenox/services/file_services.h"
#include "fenox/services/formatting.h"
#include "fenox/services/string_services.h"
#include "fenox/table/file_table.h"
#include "fenox/table/listing_pages.h"
#include "fenox/table/sweep_state.h"
#include "platform/pc/heap.h"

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
};

// What a view or a dump writes, gathered: exactly the bytes that PutChar and PutString would
// write one by one, handed over with PutBytes before anything else is written or waited for.
constexpr std::size_t kGatheredBytes = 32 * 1024;
// Room kept free for what one byte of the file can add (a dump's line end, header and address).
constexpr std::size_t kRoomPerByte = 256;

struct Gathered {
  char bytes[kGatheredBytes];
  std::size_t length = 0;
};

void Append(Gathered& out, std::string_view bytes) {
  std::memcpy(out.bytes + out.length, bytes.data(), bytes.size());
  out.length += bytes.size();
}

void HandOver(Gathered& out) {
  if (out.length == 0) return;
  PutBytes(std::string_view(out.bytes, out.length));
  out.length = 0;
}

// The check after every byte: CheckAbort. The checks that are sure to find no key
// (AbortChecksWithoutKey) are counted in `quiet` without a call. True to end the output.
bool AbortAfterByte(long& quiet, Gathered& out) {
  if (quiet > 0) {
    --quiet;
    return false;
  }
  HandOver(out);
  if (CheckAbort()) return true;
  quiet = AbortChecksWithoutKey();
  return false;
}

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

// The next block of the file; 0 at its end and after a read error.
int NextBlock(ShownFile& file) {
  int got = ReadFile(file.handle, file.buffer, kViewBlockSize);
  return got > 0 ? got : 0;
}

// ---- View.

struct ViewPage {
  bool paging;   // '-': a page break after every page
  bool printer;  // '@': the page breaks are form feeds
  int length;
  int lines = 0;
};

constexpr std::string_view kViewLineEnd = "\r\n";  // as PutChar writes a newline

bool PrintableInView(char c) { return (c >= 0x20 && c < kDelete) || c == kTab; }

void NewViewLine(ViewPage& page, Gathered& out) {
  ++page.lines;
  Append(out, kViewLineEnd);
}

// Shows a byte that is not printed as it is, bit 7 already cleared; false when the view ends
// at it.
bool ShowControlByte(char c, char previous, ViewPage& page, Gathered& out) {
  switch (c) {
    case kLineFeed:
      // The LF of a CR LF pair ends no second line.
      if (previous != kCarriageReturn) NewViewLine(page, out);
      break;
    case kCarriageReturn:
    case kShiftOut:
      NewViewLine(page, out);
      break;
    case kFormFeed:
      if (page.printer) {
        page.lines = 0;
        HandOver(out);
        PrinterChar(kFormFeed);
      }
      break;
    case kCtrlZ:
      if (SweepState.ctrlZProcessing) return false;
      break;
    default:
      break;  // other control codes show nothing
  }
  return true;
}

// The end of a full page: with paging a form feed to the printer, or [More] and a key. True
// when a key was read.
bool EndViewPage(ViewPage& page, Gathered& out) {
  page.lines = 0;
  if (!page.paging) return false;
  HandOver(out);
  if (page.printer) {
    PrinterChar(kFormFeed);
    return false;
  }
  WaitAtMore();
  return true;
}

// Eight bytes at a time, bit 7 cleared: whether all of them show as they are (0x20 to 0x7E, or
// a tab). Adding 0x60 to a byte sets its high bit when it is 0x20 or more, adding 0x7F when it
// is not 0; no sum carries into the next byte.
constexpr uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;
bool AllShowAsTheyAre(uint64_t sevenBits) {
  const uint64_t notControl = (sevenBits + kEveryByte * 0x60) & kHighBits;
  const uint64_t notTab = ((sevenBits ^ (kEveryByte * kTab)) + kEveryByte * 0x7F) & kHighBits;
  const uint64_t notDelete = ((sevenBits ^ (kEveryByte * kDelete)) + kEveryByte * 0x7F) & kHighBits;
  return ((notControl | (notTab ^ kHighBits)) & notDelete) == kHighBits;
}

// From `from` on, the bytes that show as they are, as many as `quiet` checks cover, into
// `out`; returns where they end. Each counts one quiet check.
int ShowPrintableRun(const uint8_t* bytes, int from, int to, long& quiet, Gathered& out) {
  const int end = from + static_cast<int>(std::min<long>(quiet, to - from));
  char* shown = out.bytes + out.length;
  int at = from;
  while (at < end) {
    for (; at + 8 <= end; at += 8, shown += 8) {
      uint64_t word;
      std::memcpy(&word, bytes + at, sizeof word);
      word &= kEveryByte * 0x7F;
      if (!AllShowAsTheyAre(word)) break;
      std::memcpy(shown, &word, sizeof word);
    }
    // A byte that does not show as it is, or the last few: one at a time up to the next word.
    const int stop = std::min(end, at + 8);
    for (; at < stop; ++at) {
      const char c = static_cast<char>(bytes[at] & 0x7F);
      if (!PrintableInView(c)) {
        out.length = static_cast<std::size_t>(shown - out.bytes);
        quiet -= at - from;
        return at;
      }
      *shown++ = c;
    }
  }
  out.length = static_cast<std::size_t>(shown - out.bytes);
  quiet -= at - from;
  return at;
}

// The bytes of the file as text, until its end, a ctrl/Z or a key that ends the view.
void ShowText(ShownFile& file, ViewPage& page, Gathered& out) {
  char previous = 0;
  for (int got = NextBlock(file); got > 0; got = NextBlock(file)) {
    long quiet = 0;  // a read may have taken a while: the first check of a block looks again
    for (int i = 0; i < got; ++i) {
      // Most bytes show as they are, and most checks need not ask: those go at once.
      const int runEnd = ShowPrintableRun(file.buffer, i, got, quiet, out);
      if (runEnd > i) previous = static_cast<char>(file.buffer[runEnd - 1] & 0x7F);
      i = runEnd;
      if (i == got) break;
      const char c = static_cast<char>(file.buffer[i] & 0x7F);
      if (PrintableInView(c)) {
        out.bytes[out.length++] = c;
      } else if (!ShowControlByte(c, previous, page, out)) {
        return;
      }
      previous = c;
      if (page.lines >= page.length && EndViewPage(page, out)) quiet = 0;  // the next check looks again
      if (AbortAfterByte(quiet, out)) return;
    }
    HandOver(out);
  }
}

// ---- Hex dump.

struct DumpPage {
  bool paging;
  bool printer;
  int blocksPerPage;
  int blocks = 0;
};

constexpr char kHexDigits[] = "0123456789ABCDEF";

char DumpCharacter(uint8_t byte) {
  char c = static_cast<char>(byte & 0x7F);
  return c < 0x20 || c == kDelete ? '.' : c;
}

// An address as PrintHex writes it with width 5 and '0' fill, then ": ".
void AppendAddress(Gathered& out, uint32_t address) {
  char digits[8];
  int count = 0;
  do {
    digits[count++] = kHexDigits[address & 0xF];
    address >>= 4;
  } while (address != 0);
  for (int fill = count; fill < 5; ++fill) out.bytes[out.length++] = '0';
  while (count > 0) out.bytes[out.length++] = digits[--count];
  Append(out, ": ");
}

// A byte as PrintHex writes it with width 2 and '0' fill, then PutChar's blank.
void AppendByte(Gathered& out, uint8_t byte) {
  out.bytes[out.length++] = kHexDigits[byte >> 4];
  out.bytes[out.length++] = kHexDigits[byte & 0xF];
  out.bytes[out.length++] = ' ';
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

// What comes before the byte at `address` when it starts a line: the end of the line before
// it, at the start of a block the page break and the header, and the address. False when the
// page break may have read a key.
bool StartDumpLine(uint32_t address, const char (&characters)[kDumpLineBytes], DumpPage& page,
                   const std::string& header, Gathered& out) {
  bool quietHolds = true;
  if (address != kFirstAddress) {
    Append(out, " =");
    Append(out, std::string_view(characters, kDumpLineBytes));
    Append(out, "\n\r");  // as PutString writes a newline
  }
  if (address % kDumpBlockBytes == 0) {
    if (address != kFirstAddress && page.paging) {
      HandOver(out);
      BreakDumpPage(page);
      quietHolds = false;
    }
    Append(out, header);
  }
  AppendAddress(out, address);
  return quietHolds;
}

// The bytes of the file as dump lines, until its end or a key that ends the dump; the address
// after the last byte shown.
uint32_t DumpBytes(ShownFile& file, char (&characters)[kDumpLineBytes], DumpPage& page, Gathered& out) {
  const std::string header = ConsoleText(kDumpHeader);
  uint32_t address = kFirstAddress;
  for (int got = NextBlock(file); got > 0; got = NextBlock(file)) {
    long quiet = 0;  // a read may have taken a while: the first check of a block looks again
    for (int i = 0; i < got; ++i) {
      const uint8_t byte = file.buffer[i];
      if (address % kDumpLineBytes == 0 && !StartDumpLine(address, characters, page, header, out)) quiet = 0;
      AppendByte(out, byte);
      characters[address % kDumpLineBytes] = DumpCharacter(byte);
      ++address;
      if (out.length > kGatheredBytes - kRoomPerByte) HandOver(out);
      if (AbortAfterByte(quiet, out)) return address;
    }
  }
  return address;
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
  FlushConsole();  // the view may be long: what it said so far shows now
  int length = StartListingPages();
  ViewPage page{prefix == '-', SweepState.printerRequested, length};
  static Gathered out;
  out.length = 0;
  ShowText(file, page, out);
  HandOver(out);
  PutString("\n\n");
  CloseShown(file);
}

void HexDump(int index, char prefix) {
  PrintCommand("H]ex dump", prefix);
  ShownFile file;
  if (!OpenShown(index, file)) return;
  PutString(kAbortHint);
  FlushConsole();  // the dump may be long: what it said so far shows now
  StartListingPages();  // the printer copy after '@'; a dump's pages count blocks, not lines
  DumpPage page{prefix == '-', SweepState.printerRequested, 1};
  if (page.printer) page.blocksPerPage = kDumpBlocksPerPrinterPage;
  char characters[kDumpLineBytes];
  static Gathered out;
  out.length = 0;
  uint32_t address = DumpBytes(file, characters, page, out);
  HandOver(out);
  FinishDump(address, characters);
  CloseShown(file);
}
