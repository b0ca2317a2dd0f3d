// The file table: the entries of the viewed directory in display order, each allocated on its
// own from the program's heap; the table holds only references.
#pragma once

#include <cstdint>
#include <string>

// Name12: FENOX's one form of a file name, 12 characters: the 8 name characters filled up with
// blanks, '.', the 3 extension characters filled up with blanks, upper case ("README  .TXT").
// Routines hand it around in a std::string of exactly 12 characters.
using Name12 = std::string;
inline constexpr std::size_t kName12Length = 12;

// Entries the table can hold.
inline constexpr int MaxFiles = 384;

inline constexpr char kUntagged = ' ';
inline constexpr char kTagged = '*';
inline constexpr char kCopied = '#';

struct DirEntry {
  char name[16];   // the entry's Name12 and its terminator
  int32_t size;    // bytes; 0 for a directory
  int32_t sizeK;   // kilobytes, a partial kilobyte counting as a whole one
  uint16_t date;   // DOS date word
  uint16_t time;   // DOS time word
  char mark;       // ' ' untagged, '*' tagged, '#' copied by a mass copy
  uint8_t attr;    // DOS attribute; 0x10 a directory
};

struct FileTableRecord {
  DirEntry* entries[MaxFiles];
  int count;
};

extern FileTableRecord FileTable;

// Empties the table without releasing anything (program start, tests).
void FileTableInit();

// True when the entry is a directory.
bool IsDirectory(const DirEntry& entry);
// Bytes in kilobytes, a partial kilobyte counting as a whole one.
int32_t KilobytesOf(int32_t bytes);
// Puts a Name12 into the entry's name field.
void SetEntryName(DirEntry& entry, const Name12& name);

// Turns the find data block of the last successful search into an entry at the end of the
// table. "." and ".." are left out. False when no memory is left for the entry or its name.
bool AddEntry();
// Releases every entry; `count` stays as it is, and the caller rescans or sets it to 0.
void FreeEntries();
// Removes the entry at `index` (taking a tagged one out of the totals) and keeps `index` inside
// the table: at or beyond the end it becomes 0.
void RemoveEntry(int& index);
