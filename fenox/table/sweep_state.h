// FENOX's one state record: the viewed drive and directory, the file spec, the settings, the
// sort key, the totals of the tagged entries, the printer flags and the walking state.
#pragma once

#include <cstdint>
#include <string>

// Room of viewedPath: drive, ':', '\', directories and the trailing '\'.
inline constexpr std::size_t kViewedPathRoom = 68;
// At most this many drive letters, A to P, are usable in specs and targets.
inline constexpr std::size_t kMaxDriveLetters = 16;

struct SweepStateRecord {
  int16_t dosMajor;            // DOS major version; 1 when DOS reports 0
  std::string driveLetters;    // 'A' up to the last logical drive, at most 16 letters
  std::string viewedDrive;     // drive of the directory shown, "B:"
  std::string startDrive;      // the default drive at start-up; never changes
  std::string viewedPath;      // directory shown, "B:\SUB\" with the trailing '\'
  std::string fileSpec;        // the spec that a rescan uses
  char sortKey;                // 'n', 'e', 's', 'd'; upper case inverts the order
  bool menuPrinting;           // the banner shows the main help page
  bool pathDisplay;            // the totals line is followed by the viewed path
  bool ctrlZProcessing;        // View stops at a ctrl/Z byte
  bool printerRequested;       // '@' was typed for the current command
  bool printerActive;          // console output is copied to the printer
  int32_t freeBytes;           // free bytes on the viewed drive
  int64_t taggedBytes;         // sum of `size` over the entries marked '*'
  int64_t taggedK;             // sum of `sizeK` over the entries marked '*'
  char lastKey;                // key of the last command, lower case, backspace as 'b'
  char walkDirection;          // 'f' forwards, 'b' backwards
};

extern SweepStateRecord SweepState;

// Gives every field its initial value (program start, tests).
void SweepStateInit();
// driveLetters: 'A' up to the last logical drive DOS reports, at most 16.
void LearnDriveLetters();
// viewedDrive and startDrive: the default drive; viewedPath: its current directory.
void LearnViewedDirectory();
