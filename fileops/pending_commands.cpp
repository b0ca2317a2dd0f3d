// Placeholders for the commands that are still to come; each does nothing.
#include "fileops/copy.h"
#include "fileops/crc.h"
#include "fileops/drive_commands.h"
#include "fileops/erase.h"
#include "fileops/output_list.h"
#include "fileops/rename.h"
#include "fileops/view.h"
#include "sweep/settings_menu.h"
#include "sweep/tagging.h"

// Tagging.
void TagEntry(char, int) {}
void RetagCopied() {}
void WildcardTag(char) {}
bool ExpandWildcard(const std::string&, const std::string&, std::string& output) {
  output.clear();
  return false;
}
void ShowTagTotals(std::string_view) {}

// Settings menu.
void SettingsMenu() {}

// CRC.
uint16_t UpdateCrc(const uint8_t*, int, uint16_t) { return 0; }
bool CrcFile(int) { return false; }
void CrcList(char) {}

// Copy.
bool StripVerify(std::string&) { return false; }
bool AskTarget(std::string_view, std::string&, bool&) { return false; }
bool CopyOne(int, bool, char) { return false; }
bool MassCopy(bool) { return false; }
int CopyFile(const std::string&, const std::string&, bool, bool) { return 0; }

// Erase and delete.
bool DeleteOne(int&) { return false; }
bool EraseFiles(int&) { return false; }

// Rename.
bool RenameOne(int) { return false; }
bool RenameWildcard() { return false; }

// View and hex dump.
void ViewFile(int, char) {}
void HexDump(int, char) {}

// Lists of tagged files.
void ListTagged(char) {}
void OutputList(char) {}

// Drive and directory commands.
void FreeSpace() {}
bool ChangeDirectory() { return false; }
bool LogNew(std::string&) { return false; }
bool JumpTo(int&) { return false; }
