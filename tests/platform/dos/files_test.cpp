/*
 * Drives the DOS file calls against a scripted host directory tree and checks both sides: the DOS
 * result code or handle a call gives, and what the host directory then holds. The fixture fills
 * the tree before it starts DOS on it, so C: is the top of the tree and D: its directory other.
 * Tests reach the host through the disk to plant or inspect files, and through the machine's host
 * call layer to count calls, make one fail or slip a change in just before one. Handles and drives
 * are state shared by the calls from start to Stop, so the handle numbers expected depend on what
 * the same test opened before.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/testing/scripted_disk.h"
#include "platform/testing/scripted_machine.h"
#include "tests/platform/dos/whole_files.h"

namespace dos {
namespace {

using pc::HostCall;
using pc::HostError;

// Holds one entry for each kind the calls treat differently: a lower case name, a name too long
// for DOS, a read-only file, a fifo, a link to a file, a link to nothing, and directories with and
// without contents. Tests that list the whole directory name these entries too, so an entry added
// to SetUp changes their expected lists.
class DosFiles : public ::testing::Test {
 protected:
  // The drives are set up last, over a tree that is already complete. D: lies inside C:'s tree,
  // which lets a test reach one host file through two drive letters.
  void SetUp() override {
    disk.MakeFile("readme.txt", "lower case text");
    disk.MakeFile("a very long name.document", "long");
    disk.MakeReadOnlyFile("ro.txt", "keep me");
    disk.MakeFifo("pipe");
    disk.MakeSymlink("broken", "nowhere");
    disk.MakeSymlink("link.txt", "readme.txt");
    disk.MakeFile("sub/file.c", "int x;");
    disk.MakeDirectory("empty");
    disk.MakeDirectory("other");
    disk.StartDos("C=;D=other");
  }

  // Reads in 7-byte steps, so that reads that end inside the file are tried too.
  std::string ReadWhole(std::string_view path) { return dos::ReadWhole(path, 7); }

  // Members are built in this order and destroyed in reverse, so the machine exists before the
  // disk and outlives it.
  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
};

// 37 is odd, so i * 37 runs through all 256 byte values before it repeats. The data therefore
// holds zero bytes, line ends and control characters, and a translation or an early end at one of
// them would show. 1000 is 142 * 7 + 6, so reading back in steps of 7 ends with a short read.
TEST_F(DosFiles, AFileWrittenThroughDosReadsBackByteForByte) {
  std::string contents;
  for (int i = 0; i < 1000; ++i) contents.push_back(static_cast<char>(i * 37));
  uint16_t handle = 0;
  ASSERT_EQ(CreateFile("C:\\DATA.BIN", 0, handle), kSuccess);
  EXPECT_EQ(handle, 5);  // the first after the five standard handles
  uint16_t done = 0;
  EXPECT_EQ(WriteFile(handle, contents.data(), 1000, done), kSuccess);
  EXPECT_EQ(done, 1000);
  EXPECT_EQ(CloseFile(handle), kSuccess);
  EXPECT_EQ(disk.ReadBack("DATA.BIN"), contents);
  EXPECT_EQ(ReadWhole("data.bin"), contents);
}

// Names match whatever their case, so README.TXT means readme.txt and no second file appears. A
// name that matches nothing keeps the case the caller typed.
TEST_F(DosFiles, CreateEmptiesAFileOfAnotherCaseAndNamesANewOneAsGiven) {
  ASSERT_EQ(WriteWhole("C:\\README.TXT", "new"), kSuccess);
  EXPECT_EQ(disk.ReadBack("readme.txt"), "new");
  EXPECT_FALSE(disk.Exists("README.TXT"));

  ASSERT_EQ(WriteWhole("C:\\sub\\New.Txt", "a"), kSuccess);
  EXPECT_TRUE(disk.Exists("sub/New.Txt"));
  // Blanks that pad the base name or the extension are dropped from each part of the path: the
  // directory part becomes SUB, which finds sub, and the last part becomes NAME.C.
  ASSERT_EQ(WriteWhole("C:\\SUB     .   \\NAME  .C  ", "b"), kSuccess);
  EXPECT_TRUE(disk.Exists("sub/NAME.C"));
  // The alias is the first six letters without the blanks, a number, and three letters of the
  // extension. Creating by it empties the long-named file and makes no file called AVERYL~1.DOC.
  ASSERT_EQ(WriteWhole("C:\\AVERYL~1.DOC", "by alias"), kSuccess);
  EXPECT_EQ(disk.ReadBack("a very long name.document"), "by alias");
}

// The attribute binds later opens, not the handle that made the file; otherwise a read-only file
// could never be given contents.
TEST_F(DosFiles, CreateWithTheReadOnlyAttributeMakesAReadOnlyFile) {
  uint16_t handle = 0, done = 0;
  ASSERT_EQ(CreateFile("C:\\LOCKED.TXT", kReadOnly, handle), kSuccess);
  EXPECT_EQ(WriteFile(handle, "abc", 3, done), kSuccess);  // the handle itself may write
  CloseFile(handle);
  EXPECT_EQ(OpenFile("C:\\LOCKED.TXT", 1, handle), kAccessDenied);
  EXPECT_EQ(disk.ReadBack("LOCKED.TXT"), "abc");
}

// An entry that exists but may not be emptied gives access denied, while a path that cannot name a
// new file, through a missing directory or drive, a wildcard, an inner blank or an empty last
// part, gives path not found.
TEST_F(DosFiles, CreateRefusesWhatItMayNotEmpty) {
  struct Case {
    const char* path;
    uint16_t error;
  } cases[] = {
      {"C:\\RO.TXT", kAccessDenied},       {"C:\\SUB", kAccessDenied},     {"C:\\PIPE", kAccessDenied},
      {"C:\\BROKEN", kAccessDenied},       {"C:\\NOSUCH\\X.TXT", kPathNotFound}, {"C:\\NEW?.TXT", kPathNotFound},
      {"C:\\NEW*", kPathNotFound},         {"C:\\SUB\\", kPathNotFound},   {"Q:\\X.TXT", kPathNotFound},
      {"C:\\A B.TXT", kPathNotFound},
  };
  for (const Case& c : cases) {
    uint16_t handle = 0;
    EXPECT_EQ(CreateFile(c.path, 0, handle), c.error) << c.path;
  }
  EXPECT_EQ(disk.ReadBack("ro.txt"), "keep me");
  // A host create that followed the dangling link would have made its target, so the refusal has
  // to come before that.
  EXPECT_FALSE(disk.Exists("nowhere"));
}

// A host open of a fifo can wait until some process opens the other end, so the kind of entry has
// to be known before the open. A wildcard or an empty file name is file not found here, where a
// create answers path not found. Access codes are 0 to read, 1 to write and 2 for both; 3 is out
// of range.
TEST_F(DosFiles, OpenRefusesDirectoriesAndSystemEntriesAtOnce) {
  struct Case {
    const char* path;
    uint8_t access;
    uint16_t error;
  } cases[] = {
      {"C:\\SUB", 0, kAccessDenied},          {"C:\\PIPE", 0, kAccessDenied},
      {"C:\\PIPE", 1, kAccessDenied},         {"C:\\BROKEN", 0, kAccessDenied},
      {"C:\\RO.TXT", 1, kAccessDenied},       {"C:\\RO.TXT", 2, kAccessDenied},
      {"C:\\MISSING.TXT", 0, kFileNotFound},  {"C:\\NOSUCH\\FILE.C", 0, kPathNotFound},
      {"C:\\*.TXT", 0, kFileNotFound},        {"C:\\README.TXT", 3, kInvalidAccessCode},
      {"C:\\SUB\\", 0, kFileNotFound},
  };
  for (const Case& c : cases) {
    uint16_t handle = 0;
    EXPECT_EQ(OpenFile(c.path, c.access, handle), c.error) << c.path << " access " << int{c.access};
  }
  EXPECT_EQ(ReadWhole("C:\\RO.TXT"), "keep me");
  EXPECT_EQ(ReadWhole("C:\\LINK.TXT"), "lower case text");
}

// Five standard handles and the fifteen opened here, 5 to 19, fill the table of twenty.
TEST_F(DosFiles, AtMostTwentyHandlesAreOpenAndARefusedCreateMakesNothing) {
  uint16_t handle = 0;
  for (int i = 5; i < 20; ++i) {
    ASSERT_EQ(OpenFile("C:\\README.TXT", 0, handle), kSuccess) << "handle " << i;
    EXPECT_EQ(handle, i);
  }
  EXPECT_EQ(OpenFile("C:\\README.TXT", 0, handle), kTooManyOpenFiles);
  EXPECT_EQ(CreateFile("C:\\NEW.TXT", 0, handle), kTooManyOpenFiles);
  EXPECT_FALSE(disk.Exists("NEW.TXT"));
  // The free handle has to be found before the host is touched: a create that emptied the file
  // first would lose its text and then report failure.
  EXPECT_EQ(CreateFile("C:\\README.TXT", 0, handle), kTooManyOpenFiles);
  EXPECT_EQ(disk.ReadBack("readme.txt"), "lower case text");
  EXPECT_EQ(CloseFile(12), kSuccess);
  EXPECT_EQ(OpenFile("C:\\README.TXT", 0, handle), kSuccess);
  EXPECT_EQ(handle, 12);  // the lowest free handle
}

// A handle opened for one direction refuses the other with access denied. A closed handle, or a
// number past the table such as 30, is an invalid handle instead.
TEST_F(DosFiles, HandlesCheckTheirAccessAndWhetherTheyAreOpen) {
  uint16_t handle = 0, done = 0;
  char buffer[4];
  uint32_t position = 0;
  ASSERT_EQ(OpenFile("C:\\README.TXT", 0, handle), kSuccess);
  EXPECT_EQ(WriteFile(handle, "x", 1, done), kAccessDenied);
  CloseFile(handle);
  ASSERT_EQ(OpenFile("C:\\README.TXT", 1, handle), kSuccess);
  EXPECT_EQ(ReadFile(handle, buffer, 4, done), kAccessDenied);
  EXPECT_EQ(CloseFile(handle), kSuccess);
  EXPECT_EQ(CloseFile(handle), kInvalidHandle);
  EXPECT_EQ(ReadFile(handle, buffer, 4, done), kInvalidHandle);
  EXPECT_EQ(WriteFile(30, buffer, 4, done), kInvalidHandle);
  EXPECT_EQ(SeekFile(handle, 0, 0, position), kInvalidHandle);
  uint16_t date, time;
  EXPECT_EQ(GetFileDateTime(handle, date, time), kInvalidHandle);
}

// A write that runs out of room still succeeds and tells of it only in the count, 10 of 20 and
// then 0 of 4. Callers must compare the count with what they asked for.
TEST_F(DosFiles, AFullDiskIsAShortWrite) {
  machine.files.LimitDiskSpace(10);
  uint16_t handle = 0, done = 0;
  ASSERT_EQ(CreateFile("C:\\FULL.TXT", 0, handle), kSuccess);
  EXPECT_EQ(WriteFile(handle, "0123456789abcdefghij", 20, done), kSuccess);
  EXPECT_EQ(done, 10);
  EXPECT_EQ(WriteFile(handle, "more", 4, done), kSuccess);
  EXPECT_EQ(done, 0);
  CloseFile(handle);
  EXPECT_EQ(disk.ReadBack("FULL.TXT"), "0123456789");
}

// The text has 15 bytes and the host gives 4 before it fails. Passing on those 4 as a success
// would look like the end of the file, so the count is 0 beside the error.
TEST_F(DosFiles, AReadThatFailsPartWayIsAnErrorNotAShortFile) {
  machine.files.FailReadsAfter(4);
  uint16_t handle = 0, done = 0;
  char buffer[16];
  ASSERT_EQ(OpenFile("C:\\README.TXT", 0, handle), kSuccess);
  EXPECT_EQ(ReadFile(handle, buffer, 16, done), kAccessDenied);
  EXPECT_EQ(done, 0);
}

// The host's error decides the DOS code: running out of host files becomes too many open files,
// other failures here access denied. The injected create failure is used up by one call, so
// GOOD.TXT can be made straight after.
TEST_F(DosFiles, AFailedCreateOrCloseIsReported) {
  uint16_t handle = 0;
  machine.files.FailCreateOf("BAD.TXT");
  EXPECT_EQ(CreateFile("C:\\BAD.TXT", 0, handle), kAccessDenied);
  machine.files.FailCall(HostCall::kCreate, HostError::kTooManyOpen);
  EXPECT_EQ(CreateFile("C:\\OTHER.TXT", 0, handle), kTooManyOpenFiles);
  ASSERT_EQ(CreateFile("C:\\GOOD.TXT", 0, handle), kSuccess);
  machine.files.FailCall(HostCall::kClose, HostError::kIoError);
  EXPECT_EQ(CloseFile(handle), kAccessDenied);
  EXPECT_EQ(CloseFile(handle), kInvalidHandle);  // the handle is gone all the same
}

// The file is there when the call begins and goes just before the host open, so the answer has to
// come from the open itself and not from an earlier look at the directory.
TEST_F(DosFiles, AFileRemovedBetweenTwoCallsIsNotFound) {
  machine.files.BeforeCall(HostCall::kOpen, [this] { std::remove(disk.HostPath("readme.txt").c_str()); });
  uint16_t handle = 0;
  EXPECT_EQ(OpenFile("C:\\README.TXT", 0, handle), kFileNotFound);
}

// A write of zero bytes is the DOS way to cut or extend a file. With the pointer at 5, "lower case
// text" is cut to "lower".
TEST_F(DosFiles, WritingNothingSetsTheEndOfTheFileAtThePointer) {
  uint16_t handle = 0, done = 0;
  uint32_t position = 0;
  ASSERT_EQ(OpenFile("C:\\README.TXT", 2, handle), kSuccess);
  EXPECT_EQ(SeekFile(handle, 0, 5, position), kSuccess);
  EXPECT_EQ(position, 5u);
  EXPECT_EQ(WriteFile(handle, "", 0, done), kSuccess);
  CloseFile(handle);
  EXPECT_EQ(disk.ReadBack("readme.txt"), "lower");
}

// Origin 0 is the start, 1 the pointer and 2 the end. The text is 15 bytes long, so -4 from the
// end is 11, the first t of "text". Reading that byte moves the pointer to 12, and -3 from there
// is 9. An unknown origin or a place before the start is an invalid function.
TEST_F(DosFiles, SeekMovesFromEachOrigin) {
  uint16_t handle = 0, done = 0;
  uint32_t position = 0;
  char c = 0;
  ASSERT_EQ(OpenFile("C:\\README.TXT", 0, handle), kSuccess);
  EXPECT_EQ(SeekFile(handle, 2, -4, position), kSuccess);
  EXPECT_EQ(position, 11u);
  ReadFile(handle, &c, 1, done);
  EXPECT_EQ(c, 't');
  EXPECT_EQ(SeekFile(handle, 1, -3, position), kSuccess);
  EXPECT_EQ(position, 9u);
  EXPECT_EQ(SeekFile(handle, 0, 0, position), kSuccess);
  EXPECT_EQ(position, 0u);
  EXPECT_EQ(SeekFile(handle, 3, 0, position), kInvalidFunction);
  EXPECT_EQ(SeekFile(handle, 0, -1, position), kInvalidFunction);
}

// The time word counts seconds in twos, so 31 is stored as 15. The new stamp, 29 February 1988 at
// 23:59:58, covers a leap day and the last value a day can hold.
TEST_F(DosFiles, DateAndTimeAreDosWordsAndATimeSetIsTheFilesOnceClosed) {
  disk.SetTime("readme.txt", 1991, 7, 14, 9, 5, 31);
  uint16_t handle = 0, done = 0, date = 0, time = 0;
  ASSERT_EQ(OpenFile("C:\\README.TXT", 2, handle), kSuccess);
  EXPECT_EQ(GetFileDateTime(handle, date, time), kSuccess);
  EXPECT_EQ(date, (1991 - 1980) << 9 | 7 << 5 | 14);
  EXPECT_EQ(time, 9 << 11 | 5 << 5 | 15);

  uint16_t newDate = (1988 - 1980) << 9 | 2 << 5 | 29, newTime = 23 << 11 | 59 << 5 | 29;
  EXPECT_EQ(SetFileDateTime(handle, newDate, newTime), kSuccess);
  // The host gives the file a new time for this write, so the stamp that was set has to be put on
  // the file again afterwards, at the latest by the close.
  EXPECT_EQ(WriteFile(handle, "later", 5, done), kSuccess);  // a write after it does not win
  EXPECT_EQ(GetFileDateTime(handle, date, time), kSuccess);
  EXPECT_EQ(date, newDate);
  EXPECT_EQ(CloseFile(handle), kSuccess);
  ASSERT_EQ(OpenFile("C:\\README.TXT", 0, handle), kSuccess);
  EXPECT_EQ(GetFileDateTime(handle, date, time), kSuccess);
  EXPECT_EQ(date, newDate);
  EXPECT_EQ(time, newTime);
}

// EMPTY is refused although nothing is in it: deleting a file never removes a directory. Wildcards
// are not expanded, so *.TXT deletes nothing and is simply not found.
TEST_F(DosFiles, DeleteRefusesDirectoriesAndReadOnlyFilesAndRemovesNothing) {
  struct Case {
    const char* path;
    uint16_t error;
  } cases[] = {
      {"C:\\SUB", kAccessDenied},         {"C:\\EMPTY", kAccessDenied},   {"C:\\RO.TXT", kAccessDenied},
      {"C:\\MISSING.TXT", kFileNotFound}, {"C:\\*.TXT", kFileNotFound},   {"C:\\NOSUCH\\A", kPathNotFound},
      {"Q:\\A", kPathNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(DeleteFile(c.path), c.error) << c.path;
  EXPECT_TRUE(disk.Exists("sub/file.c"));
  EXPECT_TRUE(disk.Exists("empty"));
  EXPECT_EQ(disk.ReadBack("ro.txt"), "keep me");
}

TEST_F(DosFiles, DeleteByAliasRemovesTheLongNamedFileAndALinkLeavesItsTarget) {
  EXPECT_EQ(DeleteFile("C:\\AVERYL~1.DOC"), kSuccess);
  EXPECT_FALSE(disk.Exists("a very long name.document"));
  EXPECT_EQ(DeleteFile("C:\\LINK.TXT"), kSuccess);
  EXPECT_FALSE(disk.Exists("link.txt"));
  EXPECT_TRUE(disk.Exists("readme.txt"));
}

// Entries that are neither files nor directories: a fifo, a socket, a link to a device and a
// link that leads nowhere. No service changes, removes or replaces them.
TEST(DosSystemEntries, NoServiceTouchesAnEntryThatIsNeitherAFileNorADirectory) {
  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
  disk.MakeFifo("pipe");
  disk.MakeSocket("sock");
  disk.MakeSymlink("null", "/dev/null");
  disk.MakeSymlink("broken", "nowhere");
  disk.MakeFile("file.txt", "file");
  disk.StartDos();
  // lstat looks at the link itself, where stat would report the device or fail on the broken link.
  // A missing entry gives 0, so the comparison at the end also catches one that was removed.
  auto kindOf = [&](const char* name) {
    struct stat st;
    return ::lstat(disk.HostPath(name).c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
  };
  const char* entries[] = {"PIPE", "SOCK", "NULL", "BROKEN"};
  std::vector<mode_t> kinds;
  for (const char* entry : entries) kinds.push_back(kindOf(entry));
  for (const char* entry : entries) {
    std::string path = std::string("C:\\") + entry;
    uint16_t handle = 0;
    EXPECT_EQ(DeleteFile(path), kAccessDenied) << path;
    EXPECT_EQ(CreateFile(path, 0, handle), kAccessDenied) << path;
    for (uint8_t access : {0, 1, 2}) EXPECT_EQ(OpenFile(path, access, handle), kAccessDenied) << path;
    EXPECT_EQ(RenameFile(path, "C:\\MOVED"), kAccessDenied) << path;
    // The entry as the new name is tried as well, because a plain host rename would replace it
    // without complaint.
    EXPECT_EQ(RenameFile("C:\\FILE.TXT", path), kAccessDenied) << path;
    for (ReplaceRule rule : {ReplaceRule::kLinkedFile, ReplaceRule::kLinkItself})
      EXPECT_EQ(SaveWhole(path, "new", rule), kAccessDenied) << path;
  }
  for (std::size_t i = 0; i < std::size(entries); ++i) EXPECT_EQ(kindOf(entries[i]), kinds[i]) << entries[i];
  EXPECT_EQ(disk.Names(), (std::vector<std::string>{"broken", "file.txt", "null", "pipe", "sock"}));
  EXPECT_EQ(disk.ReadBack("file.txt"), "file");
  struct stat null;
  ASSERT_EQ(::stat("/dev/null", &null), 0);
  EXPECT_TRUE(S_ISCHR(null.st_mode));
}

// 3 GiB would turn negative in a signed 32-bit count. 5 GiB cut to 32 bits would be 1 GiB, a
// believable but wrong size, so both are shown as 2147483647.
TEST_F(DosFiles, SizesPastWhatASigned32BitCountHoldsAreShownAsItsLargestAndReadToTheEnd) {
  machine.files.ReportSizeOf("readme.txt", uint64_t{3} << 30);
  FindData block;
  SetDiskTransferAddress(&block);
  ASSERT_EQ(FindFirst("C:\\README.TXT", 0), kSuccess);
  EXPECT_EQ(block.Size(), 2147483647u);
  machine.files.ReportSizeOf("readme.txt", uint64_t{5} << 30);
  ASSERT_EQ(FindFirst("C:\\README.TXT", 0), kSuccess);
  EXPECT_EQ(block.Size(), 2147483647u);

  // A sparse file of 3 GiB and 4 bytes, the last four written.
  constexpr off_t kThreeGiB = off_t{3} << 30;
  // Made straight on the host, because writing four bytes far past the end leaves a hole instead
  // of filling 3 GiB.
  int fd = ::open(disk.HostPath("huge.dat").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, "tail", 4, kThreeGiB), 4);
  ::close(fd);
  uint16_t handle = 0, done = 0;
  uint32_t position = 0;
  ASSERT_EQ(OpenFile("C:\\HUGE.DAT", 0, handle), kSuccess);
  EXPECT_EQ(SeekFile(handle, 2, 0, position), kSuccess);
  EXPECT_EQ(position, 2147483647u);
  // An offset is a signed 32-bit number, so 3 GiB takes two steps: 2147483647 from the start, then
  // 1073741825 from the pointer.
  EXPECT_EQ(SeekFile(handle, 0, 0x7FFFFFFF, position), kSuccess);
  EXPECT_EQ(SeekFile(handle, 1, static_cast<int32_t>(kThreeGiB - 0x7FFFFFFF), position), kSuccess);
  // The position reported stops at the largest value, but the pointer itself does not: the next
  // read finds the bytes at 3 GiB. Code that seeks back to a reported position this large would
  // land elsewhere.
  EXPECT_EQ(position, 2147483647u);
  char tail[8] = {};
  EXPECT_EQ(ReadFile(handle, tail, sizeof tail, done), kSuccess);
  EXPECT_EQ(std::string(tail, done), "tail");
  CloseFile(handle);
}

TEST_F(DosFiles, ASaveThroughALinkReplacesTheFileItLeadsToAndKeepsTheLink) {
  disk.MakeFile("real/screen.dat", "old");
  disk.MakeSymlink("screen.dat", "real/screen.dat");
  ASSERT_EQ(SaveWhole("C:\\SCREEN.DAT", "new"), kSuccess);
  // readlink writes no terminating zero. The zeroed buffer and the size less one keep the target a
  // proper string.
  char target[64] = {};
  ASSERT_GT(::readlink(disk.HostPath("screen.dat").c_str(), target, sizeof target - 1), 0) << "the link stays";
  EXPECT_STREQ(target, "real/screen.dat");
  EXPECT_EQ(disk.ReadBack("real/screen.dat"), "new");
  EXPECT_EQ(ReadWhole("C:\\SCREEN.DAT"), "new");
  EXPECT_EQ(disk.Names("real"), std::vector<std::string>{"screen.dat"}) << "no new file is left";

  // A copy's rule replaces the link itself: the file it led to stays.
  ASSERT_EQ(SaveWhole("C:\\SCREEN.DAT", "newer", ReplaceRule::kLinkItself), kSuccess);
  EXPECT_EQ(disk.ReadBack("real/screen.dat"), "new");
  EXPECT_EQ(disk.ReadBack("screen.dat"), "newer");
  struct stat st;
  ASSERT_EQ(::lstat(disk.HostPath("screen.dat").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));

  // A file of two hard links is saved as a new file: the other name keeps the old contents.
  disk.MakeFile("first.dat", "old");
  // The save puts a different file under the name instead of writing into the old one, so the
  // second link goes on naming the old file.
  ASSERT_EQ(::link(disk.HostPath("first.dat").c_str(), disk.HostPath("second.dat").c_str()), 0);
  ASSERT_EQ(SaveWhole("C:\\FIRST.DAT", "new"), kSuccess);
  EXPECT_EQ(disk.ReadBack("first.dat"), "new");
  EXPECT_EQ(disk.ReadBack("second.dat"), "old");
}

// If the rename came before the sync, a crash between them could leave the name on a file whose
// contents never reached the disk. The directory is synced afterwards because the rename is a
// change to the directory. The counts start at -1, so a hook that never ran would fail the test.
TEST_F(DosFiles, ASavedFileIsOnTheDiskBeforeItTakesThePlaceAndItsDirectoryAfter) {
  disk.MakeFile("screen.dat", "old");
  int syncsBefore = -1, directorySyncsBefore = -1;
  machine.files.BeforeCall(HostCall::kRenameAt, [&] {
    syncsBefore = machine.files.Calls(HostCall::kSync);
    directorySyncsBefore = machine.files.Calls(HostCall::kSyncDirectory);
  });
  ASSERT_EQ(SaveWhole("C:\\SCREEN.DAT", "new"), kSuccess);
  EXPECT_EQ(syncsBefore, 1);
  EXPECT_EQ(directorySyncsBefore, 0);
  EXPECT_EQ(machine.files.Calls(HostCall::kSyncDirectory), 1);

  // The new file cannot be put on the disk: nothing is replaced, and it goes.
  machine.files.FailCall(HostCall::kSync, HostError::kIoError);
  EXPECT_EQ(SaveWhole("C:\\SCREEN.DAT", "newer"), kAccessDenied);
  EXPECT_EQ(disk.ReadBack("screen.dat"), "new");
  // A new name is made on the disk the same way.
  ASSERT_EQ(SaveWhole("C:\\FRESH.DAT", "fresh"), kSuccess);
  // One for the first save and one for this one: the save that failed stopped before its rename
  // and never reached the directory sync.
  EXPECT_EQ(machine.files.Calls(HostCall::kSyncDirectory), 2);
  EXPECT_EQ(disk.Names(), (std::vector<std::string>{"FRESH.DAT", "a very long name.document", "broken", "empty",
                                                    "link.txt", "other", "pipe", "readme.txt", "ro.txt",
                                                    "screen.dat", "sub"}));
}

// A replacement is written beside the old file, and until it is committed the DOS name goes on
// meaning the old contents. Closing its handle without a commit discards it.
TEST_F(DosFiles, AReplacementGivenUpOrNotFinishedLeavesTheOldFileAndNoNewOne) {
  disk.MakeFile("screen.dat", "old");
  uint16_t handle = 0, done = 0, reader = 0;
  bool replaces = false;
  ASSERT_EQ(CreateReplacement("C:\\SCREEN.DAT", ReplaceRule::kLinkItself, handle, replaces), kSuccess);
  EXPECT_TRUE(replaces);
  // What is written reads back, as written, before it takes the old file's place.
  ASSERT_EQ(OpenReplacement(handle, reader), kSuccess);
  ASSERT_EQ(WriteFile(handle, "abandoned", 9, done), kSuccess);
  char back[16] = {};
  bool asWritten = false;
  // Both ways of reading move the same pointer: 5 bytes here give "aband" and the plain read goes
  // on with "oned". The last call finds nothing more, and with its flag set the answer is that the
  // contents match what was written.
  ASSERT_EQ(ReadReplacementBack(reader, back, 5, false, done, asWritten), kSuccess);
  EXPECT_EQ(std::string(back, done), "aband");
  ASSERT_EQ(ReadFile(reader, back, sizeof back, done), kSuccess);
  EXPECT_EQ(std::string(back, done), "oned");
  ASSERT_EQ(ReadReplacementBack(reader, back, sizeof back, true, done, asWritten), kSuccess);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(asWritten);
  CloseFile(reader);
  EXPECT_EQ(ReadWhole("C:\\SCREEN.DAT"), "old");
  CloseFile(handle);  // given up
  EXPECT_EQ(disk.ReadBack("screen.dat"), "old");

  // The end of the run gives up a replacement that was never committed.
  ASSERT_EQ(CreateReplacement("C:\\SCREEN.DAT", ReplaceRule::kLinkItself, handle, replaces), kSuccess);
  // The handle variable is used again while the first replacement is still open, so Stop has two
  // to give up: one over an existing file and one for a new name, which must not appear at all.
  ASSERT_EQ(CreateReplacement("C:\\NEW.DAT", ReplaceRule::kLinkItself, handle, replaces), kSuccess);
  EXPECT_FALSE(replaces);
  Stop();
  EXPECT_EQ(disk.ReadBack("screen.dat"), "old");
  EXPECT_EQ(disk.Names(), (std::vector<std::string>{"a very long name.document", "broken", "empty", "link.txt",
                                                    "other", "pipe", "readme.txt", "ro.txt", "screen.dat", "sub"}));
}

// The target is matched without regard to case, so a rename that would change only the case of a
// name finds the file itself and is refused like any other taken name.
TEST_F(DosFiles, RenameOntoAnExistingNameInAnyCaseKeepsBothFiles) {
  disk.MakeFile("target.txt", "target");
  EXPECT_EQ(RenameFile("C:\\README.TXT", "C:\\TARGET.TXT"), kAccessDenied);
  EXPECT_EQ(RenameFile("C:\\README.TXT", "c:\\target.txt"), kAccessDenied);
  EXPECT_EQ(RenameFile("C:\\README.TXT", "C:\\readme.txt"), kAccessDenied);  // itself
  EXPECT_EQ(disk.ReadBack("readme.txt"), "lower case text");
  EXPECT_EQ(disk.ReadBack("target.txt"), "target");
}

// An ordinary host rename replaces an existing target, so a check made beforehand is not enough.
// The host call that refuses to replace is what keeps the winner's file.
TEST_F(DosFiles, ARenameRaceNeverReplacesTheFileThatWonIt) {
  // Someone makes the new name between DOS's check and the host's rename.
  machine.files.BeforeCall(HostCall::kRenameNoReplace, [this] { disk.MakeFile("NEW.TXT", "theirs"); });
  EXPECT_EQ(RenameFile("C:\\README.TXT", "C:\\NEW.TXT"), kAccessDenied);
  EXPECT_EQ(disk.ReadBack("NEW.TXT"), "theirs");
  EXPECT_EQ(disk.ReadBack("readme.txt"), "lower case text");
}

// The padding blanks go but the case stays, so the host file is Short.doc. Directories can be
// renamed too. A move from C: to D: is refused although both lie in one host tree: the drive
// letters decide.
TEST_F(DosFiles, RenameMovesAFileUnderTheNewNameAsGiven) {
  EXPECT_EQ(RenameFile("C:\\AVERYL~1.DOC", "C:\\SUB\\Short  .doc"), kSuccess);
  EXPECT_EQ(disk.ReadBack("sub/Short.doc"), "long");
  EXPECT_EQ(RenameFile("C:\\EMPTY", "C:\\FULL"), kSuccess);
  EXPECT_TRUE(disk.Exists("FULL"));
  struct Case {
    const char* from;
    const char* to;
    uint16_t error;
  } cases[] = {
      {"C:\\MISSING.TXT", "C:\\X.TXT", kFileNotFound},
      {"C:\\README.TXT", "C:\\NOSUCH\\X.TXT", kPathNotFound},
      {"C:\\README.TXT", "D:\\X.TXT", kNotSameDevice},
      {"C:\\README.TXT", "C:\\X?.TXT", kPathNotFound},
      {"C:\\*.TXT", "C:\\X.TXT", kFileNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(RenameFile(c.from, c.to), c.error) << c.from << " -> " << c.to;
}

// The saved file is a new host file, so the old one's permissions have to be carried over to it.
// The read-only refusal needs a check of its own, since a host rename asks for rights on the
// directory and not on the file it replaces.
TEST_F(DosFiles, ASaveTakesTheOldFilesPlaceAndPermissionsAndRefusesWhatACreateWould) {
  disk.MakeFile("screen.dat", "old");
  ::chmod(disk.HostPath("screen.dat").c_str(), 0640);
  EXPECT_EQ(SaveWhole("C:\\SCREEN.DAT", "new"), kSuccess);
  EXPECT_EQ(disk.ReadBack("screen.dat"), "new");
  struct stat st;
  ASSERT_EQ(::stat(disk.HostPath("screen.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  EXPECT_EQ(SaveWhole("C:\\Fresh.Dat", "first"), kSuccess);
  EXPECT_EQ(disk.ReadBack("Fresh.Dat"), "first") << "a new file is made under the name as given";

  EXPECT_EQ(SaveWhole("C:\\RO.TXT", "x"), kAccessDenied);
  EXPECT_EQ(SaveWhole("C:\\SUB", "x"), kAccessDenied);
  EXPECT_EQ(SaveWhole("C:\\NOSUCH\\X", "x"), kPathNotFound);
  EXPECT_EQ(SaveWhole("C:\\X?.TXT", "x"), kPathNotFound);
  EXPECT_EQ(disk.ReadBack("ro.txt"), "keep me");
}

// Four reasons for a name to need an alias: a letter outside ASCII, a second dot, a blank and too
// great a length. Every name gets a fresh tree and a new start of DOS, so no alias from the round
// before can affect the next.
TEST_F(DosFiles, AHostNameDosCannotShowIsListedOpenedRenamedAndDeletedByItsAlias) {
  for (const char* host : {"caf\xc3\xa9.txt", "two.dots.txt", "with blank.txt", "averyverylongname.text"}) {
    pc::ScriptedDisk tree;
    tree.MakeFile(host, "contents");
    tree.StartDos("C=");
    FindData block;
    SetDiskTransferAddress(&block);
    ASSERT_EQ(FindFirst("C:\\*.*", 0), kSuccess) << host;
    std::string alias = std::string("C:\\") + block.Name();
    EXPECT_NE(alias.find('~'), std::string::npos) << host;
    EXPECT_EQ(ReadWhole(alias), "contents") << host;
    EXPECT_EQ(RenameFile(alias, "C:\\PLAIN.TXT"), kSuccess) << host;
    EXPECT_EQ(tree.Names(), std::vector<std::string>{"PLAIN.TXT"}) << host;
    EXPECT_EQ(RenameFile("C:\\PLAIN.TXT", alias), kSuccess) << host;  // the alias is a name like any other
    EXPECT_EQ(DeleteFile(alias), kSuccess) << host;
    EXPECT_TRUE(tree.Names().empty()) << host;
  }
}

// What counts is the host file reached, not the spelling: case, an alias, a .. step, a link and
// two drives on one directory all lead to the same file.
TEST_F(DosFiles, TwoPathsToOneFileAreKnownAsTheSameFile) {
  disk.MakeFile("other/mine.txt");
  disk.StartDos("C=;D=other;E=other");
  struct Case {
    const char* first;
    const char* second;
    uint16_t error;
    bool same;
  } cases[] = {
      {"C:\\README.TXT", "c:\\readme.txt", kSuccess, true},
      {"C:\\README.TXT", "C:\\LINK.TXT", kSuccess, true},
      {"C:\\AVERYL~1.DOC", "C:\\SUB\\..\\averyl~1.doc", kSuccess, true},
      {"D:\\MINE.TXT", "E:\\MINE.TXT", kSuccess, true},
      {"D:\\", "C:\\OTHER", kSuccess, true},
      {"C:\\README.TXT", "C:\\RO.TXT", kSuccess, false},
      {"C:\\README.TXT", "C:\\MISSING.TXT", kFileNotFound, false},
      {"C:\\NOSUCH\\A", "C:\\README.TXT", kPathNotFound, false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so a call that leaves it unset fails the
    // test. This also requires false to be stored when a path is in error.
    bool same = !c.same;
    EXPECT_EQ(SameFile(c.first, c.second, same), c.error) << c.first << " " << c.second;
    EXPECT_EQ(same, c.same) << c.first << " " << c.second;
  }
}

TEST_F(DosFiles, StandardOutputAndThePrinterGetTheBytesExactlyAsGiven) {
  // The length is given because the text holds a zero byte, at which the string would otherwise
  // end after three bytes.
  std::string bytes("a\r\n\0\x1b[1m\xff", 9);
  uint16_t done = 0;
  EXPECT_EQ(WriteFile(kStdout, bytes.data(), static_cast<uint16_t>(bytes.size()), done), kSuccess);
  EXPECT_EQ(done, bytes.size());
  EXPECT_EQ(WriteFile(kStderr, "e", 1, done), kSuccess);
  EXPECT_EQ(machine.stdoutBytes, bytes + "e");
  EXPECT_EQ(WriteFile(kStdprn, "\x0cP\r\n", 4, done), kSuccess);
  EXPECT_EQ(machine.printerBytes, "\x0cP\r\n");
  machine.printerFails = true;
  // A printer that fails behaves like a full disk: success with a count of 0.
  EXPECT_EQ(WriteFile(kStdprn, "lost", 4, done), kSuccess);
  EXPECT_EQ(done, 0);
}

// A file the program never closed keeps what was written to it. Stop also takes the drives away,
// which is why the last open reports path not found and not file not found.
TEST_F(DosFiles, TheEndOfTheRunClosesEveryFile) {
  uint16_t handle = 0, done = 0;
  ASSERT_EQ(CreateFile("C:\\OPEN.TXT", 0, handle), kSuccess);
  WriteFile(handle, "kept", 4, done);
  Stop();
  EXPECT_EQ(CloseFile(handle), kInvalidHandle);
  EXPECT_EQ(disk.ReadBack("OPEN.TXT"), "kept");
  EXPECT_EQ(OpenFile("C:\\OPEN.TXT", 0, handle), kPathNotFound);  // no drives any more
}

}  // namespace
}  // namespace dos
