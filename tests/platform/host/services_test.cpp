// The host side under the DOS services: programs really started, the printer file and pipe,
// and the POSIX file calls on entries that are not plain files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/host/printer.h"
#include "platform/host/services.h"
#include "platform/pc/host_files.h"
#include "platform/testing/scripted_disk.h"
#include "tests/platform/deep_directory.h"
#include "tests/platform/small_mount.h"

namespace pc {
namespace {

// chmod sets the mode after the file is made, so the umask takes nothing from it and 0755 stays
// 0755. The ASSERT returns from this helper alone: a test that calls it goes on after a failure
// here, though the failure is recorded.
void MakeScript(const ScriptedDisk& disk, const std::string& name, const std::string& text, mode_t mode) {
  disk.MakeFile(name, text);
  ASSERT_EQ(::chmod(disk.HostPath(name).c_str(), mode), 0);
}

TEST(HostPrograms, AProgramRunsWithItsArgumentsInTheWorkingDirectoryGiven) {
  ScriptedDisk disk;
  disk.MakeDirectory("work");
  // Each argument comes out on a line of its own between brackets, so one that was split, joined
  // or expanded on the way would show. out.txt is a relative name: finding it under "work" already
  // proves the working directory, and pwd confirms it.
  MakeScript(disk, "tool", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > out.txt\npwd >> out.txt\n", 0755);
  EXPECT_EQ(HostPrograms().Run(disk.HostPath("tool"), {"SCREEN.INC", "$(touch pwned)", "a;b"}, disk.HostPath("work"),
                               ProgramKind::kProgram),
            dos::kSuccess);
  std::string out = disk.ReadBack("work/out.txt");
  char real[4096];
  // The expected path is resolved with realpath, so links on the way to the disk's root make no
  // difference to the comparison with pwd.
  ASSERT_NE(::realpath(disk.HostPath("work").c_str(), real), nullptr);
  EXPECT_EQ(out, "[SCREEN.INC]\n[$(touch pwned)]\n[a;b]\n" + std::string(real) + "\n");
  EXPECT_FALSE(disk.Exists("work/pwned"));  // no shell saw the arguments
}

// Two of the cases are files that exist and are executable, yet cannot be started. "noheader" has
// no #! line, which the kernel refuses and a shell would run as a script of its own: here it must
// be access denied. "badinterpreter" names an interpreter that is missing, and the kernel answers
// that with the same ENOENT as for a missing program, hence file not found.
TEST(HostPrograms, WhatCannotBeStartedGetsItsDosErrorCode) {
  ScriptedDisk disk;
  MakeScript(disk, "plain", "#!/bin/sh\n", 0644);
  MakeScript(disk, "noheader", "echo hi\n", 0755);
  MakeScript(disk, "badinterpreter", "#!/no/such/shell\n", 0755);
  disk.MakeDirectory("folder");
  struct Case {
    const char* name;
    uint16_t error;
  } cases[] = {
      {"missing", dos::kFileNotFound},  {"plain", dos::kAccessDenied},
      {"noheader", dos::kAccessDenied}, {"folder", dos::kAccessDenied},
      {"badinterpreter", dos::kFileNotFound},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HostPrograms().Run(disk.HostPath(c.name), {}, disk.Root(), ProgramKind::kProgram), c.error) << c.name;
}

TEST(HostPrinter, ThePrinterAppendsToItsFile) {
  ScriptedDisk disk;
  disk.MakeFile("printer.txt", "before\n");
  HostPrinter printer;
  printer.Configure(disk.HostPath("printer.txt"), disk.Root());
  EXPECT_EQ(disk.ReadBack("printer.txt"), "before\n");  // neither emptied nor written before the first byte
  // Carriage return, line feed and form feed must arrive unchanged, after what the file already
  // held. The file is read back after Close, so nothing here depends on when the printer writes
  // its bytes out.
  EXPECT_TRUE(printer.Write("line 1\r\n"));
  EXPECT_TRUE(printer.Write("\x0c"));
  printer.Close();
  EXPECT_EQ(disk.ReadBack("printer.txt"), "before\nline 1\r\n\x0c");
}

TEST(HostPrinter, WithoutASettingThePrinterIsPrnTxtInTheStartUpDirectory) {
  ScriptedDisk disk;
  HostPrinter printer;
  // An empty setting chooses PRN.TXT in the directory given as the second argument. Nothing is
  // made at this point, so a run that never prints leaves no empty file behind.
  printer.Configure("", disk.Root());
  EXPECT_FALSE(disk.Exists("PRN.TXT"));  // opened on first use
  EXPECT_TRUE(printer.Write("x"));
  printer.Close();
  EXPECT_EQ(disk.ReadBack("PRN.TXT"), "x");
}

TEST(HostPrinter, ThePrinterPipesIntoACommandStartedWithoutAShell) {
  ScriptedDisk disk;
  HostPrinter printer;
  // The bar makes the rest a command, split into arguments at blanks. The two blanks after dd must
  // count as one separator: an empty argument between them would make dd fail. status=none keeps
  // dd's transfer statistics off standard error.
  printer.Configure("|dd  of=" + disk.HostPath("piped.txt") + " status=none", disk.Root());
  EXPECT_TRUE(printer.Write("through the pipe\r\n"));
  printer.Close();  // waits for the command
  EXPECT_EQ(disk.ReadBack("piped.txt"), "through the pipe\r\n");
}

// The report goes to a plain function, which has no place of its own to keep the lines, so they
// gather in this variable. It outlives a single case and must be cleared before each one, or the
// count of reports would include earlier ones.
std::vector<std::string> printerReports;
void CollectReport(std::string_view line) { printerReports.emplace_back(line); }

TEST(HostPrinter, APrinterThatCannotTakeTheBytesIsReportedOnceAndSwitchedOff) {
  ScriptedDisk disk;
  disk.MakeDirectory("folder");
  HostPrinter printer;
  printer.SetReport(&CollectReport);
  std::string block(65536, 'p');
  // A file is shown by its path as it stands, a command in shell quoting. In the last case the
  // escape byte 0x1B, octal 033, splits the quoted text in three: '|no', then $'\033', then
  // '[2Jcommand'. The report therefore holds no raw control byte that a terminal would act on.
  struct Case {
    std::string setting;
    std::string shown;  // the setting as the report quotes it
    std::string reason;
  } cases[] = {
      {disk.HostPath("folder"), disk.HostPath("folder"), "Is a directory"},
      {"|/no/such/command", "'|/no/such/command'", "No such file or directory"},
      {"/dev/full", "/dev/full", "No space left on device"},
      // The command ends without reading: the writes fail instead of ending the program.
      {"|true", "'|true'", "Broken pipe"},
      {"|no\x1B[2Jcommand", "'|no'$'\\033''[2Jcommand'", "No such file or directory"},
  };
  for (const Case& c : cases) {
    printerReports.clear();
    // The same printer serves all the cases. Configure has to switch it on again after the case
    // before switched it off, otherwise the next one would bring no report and the count below
    // would be 0.
    printer.Configure(c.setting, disk.Root());
    bool refused = false;
    // The first write need not fail: a pipe can take bytes before its command has ended. Up to 64
    // blocks of 65536 bytes, 4 MiB in all, are offered, and the loop stops at the first refusal.
    for (int i = 0; i < 64 && !refused; ++i) refused = !printer.Write(block);
    EXPECT_TRUE(refused) << c.setting;
    // Two more writes after the refusal must fail silently. A printer that tried again for each
    // write would add reports, and the size checked below would be more than 1.
    EXPECT_FALSE(printer.Write("more")) << "off for the rest of the run: " << c.setting;
    EXPECT_FALSE(printer.Write("more")) << c.setting;
    ASSERT_EQ(printerReports.size(), 1u) << c.setting;
    EXPECT_EQ(printerReports[0], "the printer (" + c.shown + ") cannot be written: " + c.reason +
                                     "; printing is off for the rest of the run");
  }
  printerReports.clear();
  // The default file fails in the same way when its directory is missing. The report then shows
  // the full path made from the directory and PRN.TXT, although the setting itself was empty.
  printer.Configure("", disk.HostPath("folder/missing"));
  EXPECT_FALSE(printer.Write("x"));
  ASSERT_EQ(printerReports.size(), 1u);
  EXPECT_EQ(printerReports[0], "the printer (" + disk.HostPath("folder/missing") +
                                   "/PRN.TXT) cannot be written: No such file or directory; printing is off for the "
                                   "rest of the run");
}

// Standard output pointed at `fd` while it lives.
class StdoutRedirect {
 public:
  // The old standard output is duplicated in the initializer, before dup2 replaces it. The flush
  // comes before dup2 too: text still in stdio's buffer, such as the test runner's own, would
  // otherwise go to `fd` later.
  explicit StdoutRedirect(int fd) : saved_(::dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    ::dup2(fd, STDOUT_FILENO);
  }
  // dup2 puts the old output back and thereby closes the copy made of `fd`. The caller still owns
  // `fd` itself and closes it after this object has gone.
  ~StdoutRedirect() {
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }
  // A copy would restore and close the same saved descriptor a second time, perhaps after its
  // number was given to another file.
  StdoutRedirect(const StdoutRedirect&) = delete;
  StdoutRedirect& operator=(const StdoutRedirect&) = delete;

 private:
  int saved_;
};

TEST(HostStreams, StandardOutputThatCannotTakeBytesSaysWhyAndAClosedPipeDoesNotEndTheProgram) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);  // the reader has gone, as after fenox | head -1
  // The results are kept and checked after both redirects have ended, because the test runner
  // prints failures to standard output, which would be the broken pipe or the full device inside
  // the blocks.
  int pipeError, fullError;
  {
    StdoutRedirect toPipe(ends[1]);
    pipeError = HostStreams().WriteStdout("lost");
  }
  ::close(ends[1]);
  // /dev/full opens like any file and fails each write with ENOSPC, so a full disk is had without
  // filling one.
  int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  {
    StdoutRedirect toFull(full);
    fullError = HostStreams().WriteStdout("lost");
  }
  ::close(full);
  EXPECT_EQ(pipeError, EPIPE);  // and this test is still running: no SIGPIPE ended it
  EXPECT_EQ(fullError, ENOSPC);
  // A SIGPIPE that was merely blocked during the write would still be pending now, and would end
  // the program once unblocked. The write has to take it away as well.
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "the write's SIGPIPE is left for later";
}

TEST(PosixHostFiles, EntriesThatAreNotPlainFilesAreRefusedWithoutBlocking) {
  ScriptedDisk disk;
  disk.MakeFifo("fifo");
  disk.MakeSymlink("broken", "nowhere");
  disk.MakeDirectory("folder");
  HostFiles& files = PosixHostFiles();
  int fd = -1;
  // A plain open of a fifo waits for the other end: for a writer when reading, for a reader when
  // writing. No one opens the other end here, so an implementation that waited would hang this
  // test instead of failing it.
  EXPECT_EQ(files.Open(disk.HostPath("fifo"), HostAccess::kRead, fd), HostError::kNotRegular);
  EXPECT_EQ(files.Open(disk.HostPath("fifo"), HostAccess::kWrite, fd), HostError::kNotRegular);
  EXPECT_EQ(files.Create(disk.HostPath("fifo"), false, fd), HostError::kNotRegular);
  EXPECT_EQ(files.Open(disk.HostPath("folder"), HostAccess::kRead, fd), HostError::kIsDirectory);
  EXPECT_EQ(files.Open(disk.HostPath("missing"), HostAccess::kRead, fd), HostError::kNotFound);

  HostEntryInfo info;
  // A link that leads nowhere is still an entry, so Stat succeeds and calls it kOther instead of
  // answering that nothing is found.
  EXPECT_EQ(files.Stat(disk.HostPath("broken"), info), HostError::kNone);
  EXPECT_EQ(info.kind, HostKind::kOther);

  disk.MakeFile("a", "a");
  disk.MakeFile("b", "b");
  EXPECT_EQ(files.RenameNoReplace(disk.HostPath("a"), disk.HostPath("b")), HostError::kExists);
  EXPECT_EQ(disk.ReadBack("b"), "b");
  // The folder is empty, so a removal that fell back to rmdir would succeed. Remove must refuse
  // directories whatever they hold.
  EXPECT_NE(files.Remove(disk.HostPath("folder")), HostError::kNone);
  EXPECT_TRUE(disk.Exists("folder"));
  HostListing listing;
  EXPECT_EQ(files.ListDirectory(disk.HostPath("missing"), listing), HostError::kNotFound);
}

TEST(PosixHostFiles, AFailureKeepsTheSystemsOwnErrnoAndWords) {
  ScriptedDisk disk;
  disk.MakeDirectory("folder");
  // The small file system has 64 KiB, so the 1 MiB block written below is 16 times too large for
  // it, and the disk of the tests itself is not filled.
  SmallMount small(disk.HostPath("small"), 64 << 10);
  disk.MakeFile("small/old.txt", "old");
  HostFiles& files = PosixHostFiles();
  int fd = -1;
  HostError missing = files.Open(disk.HostPath("missing"), HostAccess::kRead, fd);
  HostError folder = files.Open(disk.HostPath("folder"), HostAccess::kRead, fd);
  ASSERT_EQ(files.Create(disk.HostPath("small/big"), true, fd), HostError::kNone);
  std::string block(1 << 20, 'x');
  std::size_t done = 0;
  HostError full = files.Write(fd, block.data(), block.size(), done);
  // The descriptor must be closed before the file system turns read-only, as the kernel refuses
  // that while a file on it is open for writing. The failed write was already reported by Write,
  // and Close does not report it again.
  EXPECT_EQ(files.Close(fd), HostError::kNone);
  small.MakeReadOnly();
  HostError readOnlyCreate = files.Create(disk.HostPath("small/new"), true, fd);
  HostError readOnlyOpen = files.Open(disk.HostPath("small/old.txt"), HostAccess::kWrite, fd);
  // The kind is coarser than errno: EROFS falls under kAccessDenied, as a refused permission does.
  // Number and Words keep the difference, so a message can still name the read-only file system.
  const struct {
    const char* what;
    HostError error;
    HostError::Kind kind;
    int number;
    const char* words;
  } cases[] = {
      {"a missing file", missing, HostError::kNotFound, ENOENT, "No such file or directory"},
      {"a directory opened", folder, HostError::kIsDirectory, EISDIR, "Is a directory"},
      {"a full disk", full, HostError::kNoSpace, ENOSPC, "No space left on device"},
      {"a create on a read-only file system", readOnlyCreate, HostError::kAccessDenied, EROFS,
       "Read-only file system"},
      {"a write on a read-only file system", readOnlyOpen, HostError::kAccessDenied, EROFS, "Read-only file system"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error, c.kind) << c.what;
    EXPECT_EQ(c.error.Number(), c.number) << c.what;
    EXPECT_EQ(c.error.Words(), c.words) << c.what;
  }
  // `done` counts what was really written, and must not claim the whole block when the write
  // failed.
  EXPECT_LT(done, block.size());
}

// The program's effective user and group, as another user's, for as long as it lives.
class RunningAs {
 public:
  // The group changes first, while the process is still root: after seteuid to an ordinary user,
  // setegid to a foreign group would be refused.
  RunningAs(uid_t user, gid_t group) {
    if (::setegid(group) != 0 || ::seteuid(user) != 0) ADD_FAILURE() << "cannot become user " << user << " (needs root)";
  }
  // The reverse order, for the same reason: the user must be root again before the group can go
  // back. This works because seteuid leaves the real user as it was, so the tests have to be
  // started as root.
  ~RunningAs() {
    if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();  // the rest of the tests would run as another user
  }
};

// The setfacl call below names this user as "nobody", so the name must stand for this number on
// the machine, or the shared.txt case would test an entry for someone else.
constexpr uid_t kNobody = 65534;

TEST(PosixHostFiles, WhetherAFileMayBeWrittenIsTheKernelsAnswerNotItsModeBits) {
  ScriptedDisk disk;
  // The other user must be able to pass through the disk's root. Without that, each check made as
  // nobody would end in access denied, even the one for missing.txt that expects kNotFound.
  ASSERT_EQ(::chmod(disk.Root().c_str(), 0755), 0);
  disk.MakeFile("others.txt", "another user's 0644 file");
  ASSERT_EQ(::chown(disk.HostPath("others.txt").c_str(), kNobody, kNobody), 0);
  disk.MakeReadOnlyFile("readonly.txt", "0444");
  disk.MakeFile("shared.txt", "root's 0644 file that an ACL lets nobody write");
  // The ACL entry grants nobody what the bits for others do not: they allow reading alone. An
  // answer worked out from the mode would say no where the kernel says yes.
  ASSERT_EQ(std::system(("setfacl -m u:nobody:rw " + disk.HostPath("shared.txt")).c_str()), 0);
  disk.MakeFile("immutable.txt", "locked");
  // The immutable flag stops root as well, with EPERM, which the mode bits show nothing of.
  ASSERT_EQ(std::system(("chattr +i " + disk.HostPath("immutable.txt")).c_str()), 0);
  SmallMount small(disk.HostPath("small"), 64 << 10);
  disk.MakeFile("small/file.txt", "on a file system remounted read-only");
  small.MakeReadOnly();
  HostFiles& files = PosixHostFiles();
  const struct {
    const char* name;
    HostError::Kind forRoot;
    int rootErrno;
    // As nobody the kind alone is compared. A file can be refused for more than one reason then,
    // and the table holds an errno for root's answer only.
    HostError::Kind forNobody;
  } cases[] = {
      {"others.txt", HostError::kNone, 0, HostError::kNone},
      {"readonly.txt", HostError::kNone, 0, HostError::kAccessDenied},
      {"shared.txt", HostError::kNone, 0, HostError::kNone},
      {"immutable.txt", HostError::kAccessDenied, EPERM, HostError::kAccessDenied},
      {"small/file.txt", HostError::kAccessDenied, EROFS, HostError::kAccessDenied},
      {"missing.txt", HostError::kNotFound, ENOENT, HostError::kNotFound},
  };
  for (const auto& c : cases) {
    HostError error = files.MayWrite(disk.HostPath(c.name));
    EXPECT_EQ(error, c.forRoot) << c.name;
    EXPECT_EQ(error.Number(), c.rootErrno) << c.name;
  }
  {
    // The block ends before the chattr below, which needs root again to clear the flag.
    RunningAs nobody(kNobody, kNobody);
    for (const auto& c : cases) EXPECT_EQ(files.MayWrite(disk.HostPath(c.name)), c.forNobody) << c.name << " as nobody";
  }
  // An immutable file cannot be deleted, so the flag must go before the disk is cleaned up. The
  // checks in between are EXPECTs, which let the test reach this line after a failure.
  ASSERT_EQ(std::system(("chattr -i " + disk.HostPath("immutable.txt")).c_str()), 0);
}

TEST(PosixHostFiles, FreeSpaceIsAskedOfTheDirectoryItselfHoweverLongItsPath) {
  ScriptedDisk disk;
  disk.MakeFile("file.txt");
  DeepDirectory deep(disk.Root());
  // A path longer than PATH_MAX is refused by system calls that take it whole, with ENAMETOOLONG.
  // The assertion makes sure the case is really met, and that FreeSpace has to reach the directory
  // in another way.
  ASSERT_GT(deep.Path().size(), static_cast<std::size_t>(PATH_MAX));
  HostFiles& files = PosixHostFiles();
  uint64_t available = 0, total = 0, rootAvailable = 0, rootTotal = 0;
  ASSERT_EQ(files.FreeSpace(disk.Root(), rootAvailable, rootTotal), HostError::kNone);
  ASSERT_EQ(files.FreeSpace(deep.Path(), available, total), HostError::kNone);
  // The totals are compared because both directories lie on one file system. The available space
  // is not, since other programs may change it between the two calls.
  EXPECT_EQ(total, rootTotal) << "the file system of the disk";
  EXPECT_GT(total, 0u);
  EXPECT_LE(available, total);
  EXPECT_EQ(files.FreeSpace(deep.Path() + "/missing", available, total), HostError::kNotFound);
  EXPECT_EQ(files.FreeSpace(disk.HostPath("missing"), available, total), HostError::kNotFound);
  // statvfs also accepts the path of a plain file and would answer for its file system, so the
  // refusal expected here takes more than passing that call's result on.
  EXPECT_EQ(files.FreeSpace(disk.HostPath("file.txt"), available, total), HostError::kNotDirectory);
}

// Reads at most 64 bytes, enough for the short texts of the test below. A file that cannot be
// opened gives a text that equals none of the expected contents, so the comparison fails and shows
// why.
std::string ContentsOf(HostFiles& files, int directory, const std::string& name) {
  int fd = -1;
  if (files.OpenAt(directory, name, HostAccess::kRead, fd) != HostError::kNone) return "<not opened>";
  std::string bytes(64, '\0');
  std::size_t done = 0;
  files.Read(fd, bytes.data(), bytes.size(), done);
  files.Close(fd);
  return bytes.substr(0, done);
}

TEST(PosixHostFiles, EntriesAreReachedThroughTheirDirectoryWhateverItsPathLeadsToLater) {
  ScriptedDisk disk;
  disk.MakeFile("dir/a.txt", "a");
  disk.MakeFile("dir/b.txt", "b");
  disk.MakeSymlink("dir/link", "a.txt");
  HostFiles& files = PosixHostFiles();
  int directory = -1, fd = -1;
  ASSERT_EQ(files.OpenDirectory(disk.HostPath("dir"), directory), HostError::kNone);
  // Another program moves the directory and puts another in its place.
  disk.Rename("dir", "moved");
  disk.MakeFile("dir/a.txt", "another a");
  // The third argument of StatAt chooses between following the link and describing the link
  // itself. `info` is a.txt, a regular file, and `entry` is the link with its own inode, yet both
  // say that the name is a link.
  HostEntryInfo info, entry;
  ASSERT_EQ(files.StatAt(directory, "link", true, info), HostError::kNone);
  ASSERT_EQ(files.StatAt(directory, "link", false, entry), HostError::kNone);
  EXPECT_TRUE(info.link && entry.link);
  EXPECT_EQ(info.kind, HostKind::kRegular);
  EXPECT_EQ(entry.kind, HostKind::kOther);
  EXPECT_NE(info.inode, entry.inode);
  EXPECT_EQ(files.OpenAt(directory, "link", HostAccess::kRead, fd), HostError::kNotRegular) << "never through a link";

  // An unnamed file is in no listing until it is given a name, which it never takes from another.
  ASSERT_EQ(files.CreateUnnamed(directory, fd), HostError::kNone);
  // The file has no name yet. LinkAt gives it one later, and refuses "a.txt", which is taken,
  // instead of replacing it; that refusal leaves the descriptor usable for the second try.
  std::size_t done = 0;
  ASSERT_EQ(files.Write(fd, "new", 3, done), HostError::kNone);
  EXPECT_EQ(disk.Names("moved"), (std::vector<std::string>{"a.txt", "b.txt", "link"}));
  EXPECT_EQ(files.LinkAt(fd, directory, "a.txt"), HostError::kExists);
  ASSERT_EQ(files.LinkAt(fd, directory, "new.txt"), HostError::kNone);
  EXPECT_EQ(files.Close(fd), HostError::kNone);
  struct stat st;
  ASSERT_EQ(::stat(disk.HostPath("moved/new.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u) << "made private";

  EXPECT_EQ(files.RenameAt(directory, "new.txt", "b.txt", HostRename::kNoReplace), HostError::kExists);
  // After the exchange a.txt holds "new" and new.txt holds "a". new.txt is then removed, and b.txt
  // renamed over a.txt, which drops "new". What remains is a.txt with "b", and the link.
  ASSERT_EQ(files.RenameAt(directory, "new.txt", "a.txt", HostRename::kExchange), HostError::kNone);
  EXPECT_EQ(ContentsOf(files, directory, "a.txt"), "new");
  EXPECT_EQ(ContentsOf(files, directory, "new.txt"), "a");
  ASSERT_EQ(files.RemoveAt(directory, "new.txt"), HostError::kNone);
  ASSERT_EQ(files.RenameAt(directory, "b.txt", "a.txt", HostRename::kReplace), HostError::kNone);
  EXPECT_EQ(files.SyncDirectory(directory), HostError::kNone);
  EXPECT_EQ(disk.Names("moved"), (std::vector<std::string>{"a.txt", "link"}));
  EXPECT_EQ(disk.ReadBack("moved/a.txt"), "b");
  // The directory that took over the old path was never touched: all the calls went through the
  // descriptor, which stays with the directory that was moved.
  EXPECT_EQ(disk.ReadBack("dir/a.txt"), "another a");
  EXPECT_EQ(files.Close(directory), HostError::kNone);
  EXPECT_EQ(files.OpenDirectory(disk.HostPath("missing"), directory), HostError::kNotFound);
  EXPECT_EQ(files.Sync(-1), HostError::kInvalid);
}

TEST(PosixHostFiles, AListingTellsEachEntrysTypeAndADirectoryStampChangesWithIt) {
  ScriptedDisk disk;
  disk.MakeFile("file");
  disk.MakeDirectory("folder");
  disk.MakeFifo("fifo");
  disk.MakeSymlink("link", "file");
  HostFiles& files = PosixHostFiles();
  HostListing listing;
  ASSERT_EQ(files.ListDirectory(disk.Root(), listing), HostError::kNone);
  std::map<std::string, HostEntryType> types;
  for (const HostListedEntry& entry : listing.entries) types[entry.name] = entry.type;
  // Four entries were made and four are listed, so "." and ".." are left out of a listing.
  ASSERT_EQ(types.size(), 4u);
  // A file system may leave types unknown; where it tells them they are right.
  for (auto [name, type] : std::map<std::string, HostEntryType>{{"file", HostEntryType::kRegular},
                                                               {"folder", HostEntryType::kDirectory},
                                                               {"fifo", HostEntryType::kOther},
                                                               {"link", HostEntryType::kLink}}) {
    if (types[name] != HostEntryType::kUnknown) {
      EXPECT_EQ(types[name], type) << name;
    }
  }

  HostDirectoryStamp before, after;
  ASSERT_EQ(files.StatDirectory(disk.Root(), before), HostError::kNone);
  disk.MakeFile("another");
  ASSERT_EQ(files.StatDirectory(disk.Root(), after), HostError::kNone);
  // Device and inode say which directory it is, and adding an entry must not change them, or the
  // same directory would pass for another one.
  EXPECT_EQ(after.device, before.device);
  EXPECT_EQ(after.inode, before.inode);
  EXPECT_EQ(files.StatDirectory(disk.HostPath("file"), after), HostError::kNotDirectory);
  // The link leads to a plain file, so it is no directory whether or not it is followed.
  EXPECT_EQ(files.StatDirectory(disk.HostPath("link"), after), HostError::kNotDirectory);

  HostEntryInfo info;
  ASSERT_EQ(files.Stat(disk.HostPath("link"), info), HostError::kNone);
  // Stat describes the file the link leads to and marks that it was reached through a link. The
  // broken link in an earlier test had no such file and came out as kOther.
  EXPECT_TRUE(info.link);
  EXPECT_EQ(info.kind, HostKind::kRegular);
  std::string target;
  ASSERT_EQ(files.CanonicalPath(disk.HostPath("link"), target), HostError::kNone);
  char real[4096];
  ASSERT_NE(::realpath(disk.HostPath("file").c_str(), real), nullptr);
  EXPECT_EQ(target, real);
}

// Bytes 0, 1, 2... as a large file holds them, so that a piece out of place shows.
std::string NumberedBytes(std::size_t count) {
  std::string bytes(count, '\0');
  // i * 7 alone repeats after 256 bytes, so a piece moved by a multiple of 256 would go unseen. i
  // / 4093 adds one for each 4093 bytes: byte 4096 is (28672 + 1) & 0xFF = 1, while byte 0 is 0. A
  // piece out of place by 4096 bytes therefore differs.
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7 + i / 4093) & 0xFF);
  return bytes;
}

// Large files are read ahead and written behind the program by threads of the platform: what
// the program reads and writes, in pieces of any size, with seeks between, is what plain calls
// give, and a write that fails behind the program is reported before the file counts as written.
TEST(PosixHostFiles, LargeFilesReadAheadAndWrittenBehindHoldExactlyTheirBytes) {
  ScriptedDisk disk;
  HostFiles& files = PosixHostFiles();
  // The size is 25178169 bytes, no multiple of the pieces used. The writes below alternate 20480
  // and 4093 bytes, and 1024 such pairs make 25162752, so the last write is a short one of 15417
  // bytes.
  const std::string bytes = NumberedBytes((24 << 20) + 12345);
  int file = -1;
  ASSERT_EQ(files.Create(disk.HostPath("big"), true, file), HostError::kNone);
  for (std::size_t at = 0, piece = 20480; at < bytes.size(); at += piece, piece = piece == 20480 ? 4093 : 20480) {
    std::size_t count = std::min(piece, bytes.size() - at), done = 0;
    ASSERT_EQ(files.Write(file, bytes.data() + at, count, done), HostError::kNone);
    ASSERT_EQ(done, count);
  }
  HostEntryInfo info;
  // Bytes may still be waiting for the thread that writes them. StatOpen has to wait for that, or
  // the size it tells would be too small.
  ASSERT_EQ(files.StatOpen(file, info), HostError::kNone);
  EXPECT_EQ(info.size, bytes.size()) << "every byte handed over is written before the size is told";
  ASSERT_EQ(files.SetModified(file, 500000000), HostError::kNone);
  ASSERT_EQ(files.Close(file), HostError::kNone);
  EXPECT_EQ(disk.ReadBack("big"), bytes);
  EXPECT_EQ(disk.ModifiedTime("big"), 500000000) << "no write came after the time was set";

  ASSERT_EQ(files.Open(disk.HostPath("big"), HostAccess::kRead, file), HostError::kNone);
  std::string read(bytes.size(), '\0');
  std::size_t at = 0, done = 0;
  // Reads of 10240 and 777 bytes alternate, so that they do not line up with any regular block
  // size. `at` moves on by what was really read, and the loop ends at the first position not below
  // 9 MiB.
  for (std::size_t piece = 10240; at < (9u << 20); at += done, piece = piece == 10240 ? 777 : 10240)
    ASSERT_EQ(files.Read(file, read.data() + at, piece, done), HostError::kNone);
  // A seek stops the reading ahead where the program stands, then plain reads go on.
  uint64_t position = 0;
  // Moving by 0 from the current place asks where the program stands. The answer must be the count
  // of bytes handed to the program, not the place that reading ahead has reached in the file.
  ASSERT_EQ(files.Seek(file, 0, HostOrigin::kCurrent, position), HostError::kNone);
  EXPECT_EQ(position, at);
  ASSERT_EQ(files.Read(file, read.data() + at, bytes.size(), done), HostError::kNone);
  EXPECT_EQ(at + done, bytes.size());
  ASSERT_EQ(files.Read(file, read.data(), 100, done), HostError::kNone);
  EXPECT_EQ(done, 0u) << "the end of the file";
  ASSERT_EQ(files.Close(file), HostError::kNone);
  EXPECT_TRUE(read == bytes);

  // The host refuses to let the file grow past 12 MiB: a write behind the program fails, and
  // the program hears of it at its next call on the file.
  struct rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct sigaction ignore {}, before {};
  // Passing the file size limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write fails with EFBIG instead.
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &before), 0);
  struct rlimit limit = old;
  // The soft limit alone is lowered: the hard one stays, so that the old value can be set again
  // afterwards without special rights.
  limit.rlim_cur = 12 << 20;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  ASSERT_EQ(files.Create(disk.HostPath("cut"), true, file), HostError::kNone);
  HostError error = HostError::kNone;
  // The limit of 12582912 bytes lies inside the 615th piece of 20480 bytes. The call that hands
  // this piece over may still succeed, as the writing happens behind it, and the loop runs on
  // until a later call brings the error.
  for (std::size_t at2 = 0; at2 < bytes.size() && error == HostError::kNone; at2 += 20480) {
    std::size_t count = std::min<std::size_t>(20480, bytes.size() - at2), put = 0;
    error = files.Write(file, bytes.data() + at2, count, put);
  }
  HostError closed = files.Close(file);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::sigaction(SIGXFSZ, &before, nullptr);
  // Which call reports the failure depends on how far the writing thread was, so either may. EFBIG
  // counts as kNoSpace here, the same kind as a full disk.
  EXPECT_TRUE(error == HostError::kNoSpace || closed == HostError::kNoSpace)
      << "a write, or the close, reports the file that could not grow";
}

}  // namespace
}  // namespace pc
