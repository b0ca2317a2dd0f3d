#include "fenox/commands/drive_commands.h"

#include <cstdint>
#include <string_view>

#include "fenox/commands/copy.h"
#include "fenox/services/console_services.h"
#include "fenox/services/disk_services.h"
#include "fenox/services/formatting.h"
#include "fenox/services/string_services.h"
#include "fenox/table/directory_scan.h"
#include "fenox/table/file_spec.h"
#include "fenox/table/file_table.h"
#include "fenox/table/sort.h"
#include "fenox/table/sweep_state.h"

namespace {

constexpr std::string_view kFreeSpacePrompt = "F]ree space on drive ->";
constexpr std::string_view kChangePrompt = "Z] Change directory -> ";
constexpr std::string_view kChangeRefused = "Illegal CHDIR command; no change made\n";
constexpr std::string_view kChanged = "Subdirectory changed: ";
constexpr std::string_view kLogPrompt = "L]og in drive and files -> ";
constexpr std::string_view kJumpPrompt = "J]ump to -> ";
constexpr std::string_view kIllegalName = "\aIllegal file name string\n";

bool NamesDrive(const std::string& line) { return line.size() >= 2 && line[1] == ':'; }

// A directory change concerns the viewed drive when it names that drive, or names none while
// the viewed drive is the start-up drive (FENOX never changes DOS's default drive).
bool ConcernsViewedDrive(const std::string& line) {
  if (NamesDrive(line)) return line[0] == SweepState.viewedDrive[0];
  return SweepState.startDrive == SweepState.viewedDrive;
}

bool ValidSpec(const std::string& spec) {
  SpecRecord* record = ParseSpec(spec);
  if (record == nullptr) return false;
  FreeSpec(record);
  return true;
}

}  // namespace

void FreeSpace() {
  std::string target;
  bool verify = false;
  if (!AskTarget(kFreeSpacePrompt, target, verify)) return;
  int32_t freeBytes = DiskFree(target[0] - 'A');
  PutString("\nFree space on drive '");
  PutString(target);
  PutString("' is ");
  PrintNumber(freeBytes, 0, ' ');
  PutString(" bytes (");
  PrintNumber(KilobytesOf(freeBytes), 0, ' ');
  PutString("K)\n\n");
}

bool ChangeDirectory() {
  PutString(kChangePrompt);
  std::string line;
  ReadLine(line);
  UpperCase(line);
  if (line.empty()) return false;
  // Every refusal of DOS (a path not found, a drive without a disk) leaves everything as it was.
  if (SetDirectory(line) != 0) {
    PutString(kChangeRefused);
    return false;
  }
  PutString(kChanged);
  PutString(line);
  PutString("\n\n");
  return ConcernsViewedDrive(line);
}

bool LogNew(std::string& fileSpec) {
  PutString(kLogPrompt);
  std::string line;
  ReadLine(line);
  if (line.empty()) return false;
  CompleteSpec(line);  // the line is not empty, so only a drive is completed
  if (!ValidSpec(line)) return false;
  fileSpec = line;
  RescanDirectory(fileSpec);
  return true;
}

bool JumpTo(int& index) {
  PutString(kJumpPrompt);
  std::string line;
  ReadLine(line);
  UpperCase(line);
  if (line.empty()) return false;
  if (!NormalizeName(line, line)) {
    PutString(kIllegalName);
    return false;
  }
  // The typed name stands as an entry of its own, compared in the table's current order.
  DirEntry typed{};
  SetEntryName(typed, line);
  DirEntry* key = &typed;
  for (int i = 0; i < FileTable.count; ++i) {
    if (CompareEntries(&key, &FileTable.entries[i]) <= 0) {
      index = i;
      return true;
    }
  }
  index = FileTable.count > 0 ? FileTable.count - 1 : 0;
  return true;
}
