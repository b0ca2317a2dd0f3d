// The file calls on DOS handles and their result conventions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fenox/services/file_services.h"
#include "tests/fenox/fenox_machine.h"

namespace {

using fenox_test::DosDate;
using fenox_test::DosTime;
using fenox_test::FenoxMachine;
using pc::HostCall;

struct FileFenox : FenoxMachine {
  FileFenox() { StartDos(); }
  // Adds up the calls that look up, open or create something. Reads and writes are left out, so
  // tests compare the sum before and after a step.
  int HostCallsMade() const {
    return machine.files.Calls(HostCall::kListDirectory) + machine.files.Calls(HostCall::kStatDirectory) +
           machine.files.Calls(HostCall::kStat) +
           machine.files.Calls(HostCall::kOpen) + machine.files.Calls(HostCall::kCreate);
  }
};

// Fewer bytes than asked for is a success: 5 of 16. At the end of the file the answer is 0, which
// keeps it apart from the -1 of a failure.
TEST(OpenFileTest, ReadsAnExistingFileThroughItsHandle) {
  FileFenox fenox;
  fenox.disk.MakeFile("readme.txt", "hello");
  int handle = OpenFile("C:\\README.TXT", "r");
  ASSERT_GE(handle, 0);
  char buffer[16] = {};
  EXPECT_EQ(ReadFile(handle, buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer, 5), "hello");
  EXPECT_EQ(ReadFile(handle, buffer, sizeof buffer), 0);
  CloseFile(handle);
}

TEST(OpenFileTest, FailsForAMissingFile) {
  FileFenox fenox;
  EXPECT_EQ(OpenFile("C:\\NONE.TXT", "r"), -1);
}

// The mode letter may be a capital. The shorter new text would leave a tail of the old contents if
// the file were not emptied on opening.
TEST(OpenFileTest, CreatesOrEmptiesAFileInWriteMode) {
  FileFenox fenox;
  fenox.disk.MakeFile("list.txt", "old contents");
  int handle = OpenFile("C:\\LIST.TXT", "W");
  ASSERT_GE(handle, 0);
  EXPECT_EQ(WriteFile(handle, "new", 3), 3);
  CloseFile(handle);
  EXPECT_EQ(fenox.disk.ReadBack("list.txt"), "new");
}

// Both patterns match abc.txt, so a search would find it. The unchanged count shows that the name
// is refused before the host is asked, and the listing that write mode created nothing.
TEST(OpenFileTest, RefusesWildcardsWithoutAskingDos) {
  FileFenox fenox;
  fenox.disk.MakeFile("abc.txt", "x");
  int before = fenox.HostCallsMade();
  EXPECT_EQ(OpenFile("C:\\A?C.TXT", "r"), -1);
  EXPECT_EQ(OpenFile("C:\\*.TXT", "w"), -1);
  EXPECT_EQ(fenox.HostCallsMade(), before);
  EXPECT_EQ(fenox.disk.Names(), std::vector<std::string>{"abc.txt"});
}

// The limit is set after the file is opened, so creating it still succeeds. Only 10 of the 20
// bytes fit, and the answer is -1, not 10; callers need not compare counts.
TEST(WriteFileTest, CountsAShortWriteOnAFullDiskAsAFailure) {
  FileFenox fenox;
  int handle = OpenFile("C:\\BIG.DAT", "w");
  ASSERT_GE(handle, 0);
  fenox.machine.files.LimitDiskSpace(10);
  EXPECT_EQ(WriteFile(handle, "0123456789abcdefghij", 20), -1);
  CloseFile(handle);
}

TEST(ReadFileTest, FailsOnABadHandle) {
  FileFenox fenox;
  char buffer[4];
  EXPECT_EQ(ReadFile(99, buffer, 4), -1);
}

// DOS keeps seconds in steps of two, so the even 58 comes back exactly; an odd second could not.
TEST(FileTimeTest, GivesTheTimeSetOnAHandleToTheFile) {
  FileFenox fenox;
  fenox.disk.MakeFile("old.txt", "x");
  fenox.disk.SetTime("old.txt", 1985, 3, 5, 14, 7, 58);
  int source = OpenFile("C:\\OLD.TXT", "r");
  uint16_t date = 0, time = 0;
  GetFileTime(source, date, time);
  CloseFile(source);
  EXPECT_EQ(date, DosDate(1985, 3, 5));
  EXPECT_EQ(time, DosTime(14, 7, 58));

  // The time is set while the handle is open and read through a new one, so closing the file must
  // not stamp it with the current time.
  int target = OpenFile("C:\\NEW.TXT", "w");
  SetFileTime(target, date, time);
  CloseFile(target);
  int reread = OpenFile("C:\\NEW.TXT", "r");
  uint16_t newDate = 0, newTime = 0;
  GetFileTime(reread, newDate, newTime);
  CloseFile(reread);
  EXPECT_EQ(newDate, date);
  EXPECT_EQ(newTime, time);
}

// The second call names the file just removed and must answer -1, not 0.
TEST(DeleteFileTest, RemovesAFileAndFailsForAMissingOne) {
  FileFenox fenox;
  fenox.disk.MakeFile("gone.txt", "x");
  EXPECT_EQ(DeleteFile("C:\\GONE.TXT"), 0);
  EXPECT_FALSE(fenox.disk.Exists("gone.txt"));
  EXPECT_EQ(DeleteFile("C:\\GONE.TXT"), -1);
}

// Each pattern matches both files, so one match acted on would show in the listing.
TEST(DeleteFileTest, NeverTakesAPatternForSeveralFiles) {
  FileFenox fenox;
  fenox.disk.MakeFile("a.txt", "x");
  fenox.disk.MakeFile("b.txt", "x");
  EXPECT_EQ(DeleteFile("C:\\*.TXT"), -1);
  EXPECT_EQ(DeleteFile("C:\\?.TXT"), -1);
  EXPECT_EQ(fenox.disk.Names(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// The refused rename must leave both files as they were: A.TXT is still there for the second
// rename, and b.txt still holds its own text at the end.
TEST(RenameFileTest, RenamesAndNeverReplacesAnExistingFile) {
  FileFenox fenox;
  fenox.disk.MakeFile("a.txt", "a");
  fenox.disk.MakeFile("b.txt", "b");
  EXPECT_EQ(RenameFile("C:\\A.TXT", "C:\\B.TXT"), -1);
  EXPECT_EQ(RenameFile("C:\\A.TXT", "C:\\C.TXT"), 0);
  EXPECT_EQ(fenox.disk.ReadBack("C.TXT"), "a");
  EXPECT_EQ(fenox.disk.ReadBack("b.txt"), "b");
}

}  // namespace
