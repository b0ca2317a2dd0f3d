// Whole host files by host path: the safe save that never loses the old file, the read of a
// file's first bytes, and the way from a host path back to its DOS path.
#include "platform/host/file_io.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/testing/scripted_disk.h"
#include "platform/testing/scripted_machine.h"

namespace pc {
namespace {

// The mask drops the file type from the mode and keeps the permission, set-id and sticky bits: a
// regular file's 0100640 becomes 0640. stat follows links, so for a link these are the permissions
// of its target.
uint32_t Permissions(const ScriptedDisk& disk, std::string_view name) {
  struct stat st;
  EXPECT_EQ(::stat(disk.HostPath(name).c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(SaveHostFile, ANewFileIsMadeAndAnOldOneReplacedKeepingItsPermissions) {
  ScriptedMachine machine;
  ScriptedDisk disk;
  EXPECT_EQ(SaveHostFile(disk.HostPath("new.inc"), "fresh"), HostError::kNone);
  EXPECT_EQ(disk.ReadBack("new.inc"), "fresh");
  disk.MakeFile("old.inc", "old");
  // 0640 is neither the 0644 nor the 0600 that a newly made file commonly gets, so a replacement
  // that kept its own mode would show.
  ASSERT_EQ(::chmod(disk.HostPath("old.inc").c_str(), 0640), 0);
  EXPECT_EQ(SaveHostFile(disk.HostPath("old.inc"), std::string(100000, 'x')), HostError::kNone);
  EXPECT_EQ(disk.ReadBack("old.inc"), std::string(100000, 'x'));
  EXPECT_EQ(Permissions(disk, "old.inc"), 0640u);
  // The exact list also proves that the saves leave no helper file beside the two.
  EXPECT_EQ(disk.Names(), (std::vector<std::string>{"new.inc", "old.inc"}));
}

TEST(SaveHostFile, ALinkKeepsPointingAtTheFileItLeadsToWhichGetsTheBytes) {
  ScriptedMachine machine;
  ScriptedDisk disk;
  disk.MakeFile("real/target.inc", "old");
  disk.MakeSymlink("link.inc", "real/target.inc");
  EXPECT_EQ(SaveHostFile(disk.HostPath("link.inc"), "new"), HostError::kNone);
  EXPECT_EQ(disk.ReadBack("real/target.inc"), "new");
  char target[256] = {};
  // readlink puts no zero at the end; the zeroed array and the one byte held back end the string.
  ASSERT_GT(::readlink(disk.HostPath("link.inc").c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(std::string(target), "real/target.inc");
  // Nothing may be left over in the target's directory either, which is not the one the link
  // stands in.
  EXPECT_EQ(disk.Names("real"), std::vector<std::string>{"target.inc"});
}

// Each case must fail with its own error and leave the disk as it was. Replacing a file by a
// rename needs write permission only on its directory, so the read-only case holds the save to the
// permissions of the file itself.
TEST(SaveHostFile, WhatIsNoFileTheUserMayWriteIsLeftAlone) {
  ScriptedMachine machine;
  ScriptedDisk disk;
  disk.MakeDirectory("dir");
  disk.MakeFifo("fifo");
  disk.MakeSymlink("dangling", "nowhere");
  disk.MakeReadOnlyFile("readonly.inc", "kept");
  const std::pair<std::string, HostError> cases[] = {
      {"dir", HostError::kIsDirectory},
      {"fifo", HostError::kNotRegular},
      {"dangling", HostError::kNotRegular},
      {"readonly.inc", HostError::kAccessDenied},
      {"missing/x.inc", HostError::kNotFound},
  };
  for (const auto& [name, error] : cases) EXPECT_EQ(SaveHostFile(disk.HostPath(name), "bytes"), error) << name;
  EXPECT_EQ(disk.ReadBack("readonly.inc"), "kept");
  // Neither "nowhere", where the dangling link leads, nor the directory "missing" may have been
  // made by the failed saves.
  EXPECT_EQ(disk.Names(), (std::vector<std::string>{"dangling", "dir", "fifo", "readonly.inc"}));
  EXPECT_TRUE(disk.Names("dir").empty());
}

TEST(ReadHostFile, ReadsUpToTheLimitAndTellsTheWholeSize) {
  ScriptedMachine machine;
  ScriptedDisk disk;
  disk.MakeFile("f", "0123456789");
  std::string bytes;
  uint64_t size = 0;
  // A limit below the file's size is no error: 4 of the 10 bytes come back, and the size of 10
  // tells the caller that there is more.
  EXPECT_EQ(ReadHostFile(disk.HostPath("f"), 4, bytes, size), HostError::kNone);
  EXPECT_EQ(bytes, "0123");
  EXPECT_EQ(size, 10u);
  // The string still holds "0123" from the call before, so the exact match below shows that a read
  // replaces what is there and does not append to it.
  EXPECT_EQ(ReadHostFile(disk.HostPath("f"), 100, bytes, size), HostError::kNone);
  EXPECT_EQ(bytes, "0123456789");
  disk.MakeFifo("fifo");
  EXPECT_EQ(ReadHostFile(disk.HostPath("fifo"), 100, bytes, size), HostError::kNotRegular);  // and never blocks
  EXPECT_EQ(ReadHostFile(disk.HostPath("none"), 100, bytes, size), HostError::kNotFound);
  // The failure is set for the machine's files as a whole and names no path, so it comes after the
  // reads that have to succeed.
  machine.files.FailReadsAfter(3);
  EXPECT_EQ(ReadHostFile(disk.HostPath("f"), 100, bytes, size), HostError::kIoError);
  // A read that breaks off hands over nothing, so that a caller cannot take a part of the file for
  // all of it.
  EXPECT_EQ(bytes, "");
}

// Files "b" and "dir/a" hold the same byte and still differ, so contents do not count. The last
// check passes one path twice: equal paths are not enough when no file is there.
TEST(SameHostFile, OneFileByAnyPathIsTheSameAndAMissingOneIsNever) {
  ScriptedMachine machine;
  ScriptedDisk disk;
  disk.MakeFile("dir/a", "x");
  disk.MakeFile("b", "x");
  disk.MakeSymlink("link", "dir/a");
  EXPECT_TRUE(SameHostFile(disk.HostPath("dir/a"), disk.HostPath("dir/../dir/a")));
  EXPECT_TRUE(SameHostFile(disk.HostPath("link"), disk.HostPath("dir/a")));
  EXPECT_FALSE(SameHostFile(disk.HostPath("b"), disk.HostPath("dir/a")));
  EXPECT_FALSE(SameHostFile(disk.HostPath("none"), disk.HostPath("none")));
}

struct DosPathCase {
  const char* host;      // inside the test's disk
  uint16_t error;
  // Expected to be empty wherever an error is expected.
  const char* dosPath;
};

TEST(DosPathOfHostFile, FindsTheShortestDosPathOfAHostFileOnAnyDrive) {
  ScriptedMachine machine;
  ScriptedDisk disk;
  disk.MakeFile("work/SCREEN.DAT");
  disk.MakeFile("work/sub/Long Name.dat");
  disk.MakeFile("top.dat");
  disk.MakeFile("data/deep/inside/X.DAT");
  // The target counts from the link's own directory, so work/via leads to data, and
  // work/via/deep/inside is the same directory as data/deep/inside.
  disk.MakeSymlink("work/via", "../data");
  // C: covers the whole test disk, D: starts inside it at data/deep, and work is the current
  // directory. A file can thus have several DOS paths: X.DAT is C:\DATA\DEEP\INSIDE\X.DAT with 25
  // characters or D:\INSIDE\X.DAT with 15, and what lies under work needs no drive at all.
  disk.StartDos("C=;D=data/deep", "work");
  // The two errors differ by what is missing: only the file itself in an existing directory, or a
  // directory on the way to it.
  const DosPathCase cases[] = {
      {"work/SCREEN.DAT", dos::kSuccess, "SCREEN.DAT"},
      {"work/sub/Long Name.dat", dos::kSuccess, "SUB\\LONGNA~1.DAT"},
      {"work/sub/../SCREEN.DAT", dos::kSuccess, "SCREEN.DAT"},
      {"top.dat", dos::kSuccess, "C:\\TOP.DAT"},
      {"data/deep/inside/X.DAT", dos::kSuccess, "D:\\INSIDE\\X.DAT"},  // shorter than by C:
      {"work/via/deep/inside/X.DAT", dos::kSuccess, "D:\\INSIDE\\X.DAT"},
      {"work/NONE.DAT", dos::kFileNotFound, ""},
      {"work/nodir/X.DAT", dos::kPathNotFound, ""},
  };
  for (const DosPathCase& c : cases) {
    std::string dosPath;
    EXPECT_EQ(dos::DosPathOfHostFile(disk.HostPath(c.host), dosPath), c.error) << c.host;
    EXPECT_EQ(dosPath, c.dosPath) << c.host;
  }
}

TEST(DosPathOfHostFile, AFileOutsideEveryDriveHasNoDosPath) {
  ScriptedMachine machine;
  ScriptedDisk disk;
  disk.MakeFile("inside/A.DAT");
  disk.MakeFile("outside/B.DAT");
  disk.StartDos("C=inside", "inside");
  std::string dosPath;
  EXPECT_EQ(dos::DosPathOfHostFile(disk.HostPath("inside/A.DAT"), dosPath), dos::kSuccess);
  EXPECT_EQ(dosPath, "A.DAT");
  EXPECT_EQ(dos::DosPathOfHostFile(disk.HostPath("outside/B.DAT"), dosPath), dos::kPathNotFound);
  // The string held "A.DAT" from the call before, so this shows that a failing call empties it.
  EXPECT_EQ(dosPath, "");
}

}  // namespace
}  // namespace pc
