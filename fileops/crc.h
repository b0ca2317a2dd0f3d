// The 16-bit checksum of a file's bytes that FENOX calls the CRC.
#pragma once

#include <cstdint>

// The checksum after `count` more bytes (at least 1), continuing from `crc`.
uint16_t UpdateCrc(const uint8_t* buffer, int count, uint16_t crc);
// Prints the checksum and the size of the entry's file; false when it could not be read.
bool CrcFile(int index);
// The checksums of the tagged ('-') or the other ('+') entries, page by page.
void CrcList(char prefix);
