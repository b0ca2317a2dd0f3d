// The DOS name a copy takes in its target directory: the one its source's own host name has or
// gets there, never another file's, and a replacement under it that makes that host name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/testing/scripted_disk.h"
#include "platform/testing/scripted_machine.h"
#include "tests/platform/dos/whole_files.h"

namespace dos {
namespace {

using Names = std::vector<std::string>;

struct TargetCase {
  const char* what;
  const char* source;  // its host name in work
  Names targets;       // the host names in floppy
  const char* name;    // the DOS name the copy takes in B:
  const char* made;    // the host file in floppy that a replacement under that name writes
};
void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.what; }

class CopyTargetNameTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(CopyTargetNameTest, IsTheSourcesOwnHostName) {
  const TargetCase& c = GetParam();
  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
  disk.MakeFile(std::string("work/") + c.source, "source");
  disk.MakeDirectory("floppy");
  for (const std::string& name : c.targets) disk.MakeFile("floppy/" + name, "old");
  disk.StartDos("C=;B=floppy", "work");
  FindData block;
  SetDiskTransferAddress(&block);
  ASSERT_EQ(FindFirst("C:\\WORK\\*.*", 0), kSuccess);
  const std::string source = std::string("C:\\WORK\\") + block.Name();
  std::string name;
  ASSERT_EQ(CopyTargetName(source, "B:\\", name), kSuccess);
  EXPECT_EQ(name, c.name);
  ASSERT_EQ(SaveWhole("B:\\" + name, "copied", ReplaceRule::kLinkItself), kSuccess);
  for (const std::string& file : disk.Names("floppy"))
    EXPECT_EQ(disk.ReadBack("floppy/" + file), file == c.made ? "copied" : "old") << file;
  EXPECT_TRUE(disk.Exists(std::string("floppy/") + c.made));
  std::string again;
  EXPECT_EQ(CopyTargetName(source, "B:\\", again), kSuccess);
  EXPECT_EQ(again, name) << "the name stays with the host name";
}

INSTANTIATE_TEST_SUITE_P(
    Names, CopyTargetNameTest,
    ::testing::Values(
        TargetCase{"a new plain name", "notes.txt", {}, "NOTES.TXT", "notes.txt"},
        TargetCase{"the same host name", "notes.txt", {"notes.txt"}, "NOTES.TXT", "notes.txt"},
        TargetCase{"a host name that differs only in case", "a.txt", {"A.TXT"}, "A.TXT", "A.TXT"},
        TargetCase{"the same host name before a case twin", "a.txt", {"A.TXT", "a.txt"}, "A~1.TXT", "a.txt"},
        TargetCase{"a new long name beside another that holds its alias", "long report 2024.txt",
                   {"long report 2025.txt"}, "LONGRE~2.TXT", "long report 2024.txt"},
        TargetCase{"a plain name that is another file's alias there gets an alias of its own", "LONGRE~1.TXT",
                   {"long report 2025.txt"}, "LONGRE~2.TXT", "LONGRE~1.TXT"},
        TargetCase{"a name that is no DOS name, beside a file whose own name is its alias", "caf\xc3\xa9.txt",
                   {"CAF_~1.TXT"}, "CAF_~2.TXT", "caf\xc3\xa9.txt"}));

TEST(CopyTargetName, NeedsASourceFileAndATargetDirectory) {
  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
  disk.MakeFile("work/notes.txt", "notes");
  disk.MakeDirectory("work/sub");
  disk.MakeDirectory("floppy");
  disk.StartDos("C=;B=floppy", "work");
  std::string name;
  EXPECT_EQ(CopyTargetName("C:\\WORK\\NONE.TXT", "B:\\", name), kFileNotFound);
  EXPECT_EQ(CopyTargetName("C:\\WORK\\SUB", "B:\\", name), kFileNotFound) << "a directory is no file to copy";
  EXPECT_EQ(CopyTargetName("C:\\WORK\\NOTES.TXT", "B:\\NOSUCH\\", name), kPathNotFound);
  EXPECT_EQ(CopyTargetName("C:\\WORK\\NOTES.TXT", "Q:\\", name), kPathNotFound);
  EXPECT_EQ(name, "");
  EXPECT_EQ(disk.Names("floppy"), Names{});
}

// A host name whose file was deleted from the target by another program is made again under
// the name it had there.
TEST(CopyTargetName, AHostNameGoneFromTheTargetKeepsItsName) {
  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
  disk.MakeFile("work/long report 2.txt", "two");
  disk.MakeFile("floppy/long report 1.txt", "one");
  disk.MakeFile("floppy/long report 2.txt", "old two");
  disk.StartDos("C=;B=floppy", "work");
  std::string name;
  ASSERT_EQ(CopyTargetName("C:\\WORK\\LONGRE~1.TXT", "B:\\", name), kSuccess);
  EXPECT_EQ(name, "LONGRE~2.TXT");
  disk.Remove("floppy/long report 2.txt");
  ASSERT_EQ(CopyTargetName("C:\\WORK\\LONGRE~1.TXT", "B:\\", name), kSuccess);
  EXPECT_EQ(name, "LONGRE~2.TXT");
  ASSERT_EQ(SaveWhole("B:\\LONGRE~2.TXT", "two", ReplaceRule::kLinkItself), kSuccess);
  EXPECT_EQ(disk.Names("floppy"), (Names{"long report 1.txt", "long report 2.txt"}));
  EXPECT_EQ(disk.ReadBack("floppy/long report 1.txt"), "one");
}

// A plain name is free in a directory the run has not read when the host has it in none of the
// spellings a DOS name is made under: the copy needs no read of the target, however crowded.
TEST(CopyTargetName, APlainNameNeedsNoReadUnlessTheHostHasItInAnotherSpelling) {
  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
  for (const char* name : {"notes.txt", "report.txt", "a.txt"}) disk.MakeFile(std::string("work/") + name, name);
  for (int i = 0; i < 30; ++i) disk.MakeFile("floppy/another long name " + std::to_string(i) + ".txt", "other");
  disk.MakeFile("floppy/report.txt", "old report");
  disk.MakeFile("floppy/A.TXT", "old A");
  disk.StartDos("C=;B=floppy", "work");
  FindData block;
  SetDiskTransferAddress(&block);
  ASSERT_EQ(FindFirst("C:\\WORK\\*.*", 0), kSuccess);
  const int listings = machine.files.Calls(pc::HostCall::kListDirectory);
  std::string name;
  ASSERT_EQ(CopyTargetName("C:\\WORK\\NOTES.TXT", "B:\\", name), kSuccess);
  EXPECT_EQ(name, "NOTES.TXT");
  ASSERT_EQ(CopyTargetName("C:\\WORK\\REPORT.TXT", "B:\\", name), kSuccess);
  EXPECT_EQ(name, "REPORT.TXT");
  EXPECT_EQ(machine.files.Calls(pc::HostCall::kListDirectory), listings) << "B: was not read";
  ASSERT_EQ(SaveWhole("B:\\REPORT.TXT", "new report", ReplaceRule::kLinkItself), kSuccess);
  ASSERT_EQ(SaveWhole("B:\\NOTES.TXT", "notes", ReplaceRule::kLinkItself), kSuccess);
  EXPECT_EQ(disk.ReadBack("floppy/report.txt"), "new report") << "the file of that host name is the target";
  EXPECT_EQ(disk.ReadBack("floppy/notes.txt"), "notes");
  EXPECT_EQ(machine.files.Calls(pc::HostCall::kListDirectory), listings) << "nor to make or replace them";
  // a.txt is A.TXT's in upper case: which file the name is, and its DOS name, the read tells.
  ASSERT_EQ(CopyTargetName("C:\\WORK\\A.TXT", "B:\\", name), kSuccess);
  EXPECT_EQ(name, "A.TXT");
  EXPECT_EQ(machine.files.Calls(pc::HostCall::kListDirectory), listings + 1);
  ASSERT_EQ(SaveWhole("B:\\A.TXT", "new a", ReplaceRule::kLinkItself), kSuccess);
  EXPECT_EQ(disk.ReadBack("floppy/A.TXT"), "new a");
  EXPECT_FALSE(disk.Exists("floppy/a.txt"));
  // The names given before the read stay with their files.
  ASSERT_EQ(FindFirst("B:\\NOTES.TXT", 0), kSuccess);
  EXPECT_EQ(ReadWhole("B:\\NOTES.TXT"), "notes");
  EXPECT_EQ(ReadWhole("B:\\REPORT.TXT"), "new report");
}

}  // namespace
}  // namespace dos
