// Directories as DOS sees them over a run: names that stay with their files whatever comes and
// goes beside them, a name no entry holds that makes a new file, changes from outside that are
// seen, and a directory read once while nothing changes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/pc/host_files.h"
#include "platform/testing/scripted_disk.h"
#include "platform/testing/scripted_machine.h"
#include "tests/platform/dos/whole_files.h"

namespace dos {
namespace {

using pc::HostCall;
using Names = std::vector<std::string>;

constexpr uint8_t kFilesAndDirectories = 0x31;

class DosDirectory : public ::testing::Test {
 protected:
  Names Sweep(std::string_view pattern = "C:\\*.*") {
    Names names;
    FindData block;
    SetDiskTransferAddress(&block);
    for (uint16_t result = FindFirst(pattern, kFilesAndDirectories); result == kSuccess; result = FindNext())
      names.push_back(block.Name());
    return names;
  }

  int Listings() const { return machine.files.Calls(HostCall::kListDirectory); }

  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
};

TEST_F(DosDirectory, ANameShownKeepsMeaningItsFileWhateverComesAndGoesBesideIt) {
  disk.MakeFile("long report 1.txt", "one");
  disk.MakeFile("long report 2.txt", "two");
  disk.MakeFile("long report 3.txt", "three");
  disk.MakeFile("T.TXT", "upper");
  disk.MakeFile("t.txt", "lower");
  disk.StartDos();
  // In sorted order of host names: upper case first.
  ASSERT_EQ(Sweep(), (Names{"T.TXT", "LONGRE~1.TXT", "LONGRE~2.TXT", "LONGRE~3.TXT", "T~1.TXT"}));

  // The program deletes two of them; another program adds a long name, removes one and renames
  // one, all between two calls.
  EXPECT_EQ(DeleteFile("C:\\LONGRE~1.TXT"), kSuccess);
  EXPECT_EQ(DeleteFile("C:\\T.TXT"), kSuccess);
  disk.MakeFile("long report 0.txt", "zero");
  disk.Rename("long report 3.txt", "long report 9.txt");
  EXPECT_EQ(Sweep(), (Names{"LONGRE~4.TXT", "LONGRE~2.TXT", "LONGRE~5.TXT", "T~1.TXT"}));
  EXPECT_EQ(ReadWhole("C:\\LONGRE~2.TXT"), "two");
  EXPECT_EQ(ReadWhole("C:\\T~1.TXT"), "lower");
  EXPECT_EQ(ReadWhole("C:\\LONGRE~5.TXT"), "three");
  EXPECT_EQ(ReadWhole("C:\\LONGRE~4.TXT"), "zero");
  uint16_t handle = 0;
  for (const char* gone : {"C:\\LONGRE~1.TXT", "C:\\LONGRE~3.TXT", "C:\\T.TXT"})
    EXPECT_EQ(OpenFile(gone, 0, handle), kFileNotFound) << gone << " is no such file";
}

TEST_F(DosDirectory, CreatingANameNoEntryHoldsMakesANewHostFileAndTouchesNoOther) {
  disk.MakeFile("T.TXT", "upper");
  disk.MakeFile("t.txt", "lower");
  disk.MakeFile("long report 1.txt", "one");
  disk.MakeFile("long report 2.txt", "two");
  disk.StartDos();
  ASSERT_EQ(DeleteFile("C:\\T.TXT"), kSuccess);
  // Given in lower case, the name would be the host name of T~1.TXT: the new file takes
  // another spelling.
  ASSERT_EQ(WriteWhole("C:\\t.txt", "new"), kSuccess);
  EXPECT_EQ(disk.ReadBack("t.txt"), "lower");
  EXPECT_EQ(disk.ReadBack("T.TXT"), "new");
  EXPECT_EQ(ReadWhole("C:\\T.TXT"), "new");
  EXPECT_EQ(ReadWhole("C:\\T~1.TXT"), "lower");

  // A name given to a host name means that one alone: made again, it makes that host name.
  ASSERT_EQ(DeleteFile("C:\\LONGRE~1.TXT"), kSuccess);
  ASSERT_EQ(WriteWhole("C:\\LONGRE~1.TXT", "made by its old alias"), kSuccess);
  EXPECT_EQ(disk.ReadBack("long report 2.txt"), "two");
  EXPECT_EQ(disk.ReadBack("long report 1.txt"), "made by its old alias");
  EXPECT_EQ(ReadWhole("C:\\LONGRE~1.TXT"), "made by its old alias");
  EXPECT_EQ(ReadWhole("C:\\LONGRE~2.TXT"), "two");
  EXPECT_EQ(disk.Names(), (Names{"T.TXT", "long report 1.txt", "long report 2.txt", "t.txt"}));
}

TEST_F(DosDirectory, ACreateOfASpellingAnotherProgramMadeMeanwhileFindsThatFile) {
  disk.MakeFile("other.txt", "other");
  disk.StartDos();
  ASSERT_EQ(Sweep(), (Names{"OTHER.TXT"}));
  disk.MakeFile("notes.txt", "made outside");
  ASSERT_EQ(WriteWhole("C:\\NOTES.TXT", "mine"), kSuccess);
  EXPECT_EQ(disk.Names(), (Names{"notes.txt", "other.txt"})) << "no twin NOTES.TXT beside notes.txt";
  EXPECT_EQ(disk.ReadBack("notes.txt"), "mine");
}

TEST_F(DosDirectory, ANameWhoseFileAnotherProgramDeletedOrRenamedMakesThatHostFileAgainAtOnce) {
  disk.MakeFile("a.txt", "a");
  disk.MakeFile("long report 1.txt", "one");
  disk.MakeFile("notes.txt", "notes");
  disk.StartDos();
  ASSERT_EQ(Sweep(), (Names{"A.TXT", "LONGRE~1.TXT", "NOTES.TXT"}));
  const int listings = Listings();
  // Another program, between two calls.
  disk.Remove("long report 1.txt");
  disk.Remove("notes.txt");
  disk.Rename("a.txt", "b.txt");
  ASSERT_EQ(WriteWhole("C:\\LONGRE~1.TXT", "one again"), kSuccess) << "a create";
  ASSERT_EQ(SaveWhole("C:\\NOTES.TXT", "notes again"), kSuccess) << "a replacement";
  ASSERT_EQ(SaveWhole("C:\\A.TXT", "a again", ReplaceRule::kLinkItself), kSuccess) << "a copy's replacement";
  EXPECT_EQ(disk.Names(), (Names{"a.txt", "b.txt", "long report 1.txt", "notes.txt"}));
  EXPECT_EQ(disk.ReadBack("b.txt"), "a") << "the renamed file is not the name's any more";
  EXPECT_EQ(disk.ReadBack("long report 1.txt"), "one again");
  EXPECT_EQ(disk.ReadBack("notes.txt"), "notes again");
  EXPECT_EQ(disk.ReadBack("a.txt"), "a again");
  EXPECT_EQ(Listings(), listings) << "the names mean their host names: no read was needed";
  EXPECT_EQ(Sweep(), (Names{"A.TXT", "B.TXT", "LONGRE~1.TXT", "NOTES.TXT"}));
}

TEST_F(DosDirectory, ANameWhoseFileComesBackOpensItWithoutAListing) {
  disk.MakeFile("long report 1.txt", "one");
  disk.MakeFile("long report 2.txt", "two");
  disk.StartDos();
  ASSERT_EQ(Sweep(), (Names{"LONGRE~1.TXT", "LONGRE~2.TXT"}));
  ASSERT_EQ(DeleteFile("C:\\LONGRE~1.TXT"), kSuccess);
  const int listings = Listings();
  uint16_t handle = 0;
  EXPECT_EQ(OpenFile("C:\\LONGRE~1.TXT", 0, handle), kFileNotFound);
  disk.MakeFile("long report 1.txt", "back");  // by another program
  EXPECT_EQ(ReadWhole("C:\\LONGRE~1.TXT"), "back");
  EXPECT_EQ(Listings(), listings) << "a look at that one host name tells";
}

TEST_F(DosDirectory, AFileRenamedByDosKeepsNoOldNameAndTakesNoOneElses) {
  disk.MakeFile("long report 1.txt", "one");
  disk.MakeFile("long report 2.txt", "two");
  disk.StartDos();
  ASSERT_EQ(RenameFile("C:\\LONGRE~1.TXT", "C:\\long report.txt"), kPathNotFound);  // a blank: no DOS name
  ASSERT_EQ(RenameFile("C:\\LONGRE~1.TXT", "C:\\REPORT.TXT"), kSuccess);
  EXPECT_EQ(Sweep(), (Names{"REPORT.TXT", "LONGRE~2.TXT"}));
  EXPECT_EQ(RenameFile("C:\\REPORT.TXT", "C:\\LONGRE~2.TXT"), kAccessDenied);
  EXPECT_EQ(disk.ReadBack("long report 2.txt"), "two");
  EXPECT_EQ(disk.ReadBack("REPORT.TXT"), "one");
}

TEST_F(DosDirectory, TwoDrivesOverOneDirectoryShowTheSameNames) {
  disk.MakeFile("sub/long name one.txt", "1");
  disk.MakeFile("sub/long name two.txt", "2");
  disk.StartDos("C=;D=sub");
  ASSERT_EQ(DeleteFile("D:\\LONGNA~1.TXT"), kSuccess);
  disk.MakeFile("sub/long name zero.txt", "0");
  EXPECT_EQ(Sweep("C:\\SUB\\*.*"), Sweep("D:\\*.*"));
  EXPECT_EQ(ReadWhole("C:\\SUB\\LONGNA~2.TXT"), "2");
  EXPECT_EQ(ReadWhole("D:\\LONGNA~2.TXT"), "2");
  EXPECT_EQ(ReadWhole("C:\\SUB\\LONGNA~3.TXT"), "0");
}

TEST_F(DosDirectory, ListingsAlwaysReadTheDirectoryAndLookupsOnlyForANameTheTableLacks) {
  for (int i = 0; i < 20; ++i) disk.MakeFile("file number " + std::to_string(i) + ".txt", std::to_string(i));
  disk.MakeDirectory("sub");
  disk.StartDos();
  Names first = Sweep();
  int listings = Listings();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Sweep(), first);
    EXPECT_EQ(Listings(), ++listings) << "a listing reads the directory as it is";
  }
  EXPECT_EQ(ReadWhole("C:\\FILENU~3.TXT"), "10");
  ASSERT_EQ(WriteWhole("C:\\NEW.TXT", "new"), kSuccess);
  ASSERT_EQ(RenameFile("C:\\NEW.TXT", "C:\\NEWER.TXT"), kSuccess);
  ASSERT_EQ(DeleteFile("C:\\FILENU~1.TXT"), kSuccess);
  EXPECT_EQ(ReadWhole("C:\\NEWER.TXT"), "new");
  EXPECT_EQ(Listings(), listings) << "names the table holds, and the program's own changes, need no read";

  // A file made outside opens by its name without a listing: the name the table lacks reads it.
  disk.MakeFile("OUTSIDE.TXT", "outside");
  EXPECT_EQ(ReadWhole("C:\\OUTSIDE.TXT"), "outside");
  EXPECT_EQ(Listings(), ++listings);
  uint16_t handle = 0;
  EXPECT_EQ(OpenFile("C:\\NOSUCH.TXT", 0, handle), kFileNotFound);
  EXPECT_EQ(Listings(), ++listings) << "no such file, after a look at the directory";
}

TEST_F(DosDirectory, ADirectoryReplacedAtItsPathKeepsItsNames) {
  disk.MakeFile("d/longrecord.txt", "record");
  disk.MakeFile("d/longreport.txt", "report");
  disk.MakeFile("d/T.TXT", "upper");
  disk.MakeFile("d/t.txt", "lower");
  disk.StartDos();
  ASSERT_EQ(Sweep("C:\\D\\*.*"), (Names{"T.TXT", "LONGRE~1.TXT", "LONGRE~2.TXT", "T~1.TXT"}));
  // Another program puts a new directory in its place, with two of the old files.
  disk.Rename("d", "d.old");
  disk.MakeDirectory("d");
  disk.Rename("d.old/longreport.txt", "d/longreport.txt");
  disk.Rename("d.old/t.txt", "d/t.txt");
  EXPECT_EQ(DeleteFile("C:\\D\\LONGRE~1.TXT"), kFileNotFound);
  EXPECT_EQ(DeleteFile("C:\\D\\T.TXT"), kFileNotFound);
  EXPECT_EQ(disk.Names("d"), (Names{"longreport.txt", "t.txt"}));
  EXPECT_EQ(Sweep("C:\\D\\*.*"), (Names{"LONGRE~2.TXT", "T~1.TXT"}));
  EXPECT_EQ(ReadWhole("C:\\D\\LONGRE~2.TXT"), "report");
  EXPECT_EQ(ReadWhole("C:\\D\\T~1.TXT"), "lower");
}

TEST_F(DosDirectory, ChangesFromOutsideInQuickSuccessionAreAllSeen) {
  disk.StartDos();
  // Each change lands within the same tick of the file times as the read before it.
  for (int i = 0; i < 30; ++i) {
    std::string name = "quick " + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt";
    disk.MakeFile(name, name);
    Names names = Sweep();
    ASSERT_EQ(names.size(), static_cast<std::size_t>(i + 1)) << "after " << name;
    EXPECT_EQ(ReadWhole("C:\\" + names.back()), name);
  }
}

TEST_F(DosDirectory, ASearchGoesOnPastEntriesMadeAndRemovedMeanwhile) {
  for (const char* name : {"a.txt", "c.txt", "e.txt", "g.txt"}) disk.MakeFile(name);
  disk.StartDos();
  FindData block;
  SetDiskTransferAddress(&block);
  Names names;
  ASSERT_EQ(FindFirst("C:\\*.TXT", 0), kSuccess);
  names.push_back(block.Name());
  disk.Remove("c.txt");  // from outside
  ASSERT_EQ(WriteWhole("C:\\d.txt", ""), kSuccess);  // sorts between c.txt and e.txt
  while (FindNext() == kSuccess) names.push_back(block.Name());
  EXPECT_EQ(names, (Names{"A.TXT", "D.TXT", "E.TXT", "G.TXT"}));
}

}  // namespace
}  // namespace dos
