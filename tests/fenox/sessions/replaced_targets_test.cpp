// Copies onto files as the host keeps them: no other user reads a word of a copy while it is
// written, a new copy takes the source's permission bits and never a set-ID bit, an immutable or
// append-only target is refused before any byte moves, and a full disk, a directory where no
// file can be made and a full temporary directory leave the old target as it was or finish the
// copy as cp would. The superuser runs them, as in CI: the other user is nobody.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/fenox/fenox_test_support.h"
#include "tests/platform/platform_test_support.h"
#include "tests/platform/small_mount.h"

namespace {

using namespace fenox_test;
using pc::HostCall;
using pc::HostError;

constexpr uid_t kNobody = 65534;

std::string Bytes(std::size_t count, char first) {
  std::string bytes(count, first);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(first + i % 7);
  return bytes;
}

// FENOX viewing C:\WORK\ with BIG.DAT, five blocks and a bit; B: is the directory floppy, open
// to every user, as a shared directory is.
struct Copying : Session {
  const std::string source = Bytes(5 * kFileBlockSize + 100, 'a');
  Copying() {
    File("work/big.dat", source);
    disk.MakeDirectory("floppy");
    ::chmod(disk.Root().c_str(), 0755);
    ::chmod(disk.HostPath("floppy").c_str(), 0777);
  }
  std::string Run(std::string_view keys) { return Session::Run(keys, {"-?"}, "work", "C=;B=floppy"); }
  uint32_t Mode(std::string_view relative) const {
    struct stat st {};
    EXPECT_EQ(::stat(disk.HostPath(relative).c_str(), &st), 0) << relative;
    return st.st_mode & 07777;
  }
};

// Another user, as this process for as long as it lives: without the superuser's groups too.
class AsNobody {
 public:
  AsNobody() {
    gid_t none[1] = {static_cast<gid_t>(kNobody)};
    if (::setgroups(1, none) != 0 || ::setegid(kNobody) != 0 || ::seteuid(kNobody) != 0)
      ADD_FAILURE() << "cannot become nobody (the test needs root)";
  }
  ~AsNobody() {
    gid_t root[1] = {0};
    if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(1, root) != 0) std::abort();
  }
};

// What another user reads of every entry of a directory at one moment: the entries it opened.
struct Watch {
  int looks = 0;
  int entriesSeen = 0;
  std::vector<std::string> read;  // the bytes of each entry it could open
  void Look(const std::string& directory) {
    ++looks;
    AsNobody nobody;
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
      std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      ++entriesSeen;
      int fd = ::open((directory + "/" + name).c_str(), O_RDONLY | O_NONBLOCK);
      if (fd < 0) continue;
      std::string bytes(1 << 16, '\0');
      ssize_t got = ::read(fd, bytes.data(), bytes.size());
      ::close(fd);
      read.push_back(bytes.substr(0, got < 0 ? 0 : static_cast<std::size_t>(got)));
    }
    ::closedir(listing);
  }
};

TEST(ReplacedTargets, NoOtherUserReadsAWordOfACopyWhileItIsWritten) {
  const std::string old = "the old target, which anyone may read";
  for (bool unnamedFiles : {true, false}) {
    for (bool replaces : {false, true}) {
      Copying fenox;
      if (replaces) fenox.File("floppy/BIG.DAT", old);
      if (!unnamedFiles)
        fenox.machine.files.FailEveryCall(HostCall::kCreateUnnamed, HostError(HostError::kUnsupported, EOPNOTSUPP));
      Watch watch;
      fenox.machine.files.BeforeEveryCall(HostCall::kWrite, [&] { watch.Look(fenox.disk.HostPath("floppy")); });
      std::string out = fenox.Run(replaces ? "cb:\ryx" : "cb:\rx");
      const std::string what = std::string(unnamedFiles ? "unnamed" : "hidden") + (replaces ? ", replacing" : ", new");
      EXPECT_NE(out.find("  Done"), std::string::npos) << what << out;
      EXPECT_GE(watch.looks, 5) << what;
      // The hidden new file is there to be tried, and refused.
      EXPECT_EQ(watch.entriesSeen, watch.looks * ((replaces ? 1 : 0) + (unnamedFiles ? 0 : 1))) << what;
      for (const std::string& bytes : watch.read) EXPECT_EQ(bytes, old) << what;
      // A new copy has the source's own name; one that replaces BIG.DAT keeps that name.
      EXPECT_EQ(fenox.disk.ReadBack(replaces ? "floppy/BIG.DAT" : "floppy/big.dat"), fenox.source) << what;
    }
  }
}

TEST(ReplacedTargets, AFifoPutInTheTargetsPlaceDuringTheCopyStaysAndTheCopyFails) {
  Copying fenox;
  fenox.File("floppy/BIG.DAT", "the old bytes");
  // Another program, just before the new file would take the target's place.
  fenox.machine.files.BeforeCall(HostCall::kRenameAt, [&] {
    fenox.disk.Rename("floppy/BIG.DAT", "kept.dat");
    fenox.disk.MakeFifo("floppy/BIG.DAT");
  });
  std::string out = fenox.Run("cb:v\ryx");
  EXPECT_NE(out.find(" Verifying" + Out("  I/O Error occurred\n")), std::string::npos) << out;
  struct stat st {};
  ASSERT_EQ(::lstat(fenox.disk.HostPath("floppy/BIG.DAT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(fenox.disk.Names("floppy"), std::vector<std::string>{"BIG.DAT"});
  EXPECT_EQ(fenox.disk.ReadBack("kept.dat"), "the old bytes");
}

TEST(ReplacedTargets, ANewCopyHasTheSourcesPermissionBitsWithTheOwnersWriteAndNoSetId) {
  const mode_t umaskBefore = ::umask(022);
  const struct {
    mode_t source;
    uint32_t copy;
  } cases[] = {{0640, 0640}, {0600, 0600}, {0444, 0644}, {0777, 0755}, {04755, 0755}, {02775, 0755}};
  for (const auto& c : cases) {
    Copying fenox;
    ASSERT_EQ(::chmod(fenox.disk.HostPath("work/big.dat").c_str(), c.source), 0);
    std::string out = fenox.Run("cb:\rx");
    EXPECT_NE(out.find("  Done"), std::string::npos) << std::oct << c.source << out;
    EXPECT_EQ(fenox.Mode("floppy/big.dat"), c.copy) << std::oct << c.source;
  }
  // A file replaced keeps its own mode, whatever the source's.
  Copying fenox;
  fenox.File("floppy/BIG.DAT", "old");
  ASSERT_EQ(::chmod(fenox.disk.HostPath("floppy/BIG.DAT").c_str(), 0604), 0);
  fenox.Run("cb:\ryx");
  EXPECT_EQ(fenox.Mode("floppy/BIG.DAT"), 0604u);
  ::umask(umaskBefore);
}

TEST(ReplacedTargets, AnImmutableOrAppendOnlyTargetIsRefusedBeforeAnyByteMoves) {
  for (const char* flag : {"+i", "+a"}) {
    Copying fenox;
    fenox.File("floppy/BIG.DAT", "locked");
    ASSERT_EQ(std::system(("chattr " + std::string(flag) + " " + fenox.disk.HostPath("floppy/BIG.DAT")).c_str()), 0);
    std::string out = fenox.Run("cb:\ryx");
    ASSERT_EQ(std::system(("chattr -ia " + fenox.disk.HostPath("floppy/BIG.DAT")).c_str()), 0);
    EXPECT_NE(out.find(Out("Error opening output file 'B:\\BIG     .DAT'\n\n")), std::string::npos) << flag << out;
    EXPECT_EQ(out.find("Copying"), std::string::npos) << flag;
    EXPECT_EQ(fenox.machine.files.Calls(HostCall::kWrite), 0) << flag;
    EXPECT_EQ(fenox.disk.ReadBack("floppy/BIG.DAT"), "locked") << flag;
    EXPECT_EQ(fenox.disk.Names("floppy"), std::vector<std::string>{"BIG.DAT"}) << flag;
  }
}

TEST(ReplacedTargets, AFullDiskLeavesTheOldTargetAsItWasWhereverTheNewBytesWait) {
  // The bytes in a new file beside the old one, and, where no new file can be made there, in
  // the temporary directory, from which the old file has no room to take them.
  for (bool newFileBeside : {true, false}) {
    Copying fenox;
    pc::SmallMount small(fenox.disk.HostPath("floppy"), 64 << 10);
    fenox.File("floppy/BIG.DAT", "the old bytes");
    if (!newFileBeside) fenox.machine.files.RefuseNewFilesIn(fenox.disk.HostPath("floppy"));
    std::string out = fenox.Run("cb:\ryx");
    EXPECT_NE(out.find(Out("  I/O Error occurred\n")), std::string::npos) << newFileBeside << out;
    EXPECT_EQ(fenox.disk.ReadBack("floppy/BIG.DAT"), "the old bytes") << newFileBeside;
    EXPECT_EQ(fenox.disk.Names("floppy"), std::vector<std::string>{"BIG.DAT"}) << newFileBeside;
  }
}

TEST(ReplacedTargets, WhereNoNewFileCanBeMadeTheOldTargetIsWrittenOnlyFromTheFinishedCopy) {
  for (bool key : {true, false}) {
    Copying fenox;
    fenox.File("floppy/BIG.DAT", "the old bytes");
    fenox.disk.MakeDirectory("tmp");
    platform_test::ScopedEnvironment temporary("TMPDIR", fenox.disk.HostPath("tmp").c_str());
    fenox.machine.files.RefuseNewFilesIn(fenox.disk.HostPath("floppy"));
    if (key) {
      // A key while the bytes go to the temporary directory: the old target is as it was.
      fenox.PressDuring(HostCall::kRead, 3, " ", "x");
      std::string out = fenox.Run("cb:\ry");
      EXPECT_NE(out.find(Out("Copy aborted\n")), std::string::npos) << out;
      EXPECT_EQ(fenox.disk.ReadBack("floppy/BIG.DAT"), "the old bytes");
    } else {
      // Once verified there, the copy goes into the old file, which is read back.
      std::string out = fenox.Run("cb:v\ryx");
      EXPECT_NE(out.find(" Verifying" + Out("  Done\n")), std::string::npos) << out;
      EXPECT_EQ(fenox.disk.ReadBack("floppy/BIG.DAT"), fenox.source);
    }
    EXPECT_TRUE(fenox.disk.Names("tmp").empty()) << key;
    EXPECT_EQ(fenox.disk.Names("floppy"), std::vector<std::string>{"BIG.DAT"}) << key;
  }

  // With no room in the temporary directory either, the old target is emptied and written, as
  // DOS's create would.
  Copying crowded;
  crowded.File("floppy/BIG.DAT", "the old bytes");
  pc::SmallMount full(crowded.disk.HostPath("tmp"), 16 << 10);
  platform_test::ScopedEnvironment small("TMPDIR", crowded.disk.HostPath("tmp").c_str());
  crowded.machine.files.RefuseNewFilesIn(crowded.disk.HostPath("floppy"));
  std::string out = crowded.Run("cb:v\ryx");
  EXPECT_NE(out.find(" Verifying" + Out("  Done\n")), std::string::npos) << out;
  EXPECT_EQ(crowded.disk.ReadBack("floppy/BIG.DAT"), crowded.source);
  EXPECT_TRUE(crowded.disk.Names("tmp").empty());
}

}  // namespace
