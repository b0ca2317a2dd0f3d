/*
 * Checks directory searches with FindFirst and FindNext on a tree that holds ordinary, hidden,
 * read-only and special entries. Results arrive in the FindData block last named by
 * SetDiskTransferAddress, so that call comes before a search. FindNext takes up the search that
 * belongs to the current block, which lets two searches take turns. SweepOf runs a search to its
 * end for the tests that compare lists of names, while others read attributes, times and raw bytes
 * from the block itself.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/dos/dos.h"
#include "platform/testing/scripted_disk.h"
#include "platform/testing/scripted_machine.h"
#include "tests/platform/small_mount.h"

namespace dos {
namespace {

// The hidden, system and volume label bits are not set in this value, so a search with it passes
// over such entries.
constexpr uint8_t kFilesAndDirectories = 0x31;

// A leading dot makes an entry hidden, and the pipe and the broken link count as system entries.
// The other links take the kind of what they lead to, so dirlink is a directory.
class DosSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    disk.MakeFile("README.TXT", "upper");
    disk.MakeFile("readme.txt", "lower case");
    disk.MakeFile(".hidden");
    disk.MakeReadOnlyFile("ro.txt", "x");
    disk.MakeFifo("pipe");
    disk.MakeSymlink("link.txt", "README.TXT");
    disk.MakeSymlink("broken", "nowhere");
    disk.MakeSymlink("dirlink", "sub");
    disk.MakeFile("a very long name.document");
    disk.MakeFile("sub/file.c", "int x;");
    disk.MakeDirectory("empty");
    disk.MakeDirectory(".git");
    disk.StartDos("C=");
  }

  struct Sweep {
    std::vector<std::string> names;
    uint16_t first = 0;  // what find first answered
    uint16_t last = 0;   // what ended the sweep
  };

  Sweep SweepOf(std::string_view pattern, uint8_t attributes) {
    Sweep sweep;
    FindData block;
    SetDiskTransferAddress(&block);
    // Both results start as the answer of FindFirst; if nothing matches, they stay equal and the
    // list is empty.
    uint16_t result = sweep.first = FindFirst(pattern, attributes);
    while (result == kSuccess) {
      // The name is copied into a string here, because the next FindNext writes its own result
      // into the same block.
      sweep.names.push_back(block.Name());
      result = FindNext();
    }
    sweep.last = result;
    return sweep;
  }

  using Names = std::vector<std::string>;
  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
};

TEST_F(DosSearch, FilesAndDirectoriesLeaveOutHiddenAndSystemEntries) {
  // Entries come in the byte order of their host names, not of their DOS names: README.TXT leads
  // as the one name in upper case, and AVERYL~1.DOC follows because its host name starts with a
  // small a.
  Sweep sweep = SweepOf("C:\\*.*", kFilesAndDirectories);
  EXPECT_EQ(sweep.first, kSuccess);
  EXPECT_EQ(sweep.names, (Names{"README.TXT", "AVERYL~1.DOC", "DIRLINK", "EMPTY", "LINK.TXT", "README~1.TXT",
                                "RO.TXT", "SUB"}));
  EXPECT_EQ(sweep.last, kNoMoreFiles);
  EXPECT_EQ(FindNext(), kNoMoreFiles);  // and it stays at the end
}

// Hidden and directory bits add entries to the ordinary files. The rows with a plain star show
// fewer names because it leaves out those with an extension.
TEST_F(DosSearch, TheSearchAttributeDecidesWhichSpecialEntriesAreAnswered) {
  EXPECT_EQ(SweepOf("*.*", 0).names, (Names{"README.TXT", "AVERYL~1.DOC", "LINK.TXT", "README~1.TXT", "RO.TXT"}));
  EXPECT_EQ(SweepOf("*.*", kHidden).names,
            (Names{"HIDDEN~1", "README.TXT", "AVERYL~1.DOC", "LINK.TXT", "README~1.TXT", "RO.TXT"}));
  EXPECT_EQ(SweepOf("*", kSystem).names, (Names{"BROKEN", "PIPE"}));
  EXPECT_EQ(SweepOf("*", kHidden | kDirectory).names, (Names{"GIT~1", "HIDDEN~1", "DIRLINK", "EMPTY", "SUB"}));
  EXPECT_EQ(SweepOf("*.*", kVolumeLabel).first, kNoMoreFiles);
}

// A directory that exists but has no match answers no more files, while a missing directory, a
// file used as one, or a malformed pattern answers path not found.
TEST_F(DosSearch, PatternsMatchAsOn83Names) {
  struct Case {
    const char* pattern;
    Names names;
    uint16_t first;
  } cases[] = {
      {"*.TXT", {"README.TXT", "LINK.TXT", "README~1.TXT", "RO.TXT"}, kSuccess},
      {"readme.*", {"README.TXT"}, kSuccess},
      {"README~?.*", {"README~1.TXT"}, kSuccess},
      {"R*", {}, kNoMoreFiles},  // '*' without a dot matches names without an extension
      {"SU?", {"SUB"}, kSuccess},
      {"C:\\SUB\\*.*", {"FILE.C"}, kSuccess},
      {"C:\\DIRLINK\\*.C", {"FILE.C"}, kSuccess},
      {"C:\\README  .TXT", {"README.TXT"}, kSuccess},
      {"C:\\EMPTY\\*.*", {}, kNoMoreFiles},
      {"C:\\SUB\\", {}, kNoMoreFiles},
      {"C:\\NOSUCH\\*.*", {}, kPathNotFound},
      {"C:\\README.TXT\\*.*", {}, kPathNotFound},
      {"Q:\\*.*", {}, kPathNotFound},
      {"C:\\A+B.*", {}, kPathNotFound},
  };
  for (const Case& c : cases) {
    Sweep sweep = SweepOf(c.pattern, kFilesAndDirectories);
    EXPECT_EQ(sweep.first, c.first) << c.pattern;
    EXPECT_EQ(sweep.names, c.names) << c.pattern;
  }
}

TEST_F(DosSearch, TheFindDataBlockHasDossLayout) {
  disk.SetTime("README.TXT", 1985, 3, 5, 14, 30, 11);
  FindData block;
  // Filling the block with a nonzero value first proves that the zeros checked after the name were
  // really written.
  std::memset(block.bytes, 0xAA, sizeof block.bytes);
  SetDiskTransferAddress(&block);
  ASSERT_EQ(FindFirst("readme.txt", kFilesAndDirectories), kSuccess);
  EXPECT_EQ(block.bytes[0], 3);  // the drive, 1 = A
  // The pattern is kept in upper case without its dot, as eight places padded with blanks and
  // three for the extension.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.bytes + 1), 11), "README  TXT");
  EXPECT_EQ(block.bytes[12], kFilesAndDirectories);
  EXPECT_EQ(block.Attribute(), kArchive);
  // The seconds are stored in units of two, so 11 seconds become 5.
  EXPECT_EQ(block.Time(), 14 << 11 | 30 << 5 | 5);
  EXPECT_EQ(block.Date(), (1985 - 1980) << 9 | 3 << 5 | 5);
  EXPECT_EQ(block.Size(), 5u);
  EXPECT_EQ(std::string(block.Name()), "README.TXT");
  // The name begins at byte 30 and README.TXT fills ten bytes, so bytes 40 to 42 have to be zero.
  for (int i = 30 + 10; i < 43; ++i) EXPECT_EQ(block.bytes[i], 0) << "name byte " << i - 30;

  // The search attribute is 0, yet the read-only file is found: that bit does not restrict a
  // search.
  ASSERT_EQ(FindFirst("ro.txt", 0), kSuccess);
  EXPECT_EQ(block.Attribute(), kReadOnly | kArchive);
  ASSERT_EQ(FindFirst("sub", kDirectory), kSuccess);
  EXPECT_EQ(block.Attribute(), kDirectory);
  EXPECT_EQ(block.Size(), 0u);
}

TEST_F(DosSearch, AFileIsReadOnlyWhereTheKernelRefusesTheWriteWhateverItsModeBitsSay) {
  // From here on the superuser's rights count, which is why ro.txt is not read-only in this test
  // although it is in the layout test.
  machine.files.HonourPrivilege(true);  // the superuser, as the tests run in CI
  disk.MakeFile("others.txt", "another user's 0644 file");
  ASSERT_EQ(::chown(disk.HostPath("others.txt").c_str(), 65534, 65534), 0);
  pc::SmallMount small(disk.HostPath("ro"), 64 << 10);
  // The file has to be written before the file system is made read-only, since afterwards the
  // kernel would refuse it.
  disk.MakeFile("ro/kept.txt", "on a read-only file system");
  small.MakeReadOnly();
  FindData block;
  SetDiskTransferAddress(&block);
  const std::pair<const char*, uint8_t> cases[] = {
      {"others.txt", kArchive},  // the superuser may write it, as cp does
      {"ro.txt", kArchive},      // mode 0444, which does not hold the superuser back either
      {"ro\\kept.txt", kReadOnly | kArchive},
  };
  for (const auto& [name, attribute] : cases) {
    ASSERT_EQ(FindFirst(name, 0), kSuccess) << name;
    EXPECT_EQ(block.Attribute(), attribute) << name;
  }
}

// A DOS date counts years from 1980 in seven bits, which ends at 1980 + 127 = 2107. An earlier
// time becomes midnight on 1 January 1980, and a later one 31 December 2107 at 23:59:58, with 29
// standing for 58 seconds.
TEST_F(DosSearch, DatesOutsideWhatDosHoldsAreClamped) {
  disk.MakeFile("old.txt");
  disk.MakeFile("future.txt");
  disk.SetTime("old.txt", 1970, 6, 1, 12, 0, 0);
  disk.SetTime("future.txt", 2200, 6, 1, 12, 0, 0);
  FindData block;
  SetDiskTransferAddress(&block);
  ASSERT_EQ(FindFirst("old.txt", 0), kSuccess);
  EXPECT_EQ(block.Date(), 0 << 9 | 1 << 5 | 1);
  EXPECT_EQ(block.Time(), 0);
  ASSERT_EQ(FindFirst("future.txt", 0), kSuccess);
  EXPECT_EQ(block.Date(), 127 << 9 | 12 << 5 | 31);
  EXPECT_EQ(block.Time(), 23 << 11 | 59 << 5 | 29);
}

TEST_F(DosSearch, SearchesInTwoBlocksGoOnSideBySide) {
  FindData outer, inner;
  SetDiskTransferAddress(&outer);
  ASSERT_EQ(FindFirst("*.TXT", 0), kSuccess);
  SetDiskTransferAddress(&inner);
  ASSERT_EQ(FindFirst("C:\\SUB\\*.*", 0), kSuccess);
  EXPECT_STREQ(inner.Name(), "FILE.C");
  // Going back to the first block must continue its own search: LINK.TXT is the second match of
  // *.TXT, unaffected by the search made in between.
  SetDiskTransferAddress(&outer);
  ASSERT_EQ(FindNext(), kSuccess);
  EXPECT_STREQ(outer.Name(), "LINK.TXT");
  SetDiskTransferAddress(&inner);
  EXPECT_EQ(FindNext(), kNoMoreFiles);
}

TEST_F(DosSearch, FindNextWithoutASearchAnswersNoMoreFiles) {
  FindData block;
  SetDiskTransferAddress(&block);
  EXPECT_EQ(FindNext(), kNoMoreFiles);
}

TEST_F(DosSearch, TheOrderOfEntriesIsTheSameEverySweep) {
  // 7919 and 30 have no common factor, so the products modulo 30 give 30 different numbers,
  // created in an order that is not ascending. The names are too long for DOS, so equal sweeps
  // also mean that the aliases got the same numbers after a restart.
  for (int i = 0; i < 30; ++i) disk.MakeFile("file number " + std::to_string(i * 7919 % 30) + ".txt");
  Sweep first = SweepOf("*.*", 0);
  disk.StartDos("C=");
  EXPECT_EQ(SweepOf("*.*", 0).names, first.names);
}

}  // namespace
}  // namespace dos
