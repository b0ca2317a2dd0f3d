/*
 * Pages a listing for screen or printer: ListSelectedEntries picks entries by their mark, counts
 * the lines shown and calls BreakListPage at each full page.
 */
#include "fenox/table/listing_pages.h"

#include "fenox/services/console_services.h"
#include "fenox/table/sweep_state.h"

namespace {

constexpr char kFormFeed = 0x0C;
constexpr std::string_view kMore = "[More]\r";
// Six blanks cover "[More]"; the '\r' in both strings keeps the cursor on that line.
constexpr std::string_view kMoreErased = "      \r";

}  // namespace

int StartListingPages() {
  if (!SweepState.printerRequested) return kScreenPageLines;
  // ListSelectedEntries does not clear this at its end, so its closing newlines are copied too.
  SweepState.printerActive = true;
  return kPrinterPageLines;
}

void WaitAtMore() {
  PutString(kMore);
  GetKey();
  PutString(kMoreErased);
}

void BreakListPage() {
  if (SweepState.printerRequested)
    PrinterChar(kFormFeed);
  else
    WaitAtMore();
}

bool InSelection(char prefix, const DirEntry& entry) {
  return prefix == '-' ? entry.mark == kTagged : entry.mark != kTagged;
}

void PrintSelectionTitle(std::string_view start, char prefix, std::string_view end) {
  PutString(start);
  if (prefix == '+') PutString("un");
  PutString(end);
}

void ListSelectedEntries(char prefix, void (*showLine)(int index)) {
  int pageLength = StartListingPages();
  int lines = 0;
  for (int i = 0; i < FileTable.count; ++i) {
    if (InSelection(prefix, *FileTable.entries[i])) {
      showLine(i);
      ++lines;
    }
    if (CheckAbort()) break;
    // A list of exactly 22 selected entries still waits at "[More]" after its last one.
    if (lines >= pageLength) {
      lines = 0;
      BreakListPage();
    }
  }
  PutString("\n\n");
}
