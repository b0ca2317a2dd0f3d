// FENOX's fixed screens as the user sees them, for the tests' expected transcripts.
#pragma once

#include <string>

#include "tests/fenox/fenox_test_support.h"

namespace fenox_test {

// Holds the expected bytes of the title, the help pages and the totals lines, from which a test
// joins a whole banner in the order title, page, totals. The title and the pages have already been
// through Out, so they go into a transcript as they are; a second pass would put another CR after
// each LF. TotalsLines does the same for the part that varies with the directory.
inline const std::string kTitleLines = Out(
    "\n\t\t\t    FENOX version 2.15"
    "\n\t    FENOX directory sweep, 2026. Free to copy and share.\n\n");

// Tests compare this page byte for byte, so its tabs, blanks and spellings must stay as the
// program prints them.
inline const std::string kMainHelpPage = Out(
    "\t sp/cr Advance to next file      [M]  Mass copy tagged files\n"
    "\t  [A]  Re-tag '#' marked files   [N]  Calculate CRC\n"
    "\t  [B]  Back up one file          [P]  Protected mass copy\n"
    "\t  [C]  Copy file to drive        [R]  Rename a file\n"
    "\t  [D]  Delete a file             [S]  Sort directory\n"
    "\t  [E]  Erase (un)tagged files    [T]  Tag a file\n"
    "\t  [F]  Free space on a drive     [U]  Untag a file\n"
    "\t  [H]  Hexidecimal display       [V]  View file\n"
    "\t  [I]  Print size/time for file  [W]  Wildcard file tag\n"
    "\t  [J]  Jump to a named entry     [X]  Exit program\n"
    "\t  [L]  Log new drive/filename    [Z]  Change subdirectory\n"
    "\t[?],[/]Print this message        [=]  Goto settings menu\n"
    "\n\t[-?], [+?] List other help messages, [@] for printer\n");

inline const std::string kMinusHelpPage = Out(
    "\t\tCommands when prefixed by a '-'\n\n"
    "\t\t [C]  Copy file to a new name\n"
    "\t\t [H]  Hex dump with 'page' pauses\n"
    "\t\t [N]  Calculate CRC's for tagged files\n"
    "\t\t [O]  Output a list of tagged files to a disk file\n"
    "\t\t [Q]  List tagged files\n"
    "\t\t [V]  View file with 'page' pauses\n"
    "\t\t [W]  Tag files not matching wildcard\n");

inline const std::string kPlusHelpPage = Out(
    "\t\tCommands when prefixed by a '+'\n\n"
    "\t\t [N]  Calculate CRC's for untagged files\n"
    "\t\t [O]  Output a list of untagged files to disk file\n"
    "\t\t [Q]  List untagged files\n");

inline const std::string kSettingsHelpPage = Out(
    "\t      --- Settings Menu commands ---\n\n"
    "\t  [M]     Toggle menu printing on/off\n"
    "\t  [P]     Toggle path display on/off\n"
    "\t[Q],[X]   Exit settings menu\n"
    "\t  [Z]     Toggle view processing of ctrl/Z on/off\n"
    "\t[?],[/]   Print this message\n\n");

// The totals line, the path line and the closing empty line of a banner.
inline std::string TotalsLines(int files, long bytes, long kilobytes, const std::string& path,
                               long freeBytes = static_cast<long>(kFixtureFreeBytes)) {
  // The kilobytes come from the caller because they cannot be worked out from the bytes: each file
  // is rounded up on its own. The sample directory gives 10 + 1 + 3 + 1 = 15K, while its 13501
  // bytes rounded up once would give 14K. Free space is rounded up here, so 1048576 bytes read
  // 1024K.
  std::string text = "\n\t" + std::to_string(files) + " files, using " + std::to_string(bytes) + " bytes (" +
                     std::to_string(kilobytes) + "K)  -- " + std::to_string(freeBytes) + " bytes free (" +
                     std::to_string((freeBytes + 1023) / 1024) + "K)\n";
  // An empty path stands for path display switched off: the line goes, but the closing empty line
  // stays.
  if (!path.empty()) text += "\t\tPath = '" + path + "'\n";
  // Out runs once over the finished text, so a path is passed in plain.
  return Out(text + "\n");
}

// The bracket prompt after an entry line.
inline const std::string kPrompt = "[ ]\b\b";

}  // namespace fenox_test
