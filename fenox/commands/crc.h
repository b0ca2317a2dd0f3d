// The 16-bit checksum of a file's bytes that FENOX calls the CRC.
#pragma once

#include <cstdint>

// Bytes that the checksum and the copy move at a time, and the size of their buffer.
inline constexpr int kFileBlockSize = 20480;

// The checksum after `count` more bytes (at least 1), continuing from `crc`.
uint16_t UpdateCrc(const uint8_t* buffer, int count, uint16_t crc);
// Reads an open file to its end through `buffer` (kFileBlockSize bytes), carrying `crc` over
// its blocks; false after a read error.
bool ChecksumOpenFile(int handle, uint8_t* buffer, uint16_t& crc);
// Prints the checksum and the size of the entry's file; false when it could not be read.
bool CrcFile(int index);
// The checksums of the tagged ('-') or the other ('+') entries, page by page.
void CrcList(char prefix);
