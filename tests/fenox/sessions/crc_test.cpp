// N on the current entry, and the -N and +N lists with their pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fenox/commands/crc.h"
#include "tests/fenox/fenox_test_support.h"

namespace {

using namespace fenox_test;

// Gives the high byte first, as two hex digits each with a space between, so 0x00AB becomes "00
// AB". That is five characters and a terminator, which fit in the buffer of 8.
std::string CrcText(uint16_t crc) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X %02X", crc >> 8, crc & 0xFF);
  return text;
}

TEST(CrcCommandTest, PrintsTheChecksumAndTheSizeAndMovesOn) {
  Session fenox;
  fenox.File("abc.txt", "abc");
  fenox.File("empty.txt");
  // The first N shows the checksum of entry 1 and moves to entry 2. The second has no entry after
  // it and wraps back to entry 1, which is where X leaves.
  std::string out = fenox.Run("nnx");
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", "ABC     .TXT", 1)) + Out("N] CRC = 00 AB       3 chars\n") +
                     // An empty file, and the last entry wrapping to the first with a newline.
                     Prompt(EntryLine(2, "C:", "EMPTY   .TXT", 0)) + Out("N] CRC = 00 00       0 chars\n") + Out("\n") +
                     ExitAt(EntryLine(1, "C:", "ABC     .TXT", 1)));
}

TEST(CrcCommandTest, ReadsAFileOfManyBlocksAsOneRun) {
  Session fenox;
  // The 17 bytes beyond three whole blocks make the last read a short one. With 61457 bytes
  // expected below, a block is 20480 bytes, and the listing rounds the size up to 61K. A checksum
  // restarted at a block boundary would not match CrcOf over the whole string.
  std::string bytes = ChecksumBytes(3 * kFileBlockSize + 17);
  fenox.File("big.dat", bytes);
  std::string out = fenox.Run("nx");
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", "BIG     .DAT", 61)) + Out("N] CRC = " + CrcText(CrcOf(bytes)) + "   61457 chars\n") +
                     Out("\n") + ExitAt(EntryLine(1, "C:", "BIG     .DAT", 61)));
}

TEST(CrcCommandTest, AFileLargerThanDosCountsIsListedAsItsLargestAndReadToItsEnd) {
  Session fenox;
  fenox.File("huge.dat", "abc");
  fenox.Directory("sub");
  // The reported size, 3221225472, is more than a signed 32-bit count can hold, while the file
  // still contains just the three bytes abc. The test can thus tell the size shown, which stops at
  // 2147483647, from the bytes read, which still give 00 AB.
  fenox.machine.files.ReportSizeOf("huge.dat", uint64_t{3} << 30);
  // In size order, with the size of I, the totals and the checksum of all the bytes there are.
  std::string out = fenox.Session::Run(" inx", {"-s"});
  // HUGE is entry 2 because the directory comes first in size order. 2147483647 bytes round up to
  // 2097152K. In the N line the ten digits overflow the eight columns of the count, so no space is
  // left after AB.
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
  fenox.File("big.dat", ChecksumBytes(30000));
  // Reading fails after 20480 of the 30000 bytes, so part of the checksum has already been
  // computed. The error must replace both the checksum and the count, and N still moves on, here
  // wrapping to the only entry.
  fenox.machine.files.FailReadsAfter(20480);
  std::string out = fenox.Run("nx");
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", "BIG     .DAT", 30)) + Out("N] CRC = I/O error\n") + Out("\n") +
                     ExitAt(EntryLine(1, "C:", "BIG     .DAT", 30)));
}

// 23 files holding abc, F01.TXT to F23.TXT.
struct ListSession : Session {
  // The default of 23 is one more than a screen page of 22 entries. The two-digit numbers make
  // name order the same as numeric order, so file i is entry i.
  explicit ListSession(int files = 23) {
    for (int i = 1; i <= files; ++i) File(Name(i, "f%02d.txt"), "abc");
  }
  // The format must take exactly one int. It serves both the name on disk, f01.txt, and the padded
  // twelve-character name of the listing.
  static std::string Name(int i, const char* format) {
    char name[32];
    std::snprintf(name, sizeof name, format, i);
    return name;
  }
  // The fixed 1K, checksum and count hold because each file contains abc.
  static std::string Line(int i, char mark = ' ') {
    return EntryLine(i, "C:", Name(i, "F%02d     .TXT"), 1, mark) + Out(" CRC = 00 AB       3 chars\n");
  }
};

TEST(CrcListTest, PausesAfterTwentyTwoEntriesUntilAKey) {
  ListSession fenox;
  // The space answers the pause after entry 22, and X then leaves. The list does not move the
  // current entry, which is still F01.
  std::string out = fenox.Run("+n x");
  // The two backspaces return the cursor to the blank before the bracket, so the N] that follows
  // overwrites it and the screen reads +N].
  std::string expected = Prompt(EntryLine(1, "C:", "F01     .TXT", 1)) + "+ ]\b\b" + Out("N] CRC for untagged files\n\n");
  for (int i = 1; i <= 22; ++i) expected += ListSession::Line(i);
  // The pause text is wiped by a carriage return, six blanks over its six characters and another
  // carriage return, so entry 23 starts in the first column.
  expected += "[More]\r      \r" + ListSession::Line(23) + Out("\n\n");
  EXPECT_EQ(out, expected + ExitAt(EntryLine(1, "C:", "F01     .TXT", 1)));
}

TEST(CrcListTest, MinusListsTheTaggedEntriesAndPlusTheOthersCopiedAndDirectoriesIncluded) {
  Session fenox;
  fenox.File("a.txt", "abc");
  fenox.File("b.txt", "abc");
  fenox.Directory("sub");
  // T tags A and moves to B, so -N lists A alone and +N lists B and SUB. The directory cannot be
  // opened; its error stands in place of a checksum and the list still ends normally, with B
  // current.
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
  // The third file is there to be left out: without it, a list that ignored the key would print
  // the same lines.
  ListSession fenox(3);
  // The key arrives while the second file is read.
  fenox.PressDuring(pc::HostCall::kRead, 3, "\r", "x");
  std::string out = fenox.Run("+n");
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", "F01     .TXT", 1)) + "+ ]\b\b" + Out("N] CRC for untagged files\n\n") +
                     ListSession::Line(1) + ListSession::Line(2) + Out("\n\n") +
                     ExitAt(EntryLine(1, "C:", "F01     .TXT", 1)));
}

TEST(CrcListTest, PagesOfSixtyOnThePrinterEndWithAFormFeedAndNoPause) {
  // One entry more than a printer page of 60, and well past the 22 at which the screen alone would
  // pause. The typed keys hold no answer to a pause.
  ListSession fenox(61);
  std::string out = fenox.Run("@+nx");
  // Kept apart from the rest because the form feed goes between the two on the printer only. The
  // screen gets both parts without it.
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
