// Checksums for the tests of FENOX's commands: the checksum of given bytes, and bytes that reach
// every bit of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "fenox/commands/crc.h"

namespace fenox_test {

// The checksum of `bytes` from `crc` on.
inline uint16_t CrcOf(const std::string& bytes, uint16_t crc = 0) {
  return UpdateCrc(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), crc);
}

// Bytes that reach every bit of the checksum, so that a wrong step shows.
inline std::string ChecksumBytes(std::size_t count) {
  std::string bytes(count, '\0');
  uint32_t state = 12345;
  for (char& c : bytes) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 16);
  }
  return bytes;
}

}  // namespace fenox_test
