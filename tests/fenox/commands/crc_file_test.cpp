// N and -N/+N: the checksum and size of one file as printed, what stands in their place when the
// file cannot be read, and which entries a list takes, its marks and totals left as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "fenox/commands/crc.h"
#include "platform/pc/heap.h"
#include "platform/testing/hooks.h"
#include "tests/fenox/commands/viewed_directory.h"
#include "tests/fenox/fenox_checksums.h"

namespace {

using namespace fenox_test;

using Names = std::vector<std::string>;

// More than three blocks of 20480 bytes.
const std::string kBigBytes = ChecksumBytes(3 * kFileBlockSize + 17);

// ABC.TXT holding abc, BIG.DAT, EMPTY.TXT and the directory SUB.
struct CrcFenox : ViewedDirectory {
  // The order here gives the table indexes that CrcCase uses, 0 for ABC.TXT to 3 for SUB. A
  // trailing slash makes a directory.
  CrcFenox() : ViewedDirectory({{"abc.txt", "abc"}, {"big.dat", kBigBytes}, {"empty.txt", ""}, {"sub/", ""}}) {}
};

// High byte first, then the low byte, then the size right-aligned in eight columns: 0x00AB and "3"
// give "00 AB", seven blanks and "3 chars".
std::string CrcLine(uint16_t crc, const char* size) {
  char line[32];
  std::snprintf(line, sizeof line, "%02X %02X%8s chars\n", crc >> 8, crc & 0xFF, size);
  return line;
}

struct CrcCase {
  const char* what;
  int index;
  bool read;
  std::string printed;
};

void PrintTo(const CrcCase& c, std::ostream* out) { *out << c.what; }

class CrcFileTest : public ::testing::TestWithParam<CrcCase> {};

TEST_P(CrcFileTest, PrintsTheChecksumInTwoBytesAndTheSize) {
  const CrcCase& c = GetParam();
  CrcFenox fenox;
  // Heap and descriptors are compared with their state before the call, so whatever the fixture
  // itself holds does not count.
  std::size_t heapBefore = pc::HeapInUse();
  int openBefore = fenox.machine.files.OpenDescriptors();
  EXPECT_EQ(CrcFile(c.index), c.read) << c.what;
  EXPECT_EQ(fenox.machine.stdoutBytes, Out(c.printed)) << c.what;
  EXPECT_EQ(pc::HeapInUse(), heapBefore) << c.what << ": the buffer is given back";
  EXPECT_EQ(fenox.machine.files.OpenDescriptors(), openBefore) << c.what << ": the file is closed";
}

// CrcOf takes the big file's bytes in one run, so a checksum restarted at a block would differ.
// Its size is 3 * 20480 + 17 = 61457, which leaves a short last block. An empty file is a success
// with checksum 0, unlike the directory, which returns false.
INSTANTIATE_TEST_SUITE_P(
    Files, CrcFileTest,
    ::testing::Values(CrcCase{"three letters", 0, true, "00 AB       3 chars\n"},
                      CrcCase{"a file of several blocks, carried from block to block", 1, true,
                              CrcLine(CrcOf(kBigBytes), "61457")},
                      CrcCase{"an empty file", 2, true, "00 00       0 chars\n"},
                      CrcCase{"a directory cannot be opened", 3, false,
                              "\nError opening file for CRC: C:\\WORK\\SUB.\n\n"}));

TEST(CrcFileTest, SaysSoWhenAReadFailsAndGivesNoChecksum) {
  CrcFenox fenox;
  // The first block is still read, so the failure comes with a checksum already begun, and none of
  // it may be printed.
  fenox.machine.files.FailReadsAfter(kFileBlockSize);
  std::size_t heapBefore = pc::HeapInUse();
  int openBefore = fenox.machine.files.OpenDescriptors();
  EXPECT_FALSE(CrcFile(1));
  EXPECT_EQ(fenox.machine.stdoutBytes, Out("I/O error\n"));
  EXPECT_EQ(pc::HeapInUse(), heapBefore);
  EXPECT_EQ(fenox.machine.files.OpenDescriptors(), openBefore);
}

TEST(CrcFileTest, SaysSoWhenNoBufferCanBeHadAndReadsNothing) {
  CrcFenox fenox;
  // Holds the 64-byte blocks that use up the heap until HeapAllocate returns null, which leaves no
  // room for the file buffer.
  std::vector<void*> taken;
  while (void* block = pc::HeapAllocate(64)) taken.push_back(block);
  int openBefore = fenox.machine.files.OpenDescriptors(), readsBefore = fenox.machine.files.Calls(pc::HostCall::kRead);
  EXPECT_FALSE(CrcFile(0));
  // HeapFree needs the size that was allocated, so this 64 must match the one in the loop above.
  for (void* block : taken) pc::HeapFree(block, 64);
  EXPECT_EQ(fenox.machine.stdoutBytes, Out("Error allocating space\n"));
  EXPECT_EQ(fenox.machine.files.Calls(pc::HostCall::kRead), readsBefore);
  EXPECT_EQ(fenox.machine.files.OpenDescriptors(), openBefore);
}

// The names in listed are padded to the columns of the printed table, eight for the name and three
// for the extension.
struct ListCase {
  char prefix;
  std::string title;
  Names listed;
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.prefix << 'N'; }

class CrcListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(CrcListTest, TakesTheEntriesOfThePrefixAndChangesNoMark) {
  const ListCase& c = GetParam();
  CrcFenox fenox;
  // ABC.TXT tagged, BIG.DAT copied by a mass copy.
  fenox.Marks("*#");
  // Only ABC.TXT counts, with its 3 bytes; the mark # of BIG.DAT adds nothing to the tagged total.
  EXPECT_EQ(SweepState.taggedBytes, 3);
  CrcList(c.prefix);
  const std::string& out = fenox.machine.stdoutBytes;
  EXPECT_EQ(out.substr(0, c.title.size()), c.title) << c.prefix;
  EXPECT_EQ(ListedEntries(out), c.listed) << c.prefix;
  // SUB has its " CRC = " too, although it cannot be opened, so the count equals the number of
  // entries listed.
  EXPECT_EQ(Occurrences(out, " CRC = "), static_cast<int>(c.listed.size())) << c.prefix;
  // One character for each of the four entries; the two blanks are EMPTY.TXT and SUB.
  EXPECT_EQ(TableMarks(), "*#  ") << c.prefix;
  EXPECT_EQ(SweepState.taggedBytes, 3) << c.prefix;
  // The 3 tagged bytes count as a whole K.
  EXPECT_EQ(SweepState.taggedK, 1) << c.prefix;
}

// A copied entry is not a tagged one, so BIG.DAT with its # comes under + and not under -.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, CrcListTest,
    ::testing::Values(ListCase{'-', Out("N] CRC for tagged files\n\n"), Names{"ABC     .TXT"}},
                      ListCase{'+', Out("N] CRC for untagged files\n\n"),
                               Names{"BIG     .DAT", "EMPTY   .TXT", "SUB     .   "}}));

}  // namespace
