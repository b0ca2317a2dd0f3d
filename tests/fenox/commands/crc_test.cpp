// The 16-bit checksum, N on the current entry, and the -N and +N lists with their pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fenox/commands/crc.h"
#include "tests/fenox/file_command_test_support.h"

namespace {

using namespace fenox_test;

uint16_t CrcOf(const std::string& bytes, uint16_t crc = 0) {
  return UpdateCrc(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), crc);
}

// Bytes that reach every bit of the checksum, so that a wrong step shows.
std::string MixedBytes(std::size_t count) {
  std::string bytes(count, '\0');
  uint32_t state = 12345;
  for (char& c : bytes) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 16);
  }
  return bytes;
}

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
  std::string bytes = MixedBytes(300);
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
  std::string bytes = MixedBytes(5000);
  uint16_t whole = CrcOf(bytes);
  for (std::size_t block : {1u, 7u, 512u, 4999u}) {
    uint16_t crc = 0;
    for (std::size_t at = 0; at < bytes.size(); at += block) crc = CrcOf(bytes.substr(at, block), crc);
    EXPECT_EQ(crc, whole) << "blocks of " << block;
  }
}

std::string CrcText(uint16_t crc) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X %02X", crc >> 8, crc & 0xFF);
  return text;
}

TEST(CrcCommandTest, PrintsTheChecksumAndTheSizeAndMovesOn) {
  Session fenox;
  fenox.File("abc.txt", "abc");
  fenox.File("empty.txt");
  std::string out = fenox.Run("nnx");
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", "ABC     .TXT", 1)) + Out("N] CRC = 00 AB       3 chars\n") +
                     // An empty file, and the last entry wrapping to the first with a newline.
                     Prompt(EntryLine(2, "C:", "EMPTY   .TXT", 0)) + Out("N] CRC = 00 00       0 chars\n") + Out("\n") +
                     ExitAt(EntryLine(1, "C:", "ABC     .TXT", 1)));
}

TEST(CrcCommandTest, ReadsAFileOfManyBlocksAsOneRun) {
  Session fenox;
  std::string bytes = MixedBytes(3 * kFileBlockSize + 17);
  fenox.File("big.dat", bytes);
  std::string out = fenox.Run("nx");
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", "BIG     .DAT", 61)) + Out("N] CRC = " + CrcText(CrcOf(bytes)) + "   61457 chars\n") +
                     Out("\n") + ExitAt(EntryLine(1, "C:", "BIG     .DAT", 61)));
}

TEST(CrcCommandTest, AFileLargerThanDosCountsIsListedAsItsLargestAndReadToItsEnd) {
  Session fenox;
  fenox.File("huge.dat", "abc");
  fenox.Directory("sub");
  fenox.machine.files.ReportSizeOf("huge.dat", uint64_t{3} << 30);
  // In size order, with the size of I, the totals and the checksum of all the bytes there are.
  std::string out = fenox.Session::Run(" inx", {"-s"});
  std::string huge = EntryLine(2, "C:", "HUGE    .DAT", 2097152);
  EXPECT_NE(fenox.machine.stdoutBytes.find(Out("\t2 files, using 2147483647 bytes (2097152K)")), std::string::npos);
  EXPECT_NE(out.find(Prompt(DirectoryLine(1, "C:", "SUB     .   ")) + Out("\n") + Prompt(huge) +
                     Out("I]nfo: 2147483647 bytes  Time = 14:06\n") + Prompt(huge) +
                     Out("N] CRC = 00 AB2147483647 chars\n")),
            std::string::npos)
      << out;
}

TEST(CrcCommandTest, SaysSoWhenTheFileCannotBeRead) {
  Session fenox;
  fenox.File("big.dat", MixedBytes(30000));
  fenox.machine.files.FailReadsAfter(20480);
  std::string out = fenox.Run("nx");
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", "BIG     .DAT", 30)) + Out("N] CRC = I/O error\n") + Out("\n") +
                     ExitAt(EntryLine(1, "C:", "BIG     .DAT", 30)));
}

// 23 files holding abc, F01.TXT to F23.TXT.
struct ListSession : Session {
  explicit ListSession(int files = 23) {
    for (int i = 1; i <= files; ++i) File(Name(i, "f%02d.txt"), "abc");
  }
  static std::string Name(int i, const char* format) {
    char name[32];
    std::snprintf(name, sizeof name, format, i);
    return name;
  }
  static std::string Line(int i, char mark = ' ') {
    return EntryLine(i, "C:", Name(i, "F%02d     .TXT"), 1, mark) + Out(" CRC = 00 AB       3 chars\n");
  }
};

TEST(CrcListTest, PausesAfterTwentyTwoEntriesUntilAKey) {
  ListSession fenox;
  std::string out = fenox.Run("+n x");
  std::string expected = Prompt(EntryLine(1, "C:", "F01     .TXT", 1)) + "+ ]\b\b" + Out("N] CRC for untagged files\n\n");
  for (int i = 1; i <= 22; ++i) expected += ListSession::Line(i);
  expected += "[More]\r      \r" + ListSession::Line(23) + Out("\n\n");
  EXPECT_EQ(out, expected + ExitAt(EntryLine(1, "C:", "F01     .TXT", 1)));
}

TEST(CrcListTest, MinusListsTheTaggedEntriesAndPlusTheOthersCopiedAndDirectoriesIncluded) {
  Session fenox;
  fenox.File("a.txt", "abc");
  fenox.File("b.txt", "abc");
  fenox.Directory("sub");
  std::string out = fenox.Run("t-n+nx");
  std::string a = "A       .TXT", b = "B       .TXT";
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", a, 1)) + Out("T]agged      1K (      3 bytes) total\n") +
                     Prompt(EntryLine(2, "C:", b, 1)) + "- ]\b\b" + Out("N] CRC for tagged files\n\n") +
                     EntryLine(1, "C:", a, 1, '*') + Out(" CRC = 00 AB       3 chars\n") + Out("\n\n") +
                     Prompt(EntryLine(2, "C:", b, 1)) + "+ ]\b\b" + Out("N] CRC for untagged files\n\n") +
                     EntryLine(2, "C:", b, 1) + Out(" CRC = 00 AB       3 chars\n") +
                     DirectoryLine(3, "C:", "SUB     .   ") + Out(" CRC = \nError opening file for CRC: C:\\SUB.\n\n") +
                     Out("\n\n") + ExitAt(EntryLine(2, "C:", b, 1)));
}

TEST(CrcListTest, EndsAtCarriageReturnTypedDuringTheList) {
  ListSession fenox(3);
  // The key arrives while the second file is read.
  fenox.PressDuring(pc::HostCall::kRead, 3, "\r", "x");
  std::string out = fenox.Run("+n");
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", "F01     .TXT", 1)) + "+ ]\b\b" + Out("N] CRC for untagged files\n\n") +
                     ListSession::Line(1) + ListSession::Line(2) + Out("\n\n") +
                     ExitAt(EntryLine(1, "C:", "F01     .TXT", 1)));
}

TEST(CrcListTest, PagesOfSixtyOnThePrinterEndWithAFormFeedAndNoPause) {
  ListSession fenox(61);
  std::string out = fenox.Run("@+nx");
  std::string firstPage;
  for (int i = 1; i <= 60; ++i) firstPage += ListSession::Line(i);
  std::string rest = ListSession::Line(61) + Out("\n\n");
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", "F01     .TXT", 1)) + "@ ]\b\b+ ]\b\b" +
                     Out("N] CRC for untagged files\n\n") + firstPage + rest +
                     ExitAt(EntryLine(1, "C:", "F01     .TXT", 1)));
  // The printer has the entries from the first on, with a form feed after the sixtieth.
  EXPECT_EQ(fenox.machine.printerBytes, firstPage + "\f" + rest);
}

}  // namespace
