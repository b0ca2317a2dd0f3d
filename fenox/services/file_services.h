// FENOX's file calls on DOS handles and paths, −1 for a failure and otherwise a handle, a count
// or 0; and whether two paths lead to one file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What a command says when the program's heap has no room for its file buffer.
inline constexpr std::string_view kNoBufferSpace = "Error allocating space\n";

// A mode holding 'w' creates the file or empties it; any other mode opens it for reading. A
// path with '*' or '?' fails without asking DOS.
int OpenFile(std::string_view path, std::string_view mode);
// The bytes read, 0 at the end of the file, −1 on error.
int ReadFile(int handle, void* buffer, int count);
// `count`, or −1 on error and when fewer bytes were written (a full disk).
int WriteFile(int handle, const void* buffer, int count);
void CloseFile(int handle);
// A file replaced whole, never written into: CreateReplacement opens a hidden new file for the
// file `path` names, which stays as it was until CommitReplacement puts the new one in its
// place with one rename; CloseFile of the handle gives the new file up. `replacesFile` tells
// whether a file stands under the name now. A handle, or −1 where a create would fail or no
// new file may take the old one's place (a link, a file that cannot be written in place).
int CreateReplacement(std::string_view path, bool& replacesFile);
// The new file of a replacement, opened for reading to be read back; a handle or −1.
int OpenReplacement(int handle);
// Closes the handle and puts the new file in place; with `flush`, on the disk with its
// directory entry. 0, or −1 when the old file stays and the new one is gone.
int CommitReplacement(int handle, bool flush);
// A path with '*' or '?' fails without asking DOS.
int DeleteFile(std::string_view path);
int RenameFile(std::string_view oldPath, std::string_view newPath);
// The DOS date and time words of an open file.
void GetFileTime(int handle, uint16_t& date, uint16_t& time);
void SetFileTime(int handle, uint16_t date, uint16_t time);

// The DOS name (such as QUARTE~2.DOC) that a copy of the file `source` takes in `directory`
// (drive, ':', '\', directories, '\') so that it keeps the source's own host name there: the
// name of that host file there, or the one that host name gets there. 0, or the DOS error code
// (2 the source is no file, 3 no such directory, 5 no name is left for it there).
uint16_t CopyTargetName(std::string_view source, std::string_view directory, std::string& name);

// True when both paths name existing files or directories and they are one and the same, told
// by the file itself and not by the spelling of the paths (another letter case, an alias, a
// link, two drives over one directory).
bool SameFile(std::string_view first, std::string_view second);
