// Telling two DOS paths to one file or directory apart from two paths to two files, in the
// forms the file commands hand over: blank-filled 8.3 names, directories with their trailing
// backslash, drives mapped over one directory, links and aliases.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/dos/dos.h"
#include "platform/testing/scripted_disk.h"
#include "platform/testing/scripted_machine.h"

namespace dos {
namespace {

struct IdentityCase {
  const char* first;
  const char* second;
  uint16_t error;
  bool same;
};

void PrintTo(const IdentityCase& c, std::ostream* out) {
  *out << ::testing::PrintToString(std::string(c.first)) << " and " << ::testing::PrintToString(std::string(c.second));
}

class SameFileTest : public ::testing::TestWithParam<IdentityCase> {
 protected:
  void SetUp() override {
    disk.MakeFile("work/readme.txt", "text");
    disk.MakeFile("work/other.txt", "other");
    disk.MakeFile("floppy/readme.txt", "a copy elsewhere");
    disk.MakeSymlink("work link", "work");
    ASSERT_EQ(::link(disk.HostPath("work/readme.txt").c_str(), disk.HostPath("work/hard.txt").c_str()), 0);
    disk.StartDos("C=;B=floppy;D=work", "work");
  }
  pc::ScriptedDisk disk;
  pc::ScriptedMachine machine;
};

TEST_P(SameFileTest, KnowsTheFileBehindThePath) {
  const IdentityCase& c = GetParam();
  bool same = !c.same;
  EXPECT_EQ(SameFile(c.first, c.second, same), c.error) << c.first << " and " << c.second;
  EXPECT_EQ(same, c.same) << c.first << " and " << c.second;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SameFileTest,
    ::testing::Values(
        // The blank fill of a Name12 names the same file as the name without it.
        IdentityCase{"C:\\WORK\\README  .TXT", "C:\\WORK\\README.TXT", kSuccess, true},
        IdentityCase{"C:\\WORK\\README  .TXT", "D:\\README  .TXT", kSuccess, true},
        IdentityCase{"C:\\WORK\\README  .TXT", "C:\\WORKLI~1\\README  .TXT", kSuccess, true},
        IdentityCase{"C:\\WORK\\README  .TXT", "README.TXT", kSuccess, true},
        IdentityCase{"C:\\WORK\\README.TXT", "C:\\WORK\\HARD.TXT", kSuccess, true},
        // Directories as a mass copy names them, with the trailing backslash, and drive roots.
        IdentityCase{"C:\\WORK\\", "D:\\", kSuccess, true}, IdentityCase{"D:", "C:\\WORKLI~1\\", kSuccess, true},
        IdentityCase{"C:\\WORK\\", "C:\\", kSuccess, false}, IdentityCase{"B:\\", "C:\\FLOPPY", kSuccess, true},
        // Same names, other files.
        IdentityCase{"C:\\WORK\\README.TXT", "B:\\README.TXT", kSuccess, false},
        IdentityCase{"C:\\WORK\\README.TXT", "C:\\WORK\\OTHER.TXT", kSuccess, false},
        // A target that is not there yet is never the source.
        IdentityCase{"C:\\WORK\\README.TXT", "B:\\NEW.TXT", kFileNotFound, false},
        IdentityCase{"C:\\WORK\\README.TXT", "B:\\NOSUCH\\README.TXT", kPathNotFound, false},
        IdentityCase{"C:\\WORK\\*.TXT", "C:\\WORK\\README.TXT", kFileNotFound, false}));

}  // namespace
}  // namespace dos
