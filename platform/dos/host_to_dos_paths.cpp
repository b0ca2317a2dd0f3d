// The way back from a host path to the DOS path of the same file, for a file named on a
// program's command line.
#include <algorithm>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/internal/directory.h"
#include "platform/dos/internal/drives.h"
#include "platform/host/host_paths.h"
#include "platform/pc/host_files.h"
#include "platform/pc/machine.h"

namespace dos {
namespace {

// The DOS name of the entry `hostName` of a host directory, or empty.
std::string ShortNameIn(const std::string& hostDirectory, const std::string& hostName) {
  const DirectoryEntry* entry = PresentHostEntry(hostDirectory, hostName);
  return entry != nullptr ? entry->shortName : std::string();
}

// The DOS names from a drive's root down to the directory `below` it; false when one of
// the directories has no DOS name.
bool DosComponents(const std::string& root, const std::vector<std::string>& below, std::vector<std::string>& names) {
  names.clear();
  std::string hostPath = root;
  for (const std::string& component : below) {
    std::string name = ShortNameIn(hostPath, component);
    if (name.empty()) return false;
    names.push_back(std::move(name));
    hostPath = pc::JoinHostPath(hostPath, component);
  }
  return true;
}

std::string Joined(std::vector<std::string>::const_iterator from, std::vector<std::string>::const_iterator to,
                   const std::string& name) {
  std::string path;
  for (auto it = from; it != to; ++it) path += *it + "\\";
  return path + name;
}

}  // namespace

ErrorCode DosPathOfHostFile(std::string_view hostPath, std::string& dosPath) {
  dosPath.clear();
  const std::string name(pc::HostNameOf(hostPath));
  if (name.empty() || name == "." || name == "..") return kFileNotFound;
  const std::string directory = pc::HostDirectoryOf(hostPath);
  std::string canonical;
  if (pc::CurrentFiles().CanonicalPath(directory, canonical) != pc::HostError::kNone) return kPathNotFound;
  const std::vector<std::string> place = pc::HostComponents(canonical);
  const std::string shortName = ShortNameIn(canonical, name);
  bool reached = false;
  const int defaultDrive = DefaultDriveIndex();
  for (int pass = 0; pass <= kDriveLetters; ++pass) {
    const int index = pass == 0 ? defaultDrive : pass - 1;  // the default drive first
    if (pass > 0 && index == defaultDrive) continue;
    Drive* drive = DiskDrive(index);
    std::string root;
    if (drive == nullptr || pc::CurrentFiles().CanonicalPath(drive->hostRoot, root) != pc::HostError::kNone) continue;
    const std::vector<std::string> rootComponents = pc::HostComponents(root);
    if (rootComponents.size() > place.size() || !std::equal(rootComponents.begin(), rootComponents.end(), place.begin()))
      continue;
    std::vector<std::string> names;
    if (!DosComponents(root, {place.begin() + static_cast<std::ptrdiff_t>(rootComponents.size()), place.end()}, names))
      continue;
    reached = true;
    if (shortName.empty()) continue;
    std::string candidate;
    const std::vector<std::string>& current = drive->current;
    if (index == defaultDrive && current.size() <= names.size() &&
        std::equal(current.begin(), current.end(), names.begin())) {
      candidate = Joined(names.begin() + static_cast<std::ptrdiff_t>(current.size()), names.end(), shortName);
    } else {
      candidate = std::string(1, static_cast<char>('A' + index)) + ":\\" + Joined(names.begin(), names.end(), shortName);
    }
    if (dosPath.empty() || candidate.size() < dosPath.size()) dosPath = std::move(candidate);
  }
  if (!dosPath.empty()) return kSuccess;
  return reached ? kFileNotFound : kPathNotFound;
}

}  // namespace dos
