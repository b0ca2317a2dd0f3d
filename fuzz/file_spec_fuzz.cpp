// Any typed text, parsed as FENOX parses file specs and names and resolved as DOS resolves
// paths: the spec record's path keeps to its 68 places, a qualified name to the 80 of a spec
// buffer, names stay 12 characters, every heap block comes back, and a resolved host path
// never leaves the root directory of its drive.
//
// Input: lines. Every line but the last is a directory to change to first (at most three, as
// a user who moved around with CD); the last line is the text to parse and resolve.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fenox/services/disk_services.h"
#include "fenox/table/file_spec.h"
#include "fenox/table/sweep_state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/host_tree.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_paths.h"
#include "platform/pc/heap.h"
#include "platform/testing/hooks.h"
#include "platform/testing/scripted_disk.h"
#include "platform/testing/scripted_machine.h"

namespace {

constexpr std::size_t kSpecBuffer = 80;
constexpr int kMostDirectoryChanges = 3;
// C: and E: share a tree: E: is C:'s SUB seen as a drive of its own. "outside" is on no drive.
constexpr std::string_view kDrives = "C=c;D=d;E=c/sub";
constexpr std::string_view kDeepDirectory = "c/aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/gggggggg";

void MakeTree(const pc::ScriptedDisk& disk) {
  disk.MakeFile("c/readme.txt", "r");
  disk.MakeFile("c/sub/notes.txt", "n");
  disk.MakeFile("c/sub/Long Name.text", "l");
  disk.MakeDirectory("c/sub/deeper");
  disk.MakeDirectory(kDeepDirectory);
  disk.MakeFile("d/x.dat", "x");
  disk.MakeFile("outside/secret.txt", "s");
}

const pc::ScriptedDisk& Disk() { return fuzz::FuzzDisk(&MakeTree); }

// The host directory of each drive's root, by drive index (0 = A); empty for no disk.
std::string DriveRoot(uint8_t drive) {
  switch (drive) {
    case 2: return Disk().HostPath("c");
    case 3: return Disk().HostPath("d");
    case 4: return Disk().HostPath("c/sub");
    default: return {};
  }
}

// `path` is the root or lies below it, by names that go down only.
bool Inside(const std::string& path, const std::string& root) {
  if (root.empty() || path.compare(0, root.size(), root) != 0) return false;
  std::string_view below = std::string_view(path).substr(root.size());
  if (below.empty()) return true;
  if (below.front() != '/') return false;
  below.remove_prefix(1);
  while (true) {
    const std::size_t slash = below.find('/');
    const std::string_view name = below.substr(0, slash);
    if (name.empty() || name == "." || name == "..") return false;
    if (slash == std::string_view::npos) return true;
    below.remove_prefix(slash + 1);
  }
}

// Seven-bit characters from the blank on, as the parser keeps them.
bool SevenBitFromBlank(const char* field, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i)
    if (static_cast<unsigned char>(field[i]) < 0x20 || static_cast<unsigned char>(field[i]) > 0x7F) return false;
  return true;
}

void CheckParse(std::string_view text) {
  const std::size_t heapBefore = pc::HeapInUse();
  SpecRecord* record = ParseSpec(text);
  if (record != nullptr) {
    fuzz::Check(std::strlen(record->path) <= kViewedPathRoom, "a spec's path keeps to 68 places");
    fuzz::Check(record->drive >= 1 && record->drive <= kMaxDriveLetters, "a spec's drive is A to P");
    fuzz::Check(record->path[0] == '@' + record->drive && record->path[1] == ':', "the path starts with its drive");
    fuzz::Check(SevenBitFromBlank(record->name, sizeof record->name), "a spec's name holds no control character");
    fuzz::Check(SevenBitFromBlank(record->extension, sizeof record->extension), "nor its extension");
    FreeSpec(record);
  }
  fuzz::Check(pc::HeapInUse() == heapBefore, "a spec record is given back whole");

  Name12 name;
  if (NormalizeName(text, name)) {
    fuzz::Check(name.size() == kName12Length && name[8] == '.', "a normalized name is a Name12");
  }
  std::string qualified;
  if (QualifyName(text, qualified)) {
    fuzz::Check(qualified.size() <= kSpecBuffer, "a qualified name fits the 80 places of a spec");
    for (auto use : {dos::NameUse::kExisting, dos::NameUse::kPattern}) {
      dos::ResolvedPath resolved;
      if (dos::ResolvePath(qualified, use, resolved) != dos::kSuccess) continue;
      const std::string host = resolved.hasName ? resolved.HostPath() : resolved.hostDirectory;
      fuzz::Check(Inside(host, DriveRoot(resolved.drive)), "a qualified name stays on its drive");
    }
  }
  fuzz::Check(pc::HeapInUse() == heapBefore, "the names leave no heap block taken");
}

void CheckResolve(std::string_view text) {
  for (auto use : {dos::NameUse::kExisting, dos::NameUse::kNew, dos::NameUse::kPattern}) {
    dos::ResolvedPath resolved;
    if (dos::ResolvePath(text, use, resolved) != dos::kSuccess) continue;
    const std::string root = DriveRoot(resolved.drive);
    fuzz::Check(Inside(resolved.hostDirectory, root), "a resolved directory stays on its drive");
    if (resolved.hasName) fuzz::Check(Inside(resolved.HostPath(), root), "a resolved name stays on its drive");
  }
  uint8_t drive = 0;
  std::vector<std::string> components;
  std::string hostPath;
  if (dos::ResolveDirectory(text, drive, components, hostPath) == dos::kSuccess)
    fuzz::Check(Inside(hostPath, DriveRoot(drive)), "a resolved directory path stays on its drive");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  pc::ScriptedMachine machine;
  Disk().StartDos(kDrives, "c");
  pc::ResetHeap(60 * 1024);
  for (int changes = 0; changes < kMostDirectoryChanges; ++changes) {
    const std::size_t end = input.find('\n');
    if (end == std::string_view::npos) break;
    SetDirectory(input.substr(0, end));
    input.remove_prefix(end + 1);
  }
  SweepStateInit();
  LearnDriveLetters();
  LearnViewedDirectory();
  fuzz::Check(SweepState.viewedPath.size() <= kViewedPathRoom, "the viewed path keeps to 68 places");
  CheckParse(input);
  CheckResolve(input);
  return 0;
}
