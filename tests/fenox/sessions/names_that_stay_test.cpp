// FENOX's commands in directories whose names move under a reading that names them afresh each
// time: case twins (T.TXT and t.txt), long names that share a stem, and entries that are no files
// (a fifo, a socket, a link to a device, a link to nowhere). After each command every file the
// user did not name is as it was, byte for byte, and the named one holds what the command said.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "fenox/commands/crc.h"
#include "tests/fenox/fenox_test_support.h"

namespace {

using namespace fenox_test;
using pc::HostCall;
using pc::HostError;

// Every entry of a tree as a user could tell it: a file's bytes, a link's target, a fifo or a
// socket.
using Tree = std::map<std::string, std::string>;

void Snapshot(const pc::ScriptedDisk& disk, const std::string& relative, Tree& tree) {
  for (const std::string& name : disk.Names(relative)) {
    std::string path = relative + "/" + name;
    struct stat st;
    ASSERT_EQ(::lstat(disk.HostPath(path).c_str(), &st), 0) << path;
    if (S_ISLNK(st.st_mode)) {
      char target[256] = {};
      ASSERT_GT(::readlink(disk.HostPath(path).c_str(), target, sizeof target - 1), 0);
      tree[path] = std::string("<link to ") + target + ">";
    } else if (S_ISFIFO(st.st_mode)) {
      tree[path] = "<fifo>";
    } else if (S_ISSOCK(st.st_mode)) {
      tree[path] = "<socket>";
    } else if (S_ISDIR(st.st_mode)) {
      Snapshot(disk, path, tree);
    } else {
      tree[path] = disk.ReadBack(path);
    }
  }
}

Tree TreeOf(const pc::ScriptedDisk& disk) {
  Tree tree;
  Snapshot(disk, "c", tree);
  Snapshot(disk, "b", tree);
  return tree;
}

constexpr const char* kGone = "<gone>";

struct CommandCase {
  const char* what;
  const char* drive;                     // the drive FENOX views
  std::string keys;                      // the command, its answers, then X
  std::map<std::string, std::string> changes;  // what the command promised: new contents or kGone
  std::string said = {};                       // a message the command prints, when it matters
};
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.what; }

// C: holds case twins, three long names of one stem and entries that are no files; B: a long
// name that is LONGRE~1.TXT there too, plain files named like C:'s special entries and T.TXT, a
// link to C:'s LONGRE~3.TXT. FENOX lists C: as LONGRE~1.TXT, LONGRE~2.TXT, LONGRE~3.TXT, T.TXT,
// T~1.TXT and B: as LONGRE~1.TXT, NULL, PIPE, SOCK, T.TXT.
struct MovingNames : Session {
  MovingNames() {
    File("c/T.TXT", "upper T");
    File("c/t.txt", "lower t, twenty bytes");
    File("c/longreport1.txt", "report one");
    File("c/longreport2.txt", "report two");
    File("c/longreport3.txt", "report three");
    disk.MakeFifo("c/pipe");
    disk.MakeSocket("c/sock");
    disk.MakeSymlink("c/null", "/dev/null");
    disk.MakeSymlink("c/broken", "nowhere");
    File("b/longreport from b.txt", "from drive B");
    File("b/pipe", "a file on B");
    File("b/null", "another file on B");
    File("b/sock", "a third file on B");
    disk.MakeSymlink("b/t.txt", "../c/longreport3.txt");
  }
};

const std::string kUntaggedList = "LONGRE~1.TXT\r\nLONGRE~2.TXT\r\nLONGRE~3.TXT\r\nT.TXT\r\nT~1.TXT\r\n";

class CommandsOnMovingNames : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandsOnMovingNames, TouchOnlyTheFilesTheyName) {
  const CommandCase& c = GetParam();
  MovingNames fenox;
  Tree expected = TreeOf(fenox.disk);
  for (const auto& [path, contents] : c.changes) {
    if (contents == kGone)
      expected.erase(path);
    else
      expected[path] = contents;
  }
  std::string out = fenox.Run(c.keys, {"-?", std::string(c.drive) + ":"}, "c", "C=c;B=b");
  EXPECT_EQ(TreeOf(fenox.disk), expected);
  EXPECT_NE(out.find(c.said), std::string::npos) << out;
  struct stat null;
  ASSERT_EQ(::stat("/dev/null", &null), 0);
  EXPECT_TRUE(S_ISCHR(null.st_mode)) << "the device is still a device";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandsOnMovingNames,
    ::testing::Values(
        // Copies onto a name that another file would take once the old one is deleted.
        CommandCase{"-C of T~1.TXT onto T.TXT with verify, answered Y",
                    "C",
                    "    -cT.TXT:V\ryx",
                    {{"c/T.TXT", "lower t, twenty bytes"}}},
        CommandCase{"-C of LONGRE~3.TXT onto LONGRE~1.TXT with verify, answered Y",
                    "C",
                    "  -cLONGRE~1.TXT:V\ryx",
                    {{"c/longreport1.txt", "report three"}}},
        // Copies of a long name into a directory where another file holds its alias: the copy
        // keeps its own host name, and the other file is never asked about nor replaced.
        CommandCase{"C from B of B:\\LONGRE~1.TXT, which is another file's alias on C:",
                    "B",
                    "cc:\rx",
                    {{"c/longreport from b.txt", "from drive B"}},
                    "-> C:\\LONGRE~4.TXT"},
        CommandCase{"M from B of it with verify",
                    "B",
                    "tmc:v\rx",
                    {{"c/longreport from b.txt", "from drive B"}},
                    "-> C:\\LONGRE~4.TXT"},
        CommandCase{"P from B of it",
                    "B",
                    "tpc:\rx",
                    {{"c/longreport from b.txt", "from drive B"}},
                    "-> C:\\LONGRE~4.TXT"},
        // Copies onto entries that are no files: refused, nothing changes.
        CommandCase{"C from B onto a fifo", "B", "  cc:\rx", {}, "Error opening output file 'C:\\PIPE"},
        CommandCase{"M from B onto a link to a device", "B", "wN*.*\rmc:\rx", {}, "Error opening output file 'C:\\NULL"},
        CommandCase{"P from B onto a socket", "B", "wS*.*\rpc:\rx", {}, "Error opening output file 'C:\\SOCK"},
        CommandCase{"-C onto a link that leads nowhere", "C", "-cBROKEN\rx", {}, "Error opening output file 'C:\\BROKEN"},
        // A copy onto a link replaces the link with a plain file; the file it led to stays.
        CommandCase{"C of t.txt onto B:'s link of that name, answered Y",
                    "C",
                    "    cb:\ryx",
                    {{"b/t.txt", "lower t, twenty bytes"}},
                    "Output file B:\\T       .TXT"},
        // A case twin goes to its own host name alone, as cp copies it: T.TXT does not replace
        // B:'s t.txt, which is T.TXT there.
        CommandCase{"C of T.TXT, whose case twin is beside it, goes beside B:'s t.txt",
                    "C",
                    "   cb:\rx",
                    {{"b/T.TXT", "upper T"}},
                    "-> B:\\T~1     .TXT"},
        // Deletes, which once named the next file by the name of the one deleted.
        CommandCase{"E of the untagged entries without questions, the third tagged",
                    "C",
                    "  teunx",
                    {{"c/longreport1.txt", kGone},
                     {"c/longreport2.txt", kGone},
                     {"c/T.TXT", kGone},
                     {"c/t.txt", kGone}}},
        CommandCase{"E of the tagged LONGRE~2.TXT and T~1.TXT with questions",
                    "C",
                    " t  tetyyyx",
                    {{"c/longreport2.txt", kGone}, {"c/t.txt", kGone}}},
        CommandCase{"D of LONGRE~1.TXT, then D of the entry shown next", "C", "dydyx",
                    {{"c/longreport1.txt", kGone}, {"c/longreport2.txt", kGone}}},
        CommandCase{"D of T.TXT", "C", "   dyx", {{"c/T.TXT", kGone}}},
        // Renames.
        CommandCase{"R of T~1.TXT onto T.TXT is refused", "C", "    rT.TXT\rx", {}},
        CommandCase{"R by wildcard of the three long names",
                    "C",
                    "r*\rLONGRE~?.TXT\r*.OLD\ryyyx",
                    {{"c/longreport1.txt", kGone},
                     {"c/longreport2.txt", kGone},
                     {"c/longreport3.txt", kGone},
                     {"c/LONGRE~1.OLD", "report one"},
                     {"c/LONGRE~2.OLD", "report two"},
                     {"c/LONGRE~3.OLD", "report three"}}},
        // List files written over an alias.
        CommandCase{"-O onto LONGRE~2.TXT, answered Y",
                    "C",
                    "-oLONGRE~2.TXT\ryx",
                    {{"c/longreport2.txt", ""}}},
        CommandCase{"+O onto T~1.TXT, answered Y",
                    "C",
                    "+oT~1.TXT\ryx",
                    {{"c/t.txt", kUntaggedList}}}));

// Copies onto files that exist, into directories that refuse, and copies that do not finish.
// C: holds the sources, D: the targets: OLD.TXT, BIG.DAT and L.TXT, a link to a file outside
// every drive. FENOX views C: (BIG.DAT, SRC.TXT) and copies with -C, so that each row names
// its target.
struct ExistingTargets : Session {
  ExistingTargets() {
    File("c/big.dat", std::string(5 * kFileBlockSize + 100, 'b'));
    File("c/src.txt", "the source");
    File("d/OLD.TXT", "the old contents");
    File("d/BIG.DAT", "the old big file");
    File("outside/precious.txt", "precious");
    disk.MakeSymlink("d/L.TXT", "../outside/precious.txt");
  }
  // A directory where no file can be made.
  void RefuseNewFilesIn(std::string_view folder) { machine.files.RefuseNewFilesIn(disk.HostPath(folder)); }
  Tree Everything() const {
    Tree tree;
    for (const char* folder : {"c", "d", "outside"}) Snapshot(disk, folder, tree);
    return tree;
  }
};

struct TargetCase {
  const char* what;
  std::function<void(ExistingTargets&)> fault;  // what the host does, set before the run
  std::string keys;
  std::map<std::string, std::string> changes;  // what the command promised
  std::string said;
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.what; }

class CopiesOntoExistingTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(CopiesOntoExistingTargets, ChangeNothingButWhatTheyFinish) {
  const TargetCase& c = GetParam();
  ExistingTargets fenox;
  Tree expected = fenox.Everything();
  for (const auto& [path, contents] : c.changes) expected[path] = contents;
  if (c.fault) c.fault(fenox);
  std::string out = fenox.Run(c.keys, {"-?", "C:"}, "c", "C=c;D=d");
  EXPECT_EQ(fenox.Everything(), expected) << "no hidden file stays, no file changes that was not promised";
  EXPECT_NE(out.find(c.said), std::string::npos) << out;
}

const std::string kBigCopied(5 * kFileBlockSize + 100, 'b');

INSTANTIATE_TEST_SUITE_P(
    Targets, CopiesOntoExistingTargets,
    ::testing::Values(
        TargetCase{"onto a file: it is replaced", {}, " -cD:OLD.TXT\ryx", {{"d/OLD.TXT", "the source"}}, "  Done"},
        TargetCase{"onto a link: the link is replaced, the file it led to stays",
                   {},
                   " -cD:L.TXT\ryx",
                   {{"d/L.TXT", "the source"}},
                   "  Done"},
        TargetCase{"onto a link where no file can be made: refused",
                   [](ExistingTargets& f) { f.RefuseNewFilesIn("d"); },
                   " -cD:L.TXT\ryx",
                   {},
                   "Error opening output file 'D:\\L       .TXT'"},
        TargetCase{"onto a link in a sticky directory of another user: refused",
                   [](ExistingTargets& f) { f.machine.files.MakeStickyForOthers(f.disk.HostPath("d")); },
                   " -cD:L.TXT\ryx",
                   {},
                   "Error opening output file 'D:\\L       .TXT'"},
        TargetCase{"onto a read-only file where no file can be made: refused",
                   [](ExistingTargets& f) {
                     f.disk.MakeReadOnly("d/OLD.TXT");
                     f.RefuseNewFilesIn("d");
                   },
                   " -cD:OLD.TXT\ryx",
                   {},
                   "Error opening output file 'D:\\OLD     .TXT'"},
        TargetCase{"a new file where no file can be made: refused",
                   [](ExistingTargets& f) { f.RefuseNewFilesIn("d"); },
                   " -cD:NEW.TXT\rx",
                   {},
                   "Error opening output file 'D:\\NEW     .TXT'"},
        TargetCase{"onto a file where no file can be made: written in place, as cp does",
                   [](ExistingTargets& f) { f.RefuseNewFilesIn("d"); },
                   " -cD:OLD.TXT\ryx",
                   {{"d/OLD.TXT", "the source"}},
                   "  Done"},
        TargetCase{"onto a file where no file can be made, verified: written in place and read back",
                   [](ExistingTargets& f) { f.RefuseNewFilesIn("d"); },
                   " -cD:OLD.TXT:V\ryx",
                   {{"d/OLD.TXT", "the source"}},
                   "  Verifying  Done"},
        TargetCase{"onto a file in a sticky directory of another user: written in place",
                   [](ExistingTargets& f) { f.machine.files.MakeStickyForOthers(f.disk.HostPath("d")); },
                   " -cD:OLD.TXT\ryx",
                   {{"d/OLD.TXT", "the source"}},
                   "  Done"},
        TargetCase{"stopped by a key: the old file stays",
                   [](ExistingTargets& f) { f.PressDuring(HostCall::kRead, 3, " ", "x"); },
                   "-cD:BIG.DAT\ry",
                   {},
                   "Copy aborted"},
        TargetCase{"on a full disk: the old file stays",
                   [](ExistingTargets& f) { f.machine.files.LimitDiskSpace(2 * kFileBlockSize); },
                   "-cD:BIG.DAT\ryx",
                   {},
                   "  I/O Error occurred"},
        TargetCase{"with a read error: the old file stays",
                   [](ExistingTargets& f) { f.machine.files.FailReadsAfter(2 * kFileBlockSize); },
                   "-cD:BIG.DAT\ryx",
                   {},
                   "  I/O Error occurred"},
        TargetCase{"that fails its check: the old file stays",
                   [](ExistingTargets& f) {
                     f.machine.files.BeforeCall(HostCall::kReadBackToEnd, [&f] { f.ChangeNewFileIn("d", "damaged"); });
                   },
                   "-cD:BIG.DAT:V\ryx",
                   {},
                   "\a  Verify error"},
        TargetCase{"that cannot be read back: the old file stays",
                   [](ExistingTargets& f) {
                     f.machine.files.FailCall(HostCall::kOpenReadBack, HostError::kAccessDenied);
                   },
                   "-cD:BIG.DAT:V\ryx",
                   {},
                   "Error opening file for verify 'D:\\BIG     .DAT'"},
        TargetCase{"whose rename at the end fails: the old file stays",
                   [](ExistingTargets& f) { f.machine.files.FailCall(HostCall::kRenameAt, HostError::kIoError); },
                   "-cD:BIG.DAT:V\ryx",
                   {},
                   "  I/O Error occurred"},
        TargetCase{"whose time cannot be set (another user's file written in place): still done",
                   [](ExistingTargets& f) {
                     f.RefuseNewFilesIn("d");
                     f.machine.files.FailEveryCall(HostCall::kSetModified, HostError::kAccessDenied);
                   },
                   " -cD:OLD.TXT\ryx",
                   {{"d/OLD.TXT", "the source"}},
                   "  Done"},
        TargetCase{"M with a verify: replaced once checked",
                   {},
                   "tmD:V\rx",
                   {{"d/BIG.DAT", kBigCopied}},
                   "  Verifying  Done"}));

// The scripted machine's keys, with something done to the disk by another program just before
// the program waits for a given key (1: the first).
class KeysAfterChanges final : public pc::KeySource {
 public:
  explicit KeysAfterChanges(pc::ScriptedMachine& machine) : machine_(machine) {
    pc::Machine installed{this, &machine, &machine, &machine, &machine, &machine, &machine.files};
    pc::InstallMachine(installed, false);
  }
  std::map<int, std::function<void()>> before;
  void Poll() override { machine_.Poll(); }
  void Wait() override {
    if (auto change = before.find(++waits_); change != before.end()) change->second();
    machine_.Wait();
  }
  void WaitUpTo(int milliseconds) override { machine_.WaitUpTo(milliseconds); }

 private:
  pc::ScriptedMachine& machine_;
  int waits_ = 0;
};

TEST(OutsideChanges, AreSeenByTheNextScanAndNamesAlreadyShownKeepTheirFiles) {
  Session fenox;
  fenox.File("keep.txt", "keep");
  fenox.File("long report 1.txt", "one");
  fenox.File("long report 2.txt", "two");
  fenox.File("long report 3.txt", "three");
  KeysAfterChanges keys(fenox.machine);
  // While FENOX shows KEEP.TXT, LONGRE~1.TXT, LONGRE~2.TXT and LONGRE~3.TXT, another program
  // adds a long name, removes the first and renames the third.
  keys.before[1] = [&] {
    fenox.File("long report 0.txt", "zero");
    fenox.disk.Remove("long report 1.txt");
    fenox.disk.Rename("long report 3.txt", "long report 9.txt");
  };
  // D on LONGRE~1.TXT and on LONGRE~3.TXT, whose files went: they name no file now, and the
  // deletes fail. Then L shows the directory as it is, and the walk goes through it.
  std::string out = fenox.Run(" dy  dylc\r    x");
  EXPECT_EQ(fenox.disk.Names(),
            (std::vector<std::string>{"keep.txt", "long report 0.txt", "long report 2.txt", "long report 9.txt"}));
  EXPECT_EQ(fenox.disk.ReadBack("long report 0.txt"), "zero");
  EXPECT_EQ(fenox.disk.ReadBack("long report 2.txt"), "two");
  EXPECT_EQ(fenox.disk.ReadBack("long report 9.txt"), "three");
  std::size_t failed = 0;
  for (std::size_t at = out.find("Deleting file-\afailed"); at != std::string::npos;
       at = out.find("Deleting file-\afailed", at + 1))
    ++failed;
  EXPECT_EQ(failed, 2u);
  std::string rescanned = out.substr(out.find("L]"));
  for (const char* line : {"  1. C:KEEP    .TXT", "  2. C:LONGRE~2.TXT", "  3. C:LONGRE~4.TXT", "  4. C:LONGRE~5.TXT"})
    EXPECT_NE(rescanned.find(line), std::string::npos) << line;
  for (const char* gone : {"LONGRE~1.TXT", "LONGRE~3.TXT"}) EXPECT_EQ(rescanned.find(gone), std::string::npos) << gone;
}

TEST(OutsideChanges, ANameWhoseFileWasDeletedIsMadeAgainAtOnce) {
  Session fenox;
  fenox.File("c/keep.txt", "keep");
  fenox.File("c/list.txt", "old list");
  fenox.File("c/long report 1.txt", "one");
  fenox.File("b/keep.txt", "old keep");
  KeysAfterChanges keys(fenox.machine);
  // While FENOX shows KEEP.TXT, LIST.TXT and LONGRE~1.TXT, another program deletes two of
  // them; once C has replaced B:'s KEEP.TXT, it deletes that one too.
  keys.before[1] = [&] {
    fenox.disk.Remove("c/list.txt");
    fenox.disk.Remove("c/long report 1.txt");
  };
  keys.before[6] = [&] { fenox.disk.Remove("b/keep.txt"); };
  std::string out = fenox.Run("cb:\ry" "cb:\r" "-cLONGRE~1.TXT\r" "+oLIST.TXT\r" "x", {"-?"}, "c", "C=c;B=b");
  EXPECT_EQ(out.find("Error opening output file"), std::string::npos) << out;
  EXPECT_EQ(fenox.disk.Names("c"), (std::vector<std::string>{"keep.txt", "list.txt", "long report 1.txt"}));
  EXPECT_EQ(fenox.disk.Names("b"), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(fenox.disk.ReadBack("b/keep.txt"), "keep");
  EXPECT_EQ(fenox.disk.ReadBack("c/long report 1.txt"), "keep");
  EXPECT_EQ(fenox.disk.ReadBack("c/list.txt"), "KEEP.TXT\r\nLIST.TXT\r\nLONGRE~1.TXT\r\n");
  EXPECT_EQ(fenox.machine.files.Calls(HostCall::kListDirectory), 2) << "C: at the start, B: at the first copy";
}

TEST(OutsideChanges, ADirectoryReplacedAtItsPathKeepsTheNamesShown) {
  Session fenox;
  fenox.File("d/longrecord.txt", "record");
  fenox.File("d/longreport.txt", "report");
  fenox.File("d/T.TXT", "upper");
  fenox.File("d/t.txt", "lower");
  KeysAfterChanges keys(fenox.machine);
  // While FENOX shows LONGRE~1.TXT (longrecord.txt), LONGRE~2.TXT (longreport.txt), T.TXT and
  // T~1.TXT (t.txt), another program puts a new directory in its place, with two of the files.
  keys.before[1] = [&] {
    fenox.disk.Rename("d", "d.old");
    fenox.disk.MakeDirectory("d");
    fenox.disk.Rename("d.old/longreport.txt", "d/longreport.txt");
    fenox.disk.Rename("d.old/t.txt", "d/t.txt");
  };
  // D on LONGRE~1.TXT, R of it, then T on it and on T.TXT and E of the tagged ones: each names
  // a file that is gone, and none reaches the files that took the directory's place.
  std::string out = fenox.Run("dyrNEW.TXT\rt tetnx", {"-?", "C:\\D\\*.*"});
  EXPECT_EQ(fenox.disk.Names("d"), (std::vector<std::string>{"longreport.txt", "t.txt"}));
  EXPECT_EQ(fenox.disk.ReadBack("d/longreport.txt"), "report");
  EXPECT_EQ(fenox.disk.ReadBack("d/t.txt"), "lower");
  EXPECT_NE(out.find("Deleting file-\afailed"), std::string::npos) << out;
  EXPECT_EQ(out.find("Deleted"), std::string::npos) << out;
}

}  // namespace
