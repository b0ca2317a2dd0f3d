// The replacement engine on a test's disk: each way the new bytes reach the name (a new file in
// its place, a hidden one where the file system has no unnamed files, the old file written
// itself from the finished bytes, the old file emptied as DOS's create empties it), what fails
// before the last step and what another program swaps in meanwhile, which leave the old file
// as it was and nothing else behind.
#include "platform/host/replacement.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host/unfinished_files.h"
#include "platform/testing/scripted_disk.h"
#include "platform/testing/scripted_machine.h"
#include "tests/platform/platform_test_support.h"
#include "tests/platform/small_mount.h"

namespace pc {
namespace {

using platform_test::ScopedEnvironment;

const std::string kOld = "the old bytes";
const std::string kNew = "the new bytes, longer than the old ones";

struct stat StatOf(const ScriptedDisk& disk, std::string_view relative) {
  struct stat st {};
  EXPECT_EQ(::lstat(disk.HostPath(relative).c_str(), &st), 0) << relative;
  return st;
}

// The disk's "d" holds old.txt; the temporary directory of the replacement is its "tmp".
struct Replacing {
  ScriptedMachine machine;
  ScriptedDisk disk;
  std::unique_ptr<ScopedEnvironment> temporary;
  Replacing() {
    disk.MakeFile("d/old.txt", kOld);
    disk.MakeDirectory("tmp");
    temporary = std::make_unique<ScopedEnvironment>("TMPDIR", disk.HostPath("tmp").c_str());
  }
  // Begins a replacement of `name` in "d" as a copy begins one, and writes `bytes` to it.
  HostError Begin(HostReplacement& replacement, const std::string& name = "old.txt", const std::string& bytes = kNew,
                  ReplaceRequest request = {LinkRule::kReplaceLink, 0644, 0}) {
    if (HostError error = BeginHostReplacement(disk.HostPath("d/" + name), request, replacement);
        error != HostError::kNone)
      return error;
    std::size_t done = 0;
    return machine.files.Write(replacement.File(), bytes.data(), bytes.size(), done);
  }
  // The whole replacement of old.txt: its answer.
  HostError Replace(bool readBack = false) {
    HostReplacement replacement;
    if (HostError error = Begin(replacement); error != HostError::kNone) return error;
    return CommitHostReplacement(replacement, false, readBack);
  }
  // Nothing but old.txt in "d" and nothing in "tmp", and old.txt holds `bytes`.
  void ExpectOnly(const std::string& bytes, const std::string& what) const {
    EXPECT_EQ(disk.Names("d"), std::vector<std::string>{"old.txt"}) << what;
    EXPECT_TRUE(disk.Names("tmp").empty()) << what;
    EXPECT_EQ(disk.ReadBack("d/old.txt"), bytes) << what;
    EXPECT_EQ(machine.files.OpenDescriptors(), 0) << what;
  }
};

// The ways the new bytes go, as the directory and the file let them.
struct Way {
  const char* what;
  std::function<void(Replacing&)> arrange;
  bool intoOld;             // the old file is written itself, and keeps its inode
  bool emptiesOld = false;  // at the start, as DOS's create does: nothing else is left
};
void PrintTo(const Way& way, std::ostream* os) { *os << way.what; }

const Way kWays[] = {
    {"a new file takes the old one's place", {}, false},
    {"a file system that cannot exchange two entries: the old one checked again, then renamed over",
     [](Replacing& r) {
       r.machine.files.FailCall(HostCall::kRenameAt, HostError(HostError::kUnsupported, EINVAL));
     },
     false},
    {"a file system without unnamed files: a hidden new file",
     [](Replacing& r) {
       r.machine.files.FailEveryCall(HostCall::kCreateUnnamed, HostError(HostError::kUnsupported, EOPNOTSUPP));
     },
     false},
    {"an attribute that cannot be set: the finished bytes written into the old file",
     [](Replacing& r) {
       ASSERT_EQ(::setxattr(r.disk.HostPath("d/old.txt").c_str(), "user.kept", "x", 1, 0), 0);
       r.machine.files.FailEveryCall(HostCall::kSetAttribute, HostError(HostError::kAccessDenied, EPERM));
     },
     true},
    {"a sticky directory of another user: the finished bytes written into the old file",
     [](Replacing& r) { r.machine.files.MakeStickyForOthers(r.disk.HostPath("d")); }, true},
    {"no new file in the directory: the bytes wait in the temporary directory",
     [](Replacing& r) { r.machine.files.RefuseNewFilesIn(r.disk.HostPath("d")); }, true},
    {"no new file in the directory and none in the temporary one: the old file emptied and written",
     [](Replacing& r) {
       r.machine.files.RefuseNewFilesIn(r.disk.HostPath("d"));
       r.machine.files.RefuseNewFilesIn(r.disk.HostPath("tmp"));
     },
     true, true},
};

class ReplacementWay : public ::testing::TestWithParam<Way> {};

TEST_P(ReplacementWay, PutsTheNewBytesUnderTheNameAndLeavesNothingElse) {
  const Way& way = GetParam();
  Replacing r;
  const ino_t before = StatOf(r.disk, "d/old.txt").st_ino;
  if (way.arrange) way.arrange(r);
  ASSERT_EQ(r.Replace(), HostError::kNone);
  r.ExpectOnly(kNew, way.what);
  EXPECT_EQ(StatOf(r.disk, "d/old.txt").st_ino == before, way.intoOld);
}

TEST_P(ReplacementWay, LeavesTheOldFileAsItWasWhenAnythingFailsBeforeTheLastStep) {
  const Way& way = GetParam();
  const struct {
    const char* what;
    std::function<void(Replacing&)> fail;  // once the bytes are written
    bool intoOldOnly;                      // a step of the ways that write the old file itself
  } faults[] = {
      {"a disk that cannot take the new file",
       [](Replacing& r) { r.machine.files.FailEveryCall(HostCall::kSync, HostError::kIoError); }, false},
      {"the directory's path that leads to another directory now",
       [](Replacing& r) {
         r.disk.Rename("d", "d.moved");
         r.disk.MakeDirectory("d");
       },
       false},
      {"a new file that cannot be read back",
       [](Replacing& r) { r.machine.files.FailEveryCall(HostCall::kRead, HostError::kIoError); }, true},
      {"a disk without room for the new bytes in the old file",
       [](Replacing& r) { r.machine.files.FailEveryCall(HostCall::kReserve, HostError(HostError::kNoSpace, ENOSPC)); },
       true},
  };
  for (const auto& fault : faults) {
    if (way.emptiesOld || (fault.intoOldOnly && !way.intoOld)) continue;
    const std::string what = std::string(way.what) + ", " + fault.what;
    Replacing r;
    if (way.arrange) way.arrange(r);
    HostReplacement replacement;
    ASSERT_EQ(r.Begin(replacement), HostError::kNone) << what;
    fault.fail(r);
    EXPECT_NE(CommitHostReplacement(replacement, true), HostError::kNone) << what;
    if (r.disk.Exists("d.moved")) {
      EXPECT_EQ(r.disk.Names("d.moved"), std::vector<std::string>{"old.txt"}) << what;
      EXPECT_EQ(r.disk.ReadBack("d.moved/old.txt"), kOld) << what;
      EXPECT_TRUE(r.disk.Names("d").empty()) << what;
    } else {
      r.ExpectOnly(kOld, what);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, ReplacementWay, ::testing::ValuesIn(kWays));

// What another program puts in the target's place between the check and the exchange.
struct Swap {
  const char* what;
  std::function<void(const ScriptedDisk&)> make;  // at d/old.txt, once it is moved away
  std::function<void(const ScriptedDisk&)> expect;
};
void PrintTo(const Swap& swap, std::ostream* os) { *os << swap.what; }

const Swap kSwaps[] = {
    {"a fifo", [](const ScriptedDisk& disk) { disk.MakeFifo("d/old.txt"); },
     [](const ScriptedDisk& disk) { EXPECT_TRUE(S_ISFIFO(StatOf(disk, "d/old.txt").st_mode)); }},
    {"a directory", [](const ScriptedDisk& disk) { disk.MakeFile("d/old.txt/inside", "theirs"); },
     [](const ScriptedDisk& disk) { EXPECT_EQ(disk.ReadBack("d/old.txt/inside"), "theirs"); }},
    {"a link to a private file",
     [](const ScriptedDisk& disk) {
       disk.MakeFile("private.txt", "private");
       disk.MakeSymlink("d/old.txt", "../private.txt");
     },
     [](const ScriptedDisk& disk) {
       EXPECT_TRUE(S_ISLNK(StatOf(disk, "d/old.txt").st_mode));
       EXPECT_EQ(disk.ReadBack("private.txt"), "private");
       EXPECT_EQ(StatOf(disk, "private.txt").st_mode & 07777, 0644u);
     }},
    {"another file", [](const ScriptedDisk& disk) { disk.MakeFile("d/old.txt", "theirs"); },
     [](const ScriptedDisk& disk) { EXPECT_EQ(disk.ReadBack("d/old.txt"), "theirs"); }},
};

class SwappedTarget : public ::testing::TestWithParam<Swap> {};

TEST_P(SwappedTarget, StaysWhereItWasPutAndTheNewFileGoes) {
  const Swap& swap = GetParam();
  // Put in before the exchange (or the rename of a file system that cannot exchange), and
  // before the old file is opened to be written itself.
  for (int way = 0; way < 3; ++way) {
    const HostCall step = way < 2 ? HostCall::kRenameAt : HostCall::kOpenAt;
    Replacing r;
    if (way == 1) r.machine.files.FailCall(HostCall::kRenameAt, HostError(HostError::kUnsupported, EINVAL));
    if (way == 2)
      r.machine.files.FailEveryCall(HostCall::kSetAttribute, HostError(HostError::kAccessDenied, EPERM));
    ASSERT_EQ(::setxattr(r.disk.HostPath("d/old.txt").c_str(), "user.kept", "x", 1, 0), 0);
    HostReplacement replacement;
    ASSERT_EQ(r.Begin(replacement), HostError::kNone);
    r.machine.files.BeforeCall(step, [&] {
      r.disk.Rename("d/old.txt", "stash.txt");
      swap.make(r.disk);
    });
    EXPECT_NE(CommitHostReplacement(replacement, false), HostError::kNone) << swap.what;
    swap.expect(r.disk);
    EXPECT_EQ(r.disk.Names("d"), std::vector<std::string>{"old.txt"}) << "no new file is left beside it";
    EXPECT_EQ(r.disk.ReadBack("stash.txt"), kOld);
    EXPECT_EQ(r.machine.files.OpenDescriptors(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Swaps, SwappedTarget, ::testing::ValuesIn(kSwaps));

TEST(HostReplacement, NothingIsNamedWhileTheBytesAreWrittenAndAHiddenFileGoesAtAnEndingSignal) {
  Replacing r;
  HostReplacement unnamed;
  ASSERT_EQ(r.Begin(unnamed), HostError::kNone);
  EXPECT_EQ(r.disk.Names("d"), std::vector<std::string>{"old.txt"});
  AbandonHostReplacement(unnamed);

  r.machine.files.FailEveryCall(HostCall::kCreateUnnamed, HostError(HostError::kUnsupported, EOPNOTSUPP));
  HostReplacement hidden;
  ASSERT_EQ(r.Begin(hidden), HostError::kNone);
  std::vector<std::string> names = r.disk.Names("d");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(StatOf(r.disk, "d/" + names.front()).st_mode & 07777, 0600u) << names.front();
  RemoveUnfinishedFiles();  // what the handler of an ending signal does
  EXPECT_EQ(r.disk.Names("d"), std::vector<std::string>{"old.txt"});
  EXPECT_EQ(r.disk.ReadBack("d/old.txt"), kOld);
}

TEST(HostReplacement, ANameMadeMeanwhileIsReplacedOnlyOnceTakenOver) {
  Replacing r;
  HostReplacement replacement;
  ASSERT_EQ(r.Begin(replacement, "new.txt"), HostError::kNone);
  EXPECT_FALSE(replacement.ReplacesOld());
  r.disk.MakeFile("d/new.txt", "another program's");
  EXPECT_EQ(CommitHostReplacement(replacement, false), HostError::kExists);
  EXPECT_EQ(r.disk.ReadBack("d/new.txt"), "another program's");
  ASSERT_EQ(RetargetHostReplacement(replacement, "new.txt"), HostError::kNone);
  EXPECT_TRUE(replacement.ReplacesOld());
  ASSERT_EQ(CommitHostReplacement(replacement, false), HostError::kNone);
  EXPECT_EQ(r.disk.ReadBack("d/new.txt"), kNew);
  EXPECT_EQ(r.disk.Names("d"), (std::vector<std::string>{"new.txt", "old.txt"}));

  // A link made meanwhile leads elsewhere: a save, which would replace the file it leads to, stops.
  HostReplacement save;
  ASSERT_EQ(r.Begin(save, "late.txt", kNew, {LinkRule::kReplaceLinkedFile, 0666, 0}), HostError::kNone);
  r.disk.MakeSymlink("d/late.txt", "old.txt");
  EXPECT_EQ(CommitHostReplacement(save, false), HostError::kExists);
  EXPECT_EQ(RetargetHostReplacement(save, "late.txt"), HostError::kAccessDenied);
  EXPECT_EQ(r.disk.ReadBack("d/old.txt"), kOld);
  EXPECT_EQ(r.machine.files.OpenDescriptors(), 0);
}

TEST(HostReplacement, AnOldFileWrittenItselfIsReadBackWhenAsked) {
  for (bool damaged : {false, true}) {
    Replacing r;
    ASSERT_EQ(::setxattr(r.disk.HostPath("d/old.txt").c_str(), "user.kept", "x", 1, 0), 0);
    r.machine.files.FailEveryCall(HostCall::kSetAttribute, HostError(HostError::kAccessDenied, EPERM));
    // The disk spoils the bytes just written, before the time is set on them.
    if (damaged) r.machine.files.BeforeCall(HostCall::kSetModified, [&] { r.disk.MakeFile("d/old.txt", "spoilt"); });
    HostReplacement replacement;
    ASSERT_EQ(r.Begin(replacement), HostError::kNone);
    EXPECT_EQ(CommitHostReplacement(replacement, false, true) == HostError::kNone, !damaged) << damaged;
    EXPECT_EQ(replacement.ReadBackDiffers(), damaged);
  }
}

TEST(HostReplacement, ANewFileHasTheModeAskedLessTheUmaskOrWhatTheDefaultAclLeaves) {
  Replacing r;
  const mode_t umaskBefore = ::umask(027);
  const struct {
    uint32_t asked;
    uint32_t made;
  } cases[] = {{0666, 0640}, {0755, 0750}, {04755, 0750}, {0600, 0600}};
  int number = 0;
  for (const auto& c : cases) {
    HostReplacement replacement;
    const std::string name = "new" + std::to_string(++number) + ".txt";
    ASSERT_EQ(r.Begin(replacement, name, kNew, {LinkRule::kReplaceLink, c.asked, 0}), HostError::kNone);
    ASSERT_EQ(CommitHostReplacement(replacement, false), HostError::kNone);
    EXPECT_EQ(StatOf(r.disk, "d/" + name).st_mode & 07777, c.made) << std::oct << c.asked;
  }
  ::umask(umaskBefore);
  // A default ACL, which the kernel takes instead of the umask: as a file made there with the mode.
  r.disk.MakeDirectory("acl");
  ASSERT_EQ(std::system(("setfacl -d -m u:65534:rwx,g::r-x,m::rwx,o::--- " + r.disk.HostPath("acl")).c_str()), 0);
  HostReplacement replacement;
  ASSERT_EQ(BeginHostReplacement(r.disk.HostPath("acl/new.txt"), {LinkRule::kReplaceLink, 0664, 0}, replacement),
            HostError::kNone);
  ASSERT_EQ(CommitHostReplacement(replacement, false), HostError::kNone);
  r.disk.MakeFile("acl/by-kernel.txt");  // made with 0666: 0664 less the others' read is what follows
  ASSERT_EQ(::chmod(r.disk.HostPath("acl/by-kernel.txt").c_str(), 0660), 0);
  EXPECT_EQ(StatOf(r.disk, "acl/new.txt").st_mode & 07777, 0660u);
  char made[256], kernel[256];
  ssize_t a = ::getxattr(r.disk.HostPath("acl/new.txt").c_str(), "system.posix_acl_access", made, sizeof made);
  ssize_t b = ::getxattr(r.disk.HostPath("acl/by-kernel.txt").c_str(), "system.posix_acl_access", kernel, sizeof kernel);
  ASSERT_GT(a, 0);
  EXPECT_EQ(std::string(made, static_cast<std::size_t>(a)), std::string(kernel, static_cast<std::size_t>(b)));
}

TEST(HostReplacement, AnImmutableOrAppendOnlyFileIsRefusedBeforeAnyByteMoves) {
  for (const char* flag : {"+i", "+a"}) {
    Replacing r;
    ASSERT_EQ(std::system(("chattr " + std::string(flag) + " " + r.disk.HostPath("d/old.txt")).c_str()), 0) << flag;
    HostReplacement replacement;
    HostError error = BeginHostReplacement(r.disk.HostPath("d/old.txt"), {}, replacement);
    EXPECT_EQ(error, HostError::kAccessDenied) << flag;
    EXPECT_EQ(error.Number(), EPERM) << flag;
    EXPECT_EQ(r.machine.files.Calls(HostCall::kCreateUnnamed), 0) << flag;
    EXPECT_EQ(r.machine.files.OpenDescriptors(), 0) << flag;
    ASSERT_EQ(std::system(("chattr -ia " + r.disk.HostPath("d/old.txt")).c_str()), 0);
    r.ExpectOnly(kOld, flag);
  }
}

TEST(HostReplacement, ASaveThroughALinkWritesTheFileItLeadsToEvenWhereNoNewFileCanBeMade) {
  Replacing r;
  r.disk.MakeSymlink("link.txt", "d/old.txt");
  r.machine.files.RefuseNewFilesIn(r.disk.HostPath("d"));
  HostReplacement replacement;
  ASSERT_EQ(BeginHostReplacement(r.disk.HostPath("link.txt"), {LinkRule::kReplaceLinkedFile, 0666, 0}, replacement),
            HostError::kNone);
  std::size_t done = 0;
  ASSERT_EQ(r.machine.files.Write(replacement.File(), kNew.data(), kNew.size(), done), HostError::kNone);
  ASSERT_EQ(CommitHostReplacement(replacement, true), HostError::kNone);
  r.ExpectOnly(kNew, "through the link");
  EXPECT_TRUE(S_ISLNK(StatOf(r.disk, "link.txt").st_mode));
}

}  // namespace
}  // namespace pc
