/*
 * Turns a typed spec into a drive, a directory path and a blank-filled 8.3 name, taking a missing
 * drive or directory from SweepState. ParseSpec strips the drive, then the directories, splits
 * what is left at its dots and returns a heap record. SplitSpec copies that record into strings,
 * widens '*' and frees it, so its callers own no record.
 */
#include "fenox/table/file_spec.h"

#include <cstring>

#include "fenox/services/string_services.h"
#include "fenox/table/sweep_state.h"
#include "platform/pc/ascii.h"
#include "platform/pc/heap.h"

namespace {

constexpr std::size_t kNameField = 8;
constexpr std::size_t kExtensionField = 3;
constexpr char kFirstDrive = 'A';
constexpr char kLastDrive = 'P';

// The 1 is for the path's terminator. Allocation and release both take their size from here and
// must agree.
std::size_t RecordSize(std::size_t pathLength) { return sizeof(SpecRecord) + pathLength + 1; }

// Takes the directory components of `rest` (everything up to its last '\') into `path`, each
// cut to 8 characters; false when the path grows beyond its limit.
bool TakeDirectories(std::string_view& rest, std::string& path) {
  // A leading '\' yields an empty component, so "\sub\x.c" turns "B:" into "B:\SUB\" and leaves
  // "x.c" in `rest`.
  for (std::size_t slash = rest.find('\\'); slash != std::string_view::npos; slash = rest.find('\\')) {
    std::string component(rest.substr(0, slash < kNameField ? slash : kNameField));
    UpperCase(component);
    path += component;
    path += '\\';
    rest.remove_prefix(slash + 1);
    if (path.size() > kMaxSpecPath) return false;
  }
  return true;
}

// Fills a blank-filled field from `part`, each character with bit 7 cleared and upper-cased
// (in that order, so that a Name12 never holds a lower-case letter); false at a control character.
bool FillField(std::string_view part, char* field, std::size_t width) {
  // Characters beyond the width are dropped but still checked, so a control character there
  // rejects the spec too.
  for (std::size_t i = 0; i < part.size(); ++i) {
    char c = pc::AsciiUpper(static_cast<char>(part[i] & 0x7F));
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (i < width) field[i] = c;
  }
  return true;
}

SpecRecord* NewRecord(const std::string& path) {
  std::size_t size = RecordSize(path.size());
  auto* record = static_cast<SpecRecord*>(pc::HeapAllocate(size));
  if (record == nullptr) return nullptr;
  // The path lies directly behind the record in the same block, so one release frees both.
  record->path = reinterpret_cast<char*>(record + 1);
  std::memcpy(record->path, path.c_str(), path.size() + 1);
  std::memset(record->name, ' ', sizeof record->name);
  std::memset(record->extension, ' ', sizeof record->extension);
  return record;
}

// A '*' and every place after it in the field become '?'.
void ExpandStar(char* field, std::size_t width) {
  bool star = false;
  for (std::size_t i = 0; i < width; ++i) {
    if (field[i] == '*') star = true;
    if (star) field[i] = '?';
  }
}

}  // namespace

SpecRecord* ParseSpec(std::string_view spec) {
  char drive = SweepState.viewedDrive.empty() ? kFirstDrive : SweepState.viewedDrive[0];
  if (spec.size() >= 2 && spec[1] == ':') {
    drive = pc::AsciiUpper(spec[0]);
    if (drive < kFirstDrive || drive > kLastDrive) return nullptr;
    spec.remove_prefix(2);
  }
  std::string path{drive, ':'};
  if (!TakeDirectories(spec, path)) return nullptr;
  // "B:\SUB\" becomes "B:\SUB", while "B:\" keeps its '\', without which it would no longer name
  // the root.
  if (path.size() > 2 && path.back() == '\\' && !IsRoot(path)) path.pop_back();
  // A size of 2 means that no directory was typed.
  if (path.size() == 2 && !SweepState.viewedDrive.empty() && drive == SweepState.viewedDrive[0])
    path = SweepState.viewedPath;

  SpecRecord* record = NewRecord(path);
  if (record == nullptr) return nullptr;
  record->drive = static_cast<uint8_t>(drive - 64);
  std::size_t dot = spec.find('.');
  std::string_view name = spec.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view() : spec.substr(dot + 1);
  // Only the part up to a second dot counts: "A.B.C" has the extension "B". Without any dot the
  // field stays blank.
  extension = extension.substr(0, extension.find('.'));
  if (!FillField(name, record->name, kNameField) || !FillField(extension, record->extension, kExtensionField)) {
    FreeSpec(record);
    return nullptr;
  }
  return record;
}

void FreeSpec(SpecRecord* record) {
  if (record == nullptr) return;
  // The size is computed again from the path, so the path's length must not change while the
  // record lives.
  pc::HeapFree(record, RecordSize(std::strlen(record->path)));
}

bool IsRoot(const std::string& path) { return path.size() == 3 && path[2] == '\\'; }

void CompleteSpec(std::string& spec) {
  if (spec.empty()) spec = "*.*";
  // The steps build on each other: "b" becomes "b:" here and "b:*.*" on the next line.
  if (spec.size() == 1 && SweepState.driveLetters.find(pc::AsciiUpper(spec[0])) != std::string::npos) spec += ':';
  if (spec.size() == 2 && spec.find(':') != std::string::npos) spec += "*.*";
}

bool SplitSpec(std::string_view spec, Name12& name, std::string& path) {
  SpecRecord* record = ParseSpec(spec);
  if (record == nullptr) return false;
  ExpandStar(record->name, kNameField);
  ExpandStar(record->extension, kExtensionField);
  Name12 split(record->name, kNameField);
  split += '.';
  split.append(record->extension, kExtensionField);
  std::string splitPath(record->path);
  FreeSpec(record);
  // The outputs are written last, when `spec` is no longer read, so it may view the string behind
  // `name`. On failure both outputs keep their old values.
  name = split;
  path = splitPath;
  return true;
}

bool NormalizeName(std::string_view spec, Name12& name) {
  std::string path;
  return SplitSpec(spec, name, path);
}

bool QualifyName(std::string_view spec, std::string& output) {
  Name12 name;
  std::string path;
  if (!SplitSpec(spec, name, path)) return false;
  AddBackslash(path);
  output = path + name;
  return true;
}
