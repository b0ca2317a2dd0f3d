// The drive table shared by the DOS services: which letters have a disk (a host directory),
// each drive's current directory, the default drive.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace dos {

// The longest current directory DOS keeps: 64 bytes with the leading backslash.
constexpr std::size_t kMaxDirectoryText = 63;
constexpr int kDriveLetters = 26;

struct Drive {
  bool mapped = false;
  std::string hostRoot;              // the host directory that is the drive's root
  int heldRoot = -1;                 // the root held open, when its own path is too long
  std::vector<std::string> current;  // DOS names from the root down to the current directory
};

struct DriveTable {
  std::array<Drive, kDriveLetters> drives;
  uint8_t defaultDrive = 2;  // 0 = A
  uint8_t logicalDrives = 5;
};

// Maps the drives of `settings` and sets the current directories.
void ResetDrives(const Settings& settings);
// Leaves no drive mapped.
void ForgetDrives();

// The drive with this index (0 = A) when it has a disk, else nullptr.
Drive* DiskDrive(int index);
uint8_t DefaultDriveIndex();

// "SUB\DIR" for the components {"SUB", "DIR"}.
std::string DirectoryText(const std::vector<std::string>& components);

}  // namespace dos
