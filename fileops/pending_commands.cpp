// Placeholders for the commands that are still to come; each does nothing.
#include "fileops/drive_commands.h"
#include "fileops/output_list.h"
#include "fileops/view.h"
#include "sweep/settings_menu.h"

// Settings menu.
void SettingsMenu() {}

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
