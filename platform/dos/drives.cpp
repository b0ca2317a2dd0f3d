// Drives: the mapping of letters to host directories, the default drive, current
// directories, and the services 0Eh, 19h, 36h, 3Bh and 47h.
#include "platform/dos/internal/drives.h"

#include <algorithm>

#include "platform/dos/dos_paths.h"
#include "platform/dos/internal/directory.h"
#include "platform/host/host_paths.h"
#include "platform/host/quoting.h"
#include "platform/pc/machine.h"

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
// How many letters from A the program can name.
int usableDriveLetters = kDriveLetters;

constexpr std::string_view kNoWorkingDirectory =
    "the directory this program was started in no longer exists, and drive C: would start there "
    "(set DOS_DRIVES to absolute directories)";

std::string_view Trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A drive's directory given relative to the start-up directory, or absolute, made absolute.
// Pre: `workingDirectory` is known when `path` is relative.
std::string AbsoluteHostPath(std::string_view path, std::string_view workingDirectory) {
  if (!path.empty() && path.front() == '/') return pc::HostPathOf(pc::HostComponents(path));
  return pc::HostPathOf(pc::HostComponents(std::string(workingDirectory) + "/" + std::string(path)));
}

// The DOS names of the host directories below `root` down to `below`, when each is there and
// the whole fits DOS's limit.
bool DosFormOf(const std::string& root, const std::vector<std::string>& below, std::vector<std::string>& dosForm) {
  dosForm.clear();
  std::string hostPath = root;
  for (const std::string& component : below) {
    const DirectoryEntry* entry = PresentHostEntry(hostPath, component);
    if (entry == nullptr || entry->shortName.empty()) return false;
    dosForm.push_back(entry->shortName);
    hostPath = pc::JoinHostPath(hostPath, component);
  }
  return DirectoryText(dosForm).size() <= kMaxDirectoryText;
}

// Makes the start-up directory the current directory of a drive whose root holds it.
void StartInWorkingDirectory(Drive& drive, const std::vector<std::string>& working) {
  std::vector<std::string> root = pc::HostComponents(drive.hostRoot);
  if (root.size() > working.size() || !std::equal(root.begin(), root.end(), working.begin())) return;
  std::vector<std::string> below(working.begin() + static_cast<std::ptrdiff_t>(root.size()), working.end());
  std::vector<std::string> dosForm;
  if (DosFormOf(drive.hostRoot, below, dosForm)) drive.current = std::move(dosForm);
}

// Whether `path` leads to a directory, however long the path is.
bool ExistingDirectory(pc::HostFiles& files, const std::string& path) {
  pc::HostDirectoryStamp stamp;
  pc::HostError error = files.StatDirectory(path, stamp);
  if (error != pc::HostError::kNameTooLong) return error == pc::HostError::kNone;
  int directory = -1;
  if (files.OpenDirectory(path, directory) != pc::HostError::kNone) return false;
  files.Close(directory);
  return true;
}

// A root whose path is too long for one host call is held open, and the drive's host paths
// lead through it, so that every call on the drive starts at its root.
void HoldRootIfTooLong(Drive& drive) {
  if (!pc::TooLongForOneCall(drive.hostRoot)) return;
  int directory = -1;
  if (pc::CurrentFiles().OpenDirectory(drive.hostRoot, directory) != pc::HostError::kNone) return;
  drive.heldRoot = directory;
  drive.hostRoot = pc::HostPathThrough(directory);
}

void ReleaseHeldRoots() {
  for (Drive& drive : table.drives) {
    if (drive.heldRoot >= 0 && pc::CurrentMachine().files != nullptr) pc::CurrentFiles().Close(drive.heldRoot);
    drive.heldRoot = -1;
  }
}

constexpr std::string_view kSetting = "DOS_DRIVES: ";

// The reason a mapping leaves the program no drive it can name, or empty.
std::string UsableDriveProblem(const std::array<std::string, kDriveLetters>& roots) {
  for (int i = 0; i < usableDriveLetters; ++i)
    if (!roots[static_cast<std::size_t>(i)].empty()) return {};
  const char last = static_cast<char>('A' + usableDriveLetters - 1);
  return std::string(kSetting) + "maps no drive from A to " + last + ", the drives this program can use";
}

// Reads "A=/media/floppy;C=/" into the host roots of the drives it maps: entries of a drive
// letter, '=' and an existing directory (absolute, or relative to the start-up directory),
// joined by ';', blanks around them allowed, at least one of them a drive the program can
// name. The reason it cannot be used, or empty.
std::string ParseDriveSetting(std::string_view setting, std::string_view workingDirectory, pc::HostFiles& files,
                              std::array<std::string, kDriveLetters>& roots) {
  roots = {};
  constexpr std::string_view kForm = " is not LETTER=DIRECTORY";
  for (;;) {
    std::size_t end = std::min(setting.find(';'), setting.size());
    std::string_view entry = Trimmed(setting.substr(0, end));
    std::size_t equals = entry.find('=');
    if (entry.empty()) return std::string(kSetting) + "an empty entry (entries are LETTER=DIRECTORY joined by ';')";
    if (equals == std::string_view::npos) return std::string(kSetting) + pc::ShellQuoted(entry) + std::string(kForm);
    std::string_view letter = Trimmed(entry.substr(0, equals));
    std::string_view path = Trimmed(entry.substr(equals + 1));
    char upper = letter.size() == 1 ? static_cast<char>(letter[0] & ~0x20) : '\0';
    if (upper < 'A' || upper > 'Z')
      return std::string(kSetting) + pc::ShellQuoted(letter) + " in " + pc::ShellQuoted(entry) + " is not a drive letter";
    std::string& root = roots[static_cast<std::size_t>(upper - 'A')];
    if (!root.empty()) return std::string(kSetting) + "drive " + upper + ": is given twice";
    if (path.empty()) return std::string(kSetting) + "drive " + upper + ": has no directory";
    if (path.front() != '/' && workingDirectory.empty())
      return std::string(kSetting) + "drive " + upper + ": " + pc::ShellQuoted(path) +
             " is relative to the directory this program was started in, which no longer exists";
    root = AbsoluteHostPath(path, workingDirectory);
    if (!ExistingDirectory(files, root))
      return std::string(kSetting) + "drive " + upper + ": " + pc::ShellQuoted(path) + " is not an existing directory";
    // Two drives over one directory, whatever links lead to it, are one directory to DOS.
    if (std::string canonical; files.CanonicalPath(root, canonical) == pc::HostError::kNone) root = canonical;
    if (end == setting.size()) return UsableDriveProblem(roots);
    setting.remove_prefix(end + 1);
  }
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
    drive.hostRoot = pc::HostPathOf(working);
  }
}

// The start-up directory, absolute and without "." or ".."; empty when it no longer exists.
std::string WorkingDirectoryOf(const Settings& settings) {
  if (settings.hostWorkingDirectory.empty()) return {};
  return pc::HostPathOf(pc::HostComponents(settings.hostWorkingDirectory));
}

// The drive a service means: 0 is the default drive, 1 is A.
int DriveOfNumber(uint8_t number) { return number == 0 ? table.defaultDrive : number - 1; }

}  // namespace

std::string DriveSettingProblem(const Settings& settings, pc::HostFiles& files) {
  if (settings.drives.empty()) return settings.hostWorkingDirectory.empty() ? std::string(kNoWorkingDirectory) : "";
  std::array<std::string, kDriveLetters> roots;
  return ParseDriveSetting(settings.drives, WorkingDirectoryOf(settings), files, roots);
}

void ResetDrives(const Settings& settings) {
  ReleaseHeldRoots();
  table = DriveTable{};
  std::string workingDirectory = WorkingDirectoryOf(settings);
  std::vector<std::string> working = pc::HostComponents(workingDirectory);
  // A setting that cannot be used never falls back to the host root: the program stops.
  if (std::string problem = DriveSettingProblem(settings, *pc::CurrentMachine().files); !problem.empty())
    pc::EndProgramWithMessage(1, problem);
  if (settings.drives.empty()) {
    MapDefaultDrive(working);
  } else {
    std::array<std::string, kDriveLetters> roots;
    ParseDriveSetting(settings.drives, workingDirectory, *pc::CurrentMachine().files, roots);
    for (int i = 0; i < kDriveLetters; ++i) {
      Drive& drive = table.drives[static_cast<std::size_t>(i)];
      if (roots[static_cast<std::size_t>(i)].empty()) continue;
      drive.mapped = true;
      drive.hostRoot = std::move(roots[static_cast<std::size_t>(i)]);
      if (!working.empty()) StartInWorkingDirectory(drive, working);
    }
  }
  for (Drive& drive : table.drives)
    if (drive.mapped) HoldRootIfTooLong(drive);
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

void ForgetDrives() {
  ReleaseHeldRoots();
  table = DriveTable{};
}

void LimitDriveLetters(int count) { usableDriveLetters = std::clamp(count, 1, kDriveLetters); }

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

ErrorCode GetCurrentDirectory(uint8_t drive, std::string& path) {
  path.clear();
  Drive* disk = DiskDrive(DriveOfNumber(drive));
  if (disk == nullptr) return kInvalidDrive;
  path = DirectoryText(disk->current);
  return kSuccess;
}

ErrorCode SetCurrentDirectory(std::string_view path) {
  if (path.empty()) return kPathNotFound;
  uint8_t drive = 0;
  std::vector<std::string> components;
  std::string hostPath;
  if (ErrorCode error = ResolveDirectory(path, drive, components, hostPath)) return error;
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
