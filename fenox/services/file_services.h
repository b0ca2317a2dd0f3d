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
// A file replaced whole (dos.h, CreateReplacement): CreateReplacement opens a new file for the
// file `path` names, which stays as it was until CommitReplacement puts the new bytes in its
// place; CloseFile of the handle gives the new file up. `replacesFile` tells whether a file
// stands under the name now. A new file made under the name takes the permission bits of the
// file open on `copyOf` (a copy's source), with its owner's write added. A handle, or −1 where
// a create would fail (an immutable or append-only file too) or no new file may take a link's
// place.
int CreateReplacement(std::string_view path, bool& replacesFile, int copyOf = -1);
// The new file of a replacement, before anything is written to it, opened to be read back as
// it is written; a handle or −1.
int OpenReplacement(int handle);
// The new file read back: the bytes already in it, at most `count`, without waiting for the
// writing (`toEnd` off; maybe 0), or, once everything written is in it, what it holds from
// there to its end (`toEnd` on; 0 at the end). The count, or −1 on a read error. `asWritten`
// tells whether every byte read back so far was the byte written there and, at the end,
// whether the file ends where the writing did.
int ReadBack(int reader, void* buffer, int count, bool toEnd, bool& asWritten);
// A running digest of bytes, such as the CRC's UpdateCrc: the digest after `count` more bytes
// (at least 1), carried on from `digest`; pure, for the platform may run it on a thread of its
// own.
using DigestFunction = uint16_t (*)(const uint8_t* bytes, int count, uint16_t digest);
// Every byte read from now on through the handle (ReadFile, or ReadBack of a reader) goes into a
// digest that starts at `start`, which the platform carries beside the program where it reads
// the file ahead or back; 0, or −1 for a handle that has one or is no file.
int DigestReads(int handle, DigestFunction update, uint16_t start);
// The digest of the bytes read through the handle since DigestReads, once all of them are in;
// 0 or −1.
int ReadDigest(int handle, uint16_t& digest);
// What CommitReplacement answers when the new bytes were written into the old file itself and
// reading it back did not give them.
inline constexpr int kReadBackDiffers = -2;
// Closes the handle and puts the new bytes in place; with `flush`, on the disk with its
// directory entry; with `readBack`, an old file written itself is read back after. 0; −1 when
// the old file stays and the new one is gone (or the old one was written and failed);
// kReadBackDiffers.
int CommitReplacement(int handle, bool flush, bool readBack = false);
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
