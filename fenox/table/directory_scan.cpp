#include "fenox/table/directory_scan.h"

#include "fenox/services/console_services.h"
#include "fenox/services/disk_services.h"
#include "fenox/services/string_services.h"
#include "fenox/table/banner.h"
#include "fenox/table/file_spec.h"
#include "fenox/table/file_table.h"
#include "fenox/table/sort.h"
#include "fenox/table/sweep_state.h"

namespace {

constexpr const char* kNoPathStart = "Path '";
constexpr const char* kNoPathEnd = "' does not exist or empty.\n";
constexpr const char* kUsingDefault = "Using default directory on specified drive.\n";
constexpr const char* kTooManyFiles = "Too many files.  Terminating search.\n";

int DriveNumber(char letter) { return letter - 'A' + 1; }

// The viewed directory of the spec's path: a drive alone means its current directory, a
// directory without a leading '\' lies below it. False when the result passes the room of
// viewedPath.
bool ViewedPathOf(const std::string& path, std::string& viewed, bool& implicitDirectory) {
  int drive = DriveNumber(path[0]);
  if (path.size() == 2) {
    GetCurrentDir(drive, viewed);
    implicitDirectory = true;
  } else if (path[2] != '\\') {
    GetCurrentDir(drive, viewed);
    AddBackslash(viewed);
    viewed += path.substr(2);
  } else {
    viewed = path;
  }
  AddBackslash(viewed);
  if (IsRoot(viewed)) implicitDirectory = true;
  return viewed.size() <= kViewedPathRoom;
}

// Takes every entry the search returns, up to the table's capacity or the heap's.
void ReadEntries(uint16_t answer) {
  while (answer == dos::kSuccess) {
    if (FileTable.count >= MaxFiles || !AddEntry()) {
      PutString(kTooManyFiles);
      return;
    }
    answer = FindNext();
  }
}

// The spec of the fallback: the drive's current directory with the same name pattern.
std::string DefaultDirectorySpec(char drive, const Name12& name) {
  std::string spec;
  GetCurrentDir(DriveNumber(drive), spec);
  AddBackslash(spec);
  return spec + name;
}

}  // namespace

bool ScanDirectory(std::string& spec) {
  bool implicitDirectory = false;
  bool fellBack = false;
  for (;;) {
    if (spec.find('.') == std::string::npos) {
      AddBackslash(spec);
      spec += "*.*";
    }
    if (spec.find('\\') == std::string::npos) implicitDirectory = true;
    Name12 name;
    std::string path;
    if (!SplitSpec(spec, name, path)) return false;
    char drive = path[0];
    if (SweepState.driveLetters.find(drive) == std::string::npos) return false;
    std::string viewed;
    if (!ViewedPathOf(path, viewed, implicitDirectory)) return false;
    SweepState.viewedDrive = {drive, ':'};
    SweepState.viewedPath = viewed;
    SweepState.freeBytes = DiskFree(drive - 'A');
    FileTable.count = 0;

    std::string pattern = SweepState.viewedPath + name;
    SqueezeBlanks(pattern);
    uint16_t answer = FindFirst(pattern);
    // A directory that is not there is reported like one that holds nothing.
    if (answer == dos::kPathNotFound) answer = dos::kFileNotFound;
    bool nothingThere = answer == dos::kFileNotFound || (answer == dos::kNoMoreFiles && !implicitDirectory);
    if (nothingThere && !fellBack) {
      PutString(kNoPathStart);
      PutString(SweepState.viewedPath);
      PutString(kNoPathEnd);
      PutString(kUsingDefault);
      spec = DefaultDirectorySpec(drive, name);
      implicitDirectory = true;
      fellBack = true;
      continue;
    }
    ReadEntries(answer);
    return true;
  }
}

void RescanDirectory(std::string& spec) {
  FreeEntries();
  if (ScanDirectory(spec)) {
    SortTable();
    Banner(' ', SweepState.menuPrinting);
  } else {
    FileTable.count = 0;
  }
}
