/*
 * Prints the title screen, with an optional help page and the totals of the file table, and the
 * one-line display of a single entry. Banner hands its prefix character to a table lookup that
 * picks the page, then has the totals summed from FileTable. The free space comes from SweepState
 * and is not asked of the disk here. A requested printer copy lasts for one Banner call, as
 * printerActive goes on before the first output and off after the last.
 */
#include "fenox/table/banner.h"

#include <cstdint>
#include <string_view>

#include "fenox/services/console_services.h"
#include "fenox/services/formatting.h"
#include "fenox/table/file_table.h"
#include "fenox/table/sweep_state.h"

namespace {

constexpr std::string_view kTitle = "\n\t\t\t    FENOX version 2.15";
constexpr std::string_view kRightsNotice = "\n\t    FENOX directory sweep, 2026. Free to copy and share.\n\n";

// The lines carry their own tabs and newlines and are printed as they stand, so a new line needs
// its '\n'.
constexpr std::string_view kMainPage[] = {
    "\t sp/cr Advance to next file      [M]  Mass copy tagged files\n",
    "\t  [A]  Re-tag '#' marked files   [N]  Calculate CRC\n",
    "\t  [B]  Back up one file          [P]  Protected mass copy\n",
    "\t  [C]  Copy file to drive        [R]  Rename a file\n",
    "\t  [D]  Delete a file             [S]  Sort directory\n",
    "\t  [E]  Erase (un)tagged files    [T]  Tag a file\n",
    "\t  [F]  Free space on a drive     [U]  Untag a file\n",
    "\t  [H]  Hexidecimal display       [V]  View file\n",
    "\t  [I]  Print size/time for file  [W]  Wildcard file tag\n",
    "\t  [J]  Jump to a named entry     [X]  Exit program\n",
    "\t  [L]  Log new drive/filename    [Z]  Change subdirectory\n",
    "\t[?],[/]Print this message        [=]  Goto settings menu\n",
    "\n\t[-?], [+?] List other help messages, [@] for printer\n",
};

constexpr std::string_view kMinusPage[] = {
    "\t\tCommands when prefixed by a '-'\n\n",
    "\t\t [C]  Copy file to a new name\n",
    "\t\t [H]  Hex dump with 'page' pauses\n",
    "\t\t [N]  Calculate CRC's for tagged files\n",
    "\t\t [O]  Output a list of tagged files to a disk file\n",
    "\t\t [Q]  List tagged files\n",
    "\t\t [V]  View file with 'page' pauses\n",
    "\t\t [W]  Tag files not matching wildcard\n",
};

constexpr std::string_view kPlusPage[] = {
    "\t\tCommands when prefixed by a '+'\n\n",
    "\t\t [N]  Calculate CRC's for untagged files\n",
    "\t\t [O]  Output a list of untagged files to disk file\n",
    "\t\t [Q]  List untagged files\n",
};

constexpr std::string_view kSettingsPage[] = {
    "\t      --- Settings Menu commands ---\n\n",
    "\t  [M]     Toggle menu printing on/off\n",
    "\t  [P]     Toggle path display on/off\n",
    "\t[Q],[X]   Exit settings menu\n",
    "\t  [Z]     Toggle view processing of ctrl/Z on/off\n",
    "\t[?],[/]   Print this message\n\n",
};

constexpr std::string_view kRightsPage[] = {
    "\t\tFENOX directory sweep, 2026. Free to copy and share.\n",
    "\t\tThe FENOX project\n",
    "\t\tQuestions and reports go to the project's issue tracker\n",
};

// The page does not own its lines; `lines` points into one of the constant arrays above.
struct HelpPage {
  char prefix;
  const std::string_view* lines;
  int lineCount;
};

// N is deduced from the array, so the line count follows by itself when a page gains or loses a
// line.
template <int N>
constexpr HelpPage PageOf(char prefix, const std::string_view (&lines)[N]) {
  return HelpPage{prefix, lines, N};
}

// The prefix is the lookup key. The settings menu asks for '=' when its help key is pressed.
constexpr HelpPage kHelpPages[] = {
    PageOf(' ', kMainPage),  PageOf('-', kMinusPage),    PageOf('+', kPlusPage),
    PageOf('~', kRightsPage), PageOf('=', kSettingsPage),
};

void PrintHelpPage(char prefix) {
  // A prefix without a row prints nothing, and the banner goes on to the totals.
  for (const HelpPage& page : kHelpPages) {
    if (page.prefix != prefix) continue;
    for (int i = 0; i < page.lineCount; ++i) PutString(page.lines[i]);
  }
}

void PrintTotals() {
  // The sums are 64 bits wide because a few large files can pass 2147483647; ShownTotal caps them
  // only when they are printed.
  int64_t bytes = 0;
  int64_t kilobytes = 0;
  for (int i = 0; i < FileTable.count; ++i) {
    bytes += FileTable.entries[i]->size;
    // The K total adds up the entries' own sizeK, the figures ShowEntry lists, so it can differ
    // from the byte total divided by 1024.
    kilobytes += FileTable.entries[i]->sizeK;
  }
  int32_t freeBytes = SweepState.freeBytes;
  int32_t freeK = KilobytesOf(freeBytes);
  PutString("\n\t");
  // Width 0 prints the bare number, without fill.
  PrintNumber(FileTable.count, 0, ' ');
  PutString(" files, using ");
  PrintNumber(ShownTotal(bytes), 0, ' ');
  PutString(" bytes (");
  PrintNumber(ShownTotal(kilobytes), 0, ' ');
  PutString("K)  -- ");
  PrintNumber(freeBytes, 0, ' ');
  PutString(" bytes free (");
  PrintNumber(freeK, 0, ' ');
  PutString("K)\n");
}

}  // namespace

void ShowEntry(int index) {
  // The index counts from 0 and must be below FileTable.count, as it is not checked here. The
  // number shown is one higher, so entry 0 appears as "  1. ".
  const DirEntry& entry = *FileTable.entries[index];
  PrintNumber(index + 1, 3, ' ');
  PutString(". ");
  PutString(SweepState.viewedDrive);
  PutString(entry.name);
  PutChar(' ');
  PrintDate(entry.date);
  PutChar(' ');
  // Both branches print six columns for sizes of up to five digits, " <Dir>" or five for the
  // number and one for 'K', so the marks line up.
  if (IsDirectory(entry)) {
    PutString(" <Dir>");
  } else {
    PrintNumber(entry.sizeK, 5, ' ');
    PutChar('K');
  }
  PutChar(entry.mark);
  // No newline follows, so whatever is printed next continues on the entry's line.
  PutChar(':');
}

void Banner(char prefix, bool help) {
  // The flag must be on before the first PutString, since the console copies only what is written
  // while it is on. printerRequested itself is left unchanged.
  if (SweepState.printerRequested) SweepState.printerActive = true;
  PutString(kTitle);
  PutString(kRightsNotice);
  if (help) PrintHelpPage(prefix);
  PrintTotals();
  if (SweepState.pathDisplay) {
    PutString("\t\tPath = '");
    PutString(SweepState.viewedPath);
    PutString("'\n");
  }
  PutString("\n");
  // Switched off whether or not this call turned it on, so later output stays off the printer
  // until the flag is set again.
  SweepState.printerActive = false;
}
