// FENOX's directory, disk and start-up calls. The search calls return 0 or the DOS error code
// (2 file not found, 3 path not found, 18 no more files).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

// The block that FindFirst and FindNext fill; the scan and the copy's overwrite question read it.
extern dos::FindData findData;

// Searches with attribute 0x31: ordinary files and directories, no hidden or system entries.
uint16_t FindFirst(std::string_view pattern);
uint16_t FindNext();
// `buffer` := drive letter, ':', '\' and the drive's current directory (1 = A), no trailing '\'.
void GetCurrentDir(int drive, std::string& buffer);
// Changes a drive's current directory; 3 when the path is not found.
uint16_t SetDirectory(std::string_view path);
// Free bytes of a drive (0 = A), −1 for an invalid drive.
int32_t DiskFree(int driveIndex);

// The start-up calls.
int DosMajorVersion();
// 0 = A.
int DefaultDrive();
// Selects the drive (0 = A) and returns the number of logical drives.
int SelectDrive(int drive);
// Ends the program with its exit code.
[[noreturn]] void EndFenox(int exitCode);
