// Everything a program could change of a host directory tree (names, kinds, contents,
// permissions, modification times), taken before and after a run to see that the run left the
// tree alone.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/testing/scripted_disk.h"

namespace fuzz {

struct HostEntryState {
  bool directory;
  std::string contents;
  std::filesystem::perms permissions;
  std::filesystem::file_time_type modified;
  bool operator==(const HostEntryState&) const = default;
};

using HostTreeState = std::map<std::string, HostEntryState>;

inline std::string HostFileContents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline HostTreeState StateOfTree(const std::string& root) {
  HostTreeState state;
  for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(root)) {
    const bool directory = entry.is_directory();
    state[entry.path().string()] =
        HostEntryState{directory, directory ? std::string() : HostFileContents(entry.path()),
                       entry.status().permissions(), entry.last_write_time()};
  }
  return state;
}

// The scripted disk of this fuzz process, made once by `make`: the tree beside the sandbox that
// no run may touch, and whatever else stays from run to run.
inline const pc::ScriptedDisk& FuzzDisk(void (*make)(const pc::ScriptedDisk& disk)) {
  static const pc::ScriptedDisk disk;
  static const bool made = (make(disk), true);
  (void)made;
  return disk;
}

// The tree beside the sandbox ("outside" on the disk) as it stood before the first run.
inline const HostTreeState& OutsideAtStart(const pc::ScriptedDisk& disk) {
  static const HostTreeState state = StateOfTree(disk.HostPath("outside"));
  return state;
}

}  // namespace fuzz
