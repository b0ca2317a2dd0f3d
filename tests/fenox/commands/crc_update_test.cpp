// The 16-bit checksum: its known values, its definition step by step, and blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/fenox/fenox_checksums.h"
#include "tests/fenox/fenox_state.h"

namespace {

using namespace fenox_test;

TEST(UpdateCrcTest, GivesTheKnownChecksumsOfAbcAndOfAToP) {
  EXPECT_EQ(CrcOf("abc"), 0x00AB);
  // The feedback first acts at the twelfth letter.
  EXPECT_EQ(CrcOf("abcdefghijklmnop"), 0xD2ED);
}

TEST(UpdateCrcTest, KeepsACarryOfTheLowByteOutOfTheHighByte) {
  // 0xFF shifted is 0x1FE; adding 0xFF to its low byte gives 0xFD, and the high byte stays 0x01.
  EXPECT_EQ(CrcOf(std::string("\xFF\xFF", 2)), 0x01FD);
}

// The checksum as defined, one byte after the other.
uint16_t DefinedCrc(const std::string& bytes, uint16_t crc) {
  for (char c : bytes) {
    bool high = (crc & 0x8000) != 0;
    crc = static_cast<uint16_t>(crc << 1);
    crc = static_cast<uint16_t>((crc & 0xFF00) | ((crc + static_cast<uint8_t>(c)) & 0x00FF));
    if (high) crc ^= 0xA097;
  }
  return crc;
}

TEST(UpdateCrcTest, EqualsTheDefinitionForEveryLengthAndStartingValue) {
  std::string bytes = ChecksumBytes(300);
  for (uint32_t start : {0x0000u, 0xFFFFu, 0x8000u, 0x00FFu, 0xA097u, 0x1234u}) {
    for (std::size_t length = 1; length <= bytes.size(); ++length) {
      std::string part = bytes.substr(0, length);
      ASSERT_EQ(CrcOf(part, static_cast<uint16_t>(start)), DefinedCrc(part, static_cast<uint16_t>(start)))
          << "length " << length << " from " << start;
    }
  }
  // Runs of 0xFF and of 0x00 drive the feedback on every step and on none.
  for (char fill : {'\xFF', '\x00', '\x80'}) {
    std::string run(1000, fill);
    EXPECT_EQ(CrcOf(run, 0x7FFF), DefinedCrc(run, 0x7FFF)) << static_cast<int>(fill);
  }
}

TEST(UpdateCrcTest, DoesNotDependOnTheBlocksTheBytesComeIn) {
  std::string bytes = ChecksumBytes(5000);
  uint16_t whole = CrcOf(bytes);
  for (std::size_t block : {1u, 7u, 512u, 4999u}) {
    uint16_t crc = 0;
    for (std::size_t at = 0; at < bytes.size(); at += block) crc = CrcOf(bytes.substr(at, block), crc);
    EXPECT_EQ(crc, whole) << "blocks of " << block;
  }
}

}  // namespace
