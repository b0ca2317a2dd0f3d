/*
 * Wraps the DOS search, directory, drive and exit calls. FindFirst and FindNext share findData: a
 * search begins with FindFirst, and later matches land in the same block, so a caller has to take
 * what it needs before the next call.
 */
#include "fenox/services/disk_services.h"

#include "fenox/services/console_services.h"

dos::FindData findData;

namespace {

constexpr uint8_t kSearchAttributes = dos::kArchive | dos::kDirectory | dos::kReadOnly;  // 0x31
constexpr uint16_t kInvalidDriveMark = 0xFFFF;

}  // namespace

uint16_t FindFirst(std::string_view pattern) {
  // FindNext doesn't set the transfer address, so it relies on this one still being in force.
  dos::SetDiskTransferAddress(&findData);
  return dos::FindFirst(pattern, kSearchAttributes);
}

uint16_t FindNext() { return dos::FindNext(); }

void GetCurrentDir(int drive, std::string& buffer) {
  std::string directory;
  dos::GetCurrentDirectory(static_cast<uint8_t>(drive), directory);
  // Drive 3 gives 'A' + 3 - 1, which is 'C'.
  buffer.assign(1, static_cast<char>('A' + drive - 1));
  buffer.append(":\\");
  buffer.append(directory);
}

uint16_t SetDirectory(std::string_view path) { return dos::SetCurrentDirectory(path); }

int32_t DiskFree(int driveIndex) {
  // DOS counts drives from 1 here and takes 0 as the default drive, so index 0 (A) goes in as 1.
  dos::DiskSpace space = dos::GetDiskFreeSpace(static_cast<uint8_t>(driveIndex + 1));
  if (space.sectorsPerCluster == kInvalidDriveMark) return -1;
  uint32_t bytes = static_cast<uint32_t>(space.availableClusters) * space.sectorsPerCluster * space.bytesPerSector;
  return static_cast<int32_t>(bytes);
}

int DosMajorVersion() { return dos::GetVersion().major; }

int DefaultDrive() { return dos::GetDefaultDrive(); }

int SelectDrive(int drive) { return dos::SelectDisk(static_cast<uint8_t>(drive)); }

void EndFenox(int exitCode) {
  EndIfOutputLost();  // the last of the output goes out first; a lost write ends with its own status
  dos::Terminate(static_cast<uint8_t>(exitCode));
}
