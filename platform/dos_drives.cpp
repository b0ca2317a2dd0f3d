// Drives: the mapping of letters to host directories, the default drive, current
// directories, and the services 0Eh, 19h, 36h, 3Bh and 47h.
#include "platform/dos_drives.h"

#include <algorithm>

#include "platform/dos_directory.h"
#include "platform/dos_paths.h"
#include "platform/machine.h"

namespace dos {
namespace {

constexpr int kDriveC = 2;
constexpr uint8_t kMinimumLogicalDrives = 5;
constexpr uint16_t kNoDrive = 0xFFFF;
// Free space as DOS 2's 16-bit counts express it: at most 65535 clusters of 64 sectors.
constexpr uint64_t kSectorBytes = 512;
constexpr uint64_t kMaxClusters = 65535;
constexpr uint16_t kMaxSectorsPerCluster = 64;

DriveTable table;

std::string_view Trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The components of an absolute host path, with "." and ".." applied.
std::vector<std::string> HostComponents(std::string_view path) {
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = std::min(path.find('/', start), path.size());
    std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (!components.empty()) components.pop_back();
    } else if (!part.empty() && part != ".") {
      components.emplace_back(part);
    }
    start = end + 1;
  }
  return components;
}

std::string HostPathOf(const std::vector<std::string>& components) {
  std::string path;
  for (const std::string& component : components) path += "/" + component;
  return path.empty() ? "/" : path;
}

// A drive's directory given relative to the start-up directory, or absolute, made absolute.
std::string AbsoluteHostPath(std::string_view path, std::string_view workingDirectory) {
  if (!path.empty() && path.front() == '/') return HostPathOf(HostComponents(path));
  return HostPathOf(HostComponents(std::string(workingDirectory) + "/" + std::string(path)));
}

// The DOS names of the host directories below `root` down to `below`, when each is there and
// the whole fits DOS's limit.
bool DosFormOf(const std::string& root, const std::vector<std::string>& below, std::vector<std::string>& dosForm) {
  dosForm.clear();
  std::string hostPath = root;
  std::vector<DirectoryEntry> entries;
  for (const std::string& component : below) {
    if (ReadDirectory(hostPath, entries) != pc::HostError::kNone) return false;
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const DirectoryEntry& e) { return e.hostName == component; });
    if (entry == entries.end()) return false;
    dosForm.push_back(entry->shortName);
    hostPath = JoinHostPath(hostPath, component);
  }
  return DirectoryText(dosForm).size() <= kMaxDirectoryText;
}

// Makes the start-up directory the current directory of a drive whose root holds it.
void StartInWorkingDirectory(Drive& drive, const std::vector<std::string>& working) {
  std::vector<std::string> root = HostComponents(drive.hostRoot);
  if (root.size() > working.size() || !std::equal(root.begin(), root.end(), working.begin())) return;
  std::vector<std::string> below(working.begin() + static_cast<std::ptrdiff_t>(root.size()), working.end());
  std::vector<std::string> dosForm;
  if (DosFormOf(drive.hostRoot, below, dosForm)) drive.current = std::move(dosForm);
}

// "A=/media/floppy;C=/": later entries win; entries without a letter or a path are skipped.
bool MapDrivesFromSetting(std::string_view setting, std::string_view workingDirectory) {
  bool any = false;
  while (!setting.empty()) {
    std::size_t end = std::min(setting.find(';'), setting.size());
    std::string_view entry = Trimmed(setting.substr(0, end));
    setting.remove_prefix(std::min(end + 1, setting.size()));
    std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view letter = Trimmed(entry.substr(0, equals));
    std::string_view path = Trimmed(entry.substr(equals + 1));
    if (letter.size() != 1 || path.empty()) continue;
    char upper = static_cast<char>(letter[0] & ~0x20);
    if (upper < 'A' || upper > 'Z') continue;
    Drive& drive = table.drives[static_cast<std::size_t>(upper - 'A')];
    drive.mapped = true;
    drive.hostRoot = AbsoluteHostPath(path, workingDirectory);
    any = true;
  }
  return any;
}

// C: is the host root with the start-up directory as its current directory, or the start-up
// directory itself when its DOS form would be too long.
void MapDefaultDrive(const std::vector<std::string>& working) {
  Drive& drive = table.drives[kDriveC];
  drive.mapped = true;
  drive.hostRoot = "/";
  std::vector<std::string> dosForm;
  if (DosFormOf("/", working, dosForm)) {
    drive.current = std::move(dosForm);
  } else {
    drive.hostRoot = HostPathOf(working);
  }
}

// The drive a service means: 0 is the default drive, 1 is A.
int DriveOfNumber(uint8_t number) { return number == 0 ? table.defaultDrive : number - 1; }

}  // namespace

void ResetDrives(const Settings& settings) {
  table = DriveTable{};
  std::string workingDirectory = settings.hostWorkingDirectory.empty() ? "/" : settings.hostWorkingDirectory;
  std::vector<std::string> working = HostComponents(workingDirectory);
  if (MapDrivesFromSetting(settings.drives, HostPathOf(working))) {
    for (Drive& drive : table.drives)
      if (drive.mapped) StartInWorkingDirectory(drive, working);
  } else {
    MapDefaultDrive(working);
  }
  int highest = 0;
  for (int i = 0; i < kDriveLetters; ++i)
    if (table.drives[static_cast<std::size_t>(i)].mapped) highest = i;
  table.logicalDrives = static_cast<uint8_t>(std::max<int>(kMinimumLogicalDrives, highest + 1));
  table.defaultDrive = kDriveC;
  if (!table.drives[kDriveC].mapped) {
    for (int i = 0; i < kDriveLetters; ++i)
      if (table.drives[static_cast<std::size_t>(i)].mapped) {
        table.defaultDrive = static_cast<uint8_t>(i);
        break;
      }
  }
}

void ForgetDrives() { table = DriveTable{}; }

Drive* DiskDrive(int index) {
  if (index < 0 || index >= kDriveLetters) return nullptr;
  Drive& drive = table.drives[static_cast<std::size_t>(index)];
  return drive.mapped ? &drive : nullptr;
}

uint8_t DefaultDriveIndex() { return table.defaultDrive; }

std::string DirectoryText(const std::vector<std::string>& components) {
  std::string text;
  for (const std::string& component : components) {
    if (!text.empty()) text.push_back('\\');
    text += component;
  }
  return text;
}

uint8_t GetDefaultDrive() { return table.defaultDrive; }

uint8_t SelectDisk(uint8_t drive) {
  if (DiskDrive(drive) != nullptr) table.defaultDrive = drive;
  return table.logicalDrives;
}

uint16_t GetCurrentDirectory(uint8_t drive, std::string& path) {
  path.clear();
  Drive* disk = DiskDrive(DriveOfNumber(drive));
  if (disk == nullptr) return kInvalidDrive;
  path = DirectoryText(disk->current);
  return kSuccess;
}

uint16_t SetCurrentDirectory(std::string_view path) {
  if (path.empty()) return kPathNotFound;
  uint8_t drive = 0;
  std::vector<std::string> components;
  std::string hostPath;
  if (uint16_t error = ResolveDirectory(path, drive, components, hostPath)) return error;
  if (DirectoryText(components).size() > kMaxDirectoryText) return kPathNotFound;
  DiskDrive(drive)->current = std::move(components);
  return kSuccess;
}

DiskSpace GetDiskFreeSpace(uint8_t drive) {
  Drive* disk = DiskDrive(DriveOfNumber(drive));
  uint64_t available = 0, total = 0;
  if (disk == nullptr || pc::CurrentMachine().files->FreeSpace(disk->hostRoot, available, total) != pc::HostError::kNone)
    return DiskSpace{kNoDrive, 0, 0, 0};
  // The smallest cluster that lets 16-bit counts cover the disk, as a DOS format would choose.
  uint16_t sectorsPerCluster = 1;
  while (sectorsPerCluster < kMaxSectorsPerCluster && total / (sectorsPerCluster * kSectorBytes) > kMaxClusters)
    sectorsPerCluster = static_cast<uint16_t>(sectorsPerCluster * 2);
  uint64_t clusterBytes = sectorsPerCluster * kSectorBytes;
  return DiskSpace{sectorsPerCluster, static_cast<uint16_t>(std::min(available / clusterBytes, kMaxClusters)),
                   static_cast<uint16_t>(kSectorBytes),
                   static_cast<uint16_t>(std::min(total / clusterBytes, kMaxClusters))};
}

}  // namespace dos
