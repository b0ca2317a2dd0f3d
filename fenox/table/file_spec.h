// File specs as every FENOX command reads them: a drive, a directory and an 8.3 name pattern.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fenox/table/file_table.h"

// Longest directory path a spec may name (drive, ':' and the directories).
inline constexpr std::size_t kMaxSpecPath = 67;

// A parsed spec, allocated from the program's heap with room for its path; released with
// FreeSpec by whoever asked for it.
struct SpecRecord {
  uint8_t drive;       // 1 = A
  char name[8];        // blank-filled
  char extension[3];   // blank-filled
  char* path;          // drive letter, ':' and the directories; a '\' at the end only for a root
};

// The record of a valid spec, or nullptr: a drive outside A to P, a directory part longer than
// 67 characters, a control character in the name or extension, or no memory for the record.
// A spec without a directory refers to the viewed directory when it names the viewed drive.
SpecRecord* ParseSpec(std::string_view spec);
void FreeSpec(SpecRecord* record);

// True when the path is a drive's root directory: its letter, ':' and '\'.
bool IsRoot(const std::string& path);

// Completes a spec as it was typed: none is "*.*", a lone drive letter in driveLetters gets
// ':', a drive alone gets "*.*".
void CompleteSpec(std::string& spec);

// ParseSpec, then each '*' and the rest of its field become '?'; `name` receives the Name12
// and `path` the record's path.
bool SplitSpec(std::string_view spec, Name12& name, std::string& path);
// SplitSpec keeping only the Name12; `name` may be the spec's own string.
bool NormalizeName(std::string_view spec, Name12& name);
// The path, '\' and the Name12; `output` may be the spec's own string.
bool QualifyName(std::string_view spec, std::string& output);
