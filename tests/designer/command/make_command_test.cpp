// loxtrim --make: the include file that menu key 4 writes, made from the command line, its
// defaults, and what it does with files it cannot read or write.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "designer/command/command_line.h"
#include "designer/command/command_result.h"
#include "designer/command/make_command.h"
#include "designer/design/design_table.h"
#include "platform/testing/faulty_host_files.h"
#include "platform/testing/scripted_disk.h"
#include "tests/designer/save_faults.h"
#include "tests/designer/screen_file_fixtures.h"
#include "tests/loxtrim_test_support.h"
#include "tests/platform/small_mount.h"

namespace {

using namespace loxtrim_test;
using pc::FaultyHostFiles;
using pc::HostCall;
using pc::HostError;

// A design in no particular order: a deleted entry the file kept, an apostrophe, a field, a
// vertical text, a text in code page 437 and objects that share a row.
std::string UnsortedScreenFile() {
  // Rows come as 12, 9, 8, 9, 9, 8, and the three on row 9 have columns 40, 58 and 22, so the sort
  // has to order by column as well as by row. The deleted entry has the same place as "First", and
  // "Don't" is one character shorter than its length of 6.
  return HeaderRecord(21, 60, 1, 21, 7) + ObjectRecord('T', 12, 30, 0x1F, 6, "Don't") +
         ObjectRecord('F', 9, 40, 0x4E, 14, "") + ObjectRecord('X', 8, 22, 0x1F, 4, "gone") +
         ObjectRecord('V', 9, 58, 0x1A, 3, "V\xBAV") + ObjectRecord('H', 9, 22, 0x9E, 4, "Caf\x82") +
         ObjectRecord('T', 8, 22, 0x2F, 5, "First");
}

// A designer with a disk of its own. The disk's host path is known only once the disk exists, so
// the tests write "@SCREEN.DAT" and Make puts the real path in before parsing. Arguments without
// the "@" go through unchanged.
struct Disk : Designer {
  pc::ScriptedDisk disk;
  Disk() { disk.StartDos(); }
  CommandResult Make(std::vector<std::string> arguments) {
    for (std::string& a : arguments)
      if (a.starts_with("@")) a = disk.HostPath(a.substr(1));  // a file of the test's disk
    const CommandLine line = ParseCommandLine(arguments);
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns a result.
    EXPECT_EQ(line.mode, LoxtrimMode::kMake) << line.error;
    return MakeIncludeFile(line);
  }
};

// The same wish put in two ways: the name and the overlay letter typed at the menu, and the
// options that should have the same effect.
struct MenuAnswer {
  const char* procedure;
  char overlay;
  std::vector<std::string> options;
};

// The menu's own output is the expected value, so no copy of the include file is kept here, and a
// change to what is written passes as long as both ways share it.
TEST(MakeCommand, WritesByteForByteWhatMenuKey4WritesAfterKey1LoadedTheFile) {
  const MenuAnswer answers[] = {
      {"Demo", 'N', {"--procedure", "Demo"}},
      {"Demo", 'Y', {"--procedure=Demo", "--overlay"}},
      {"", 'N', {"--procedure="}},
  };
  for (const MenuAnswer& answer : answers) {
    // Declared outside the inner block so that it outlives the first Disk. That one is destroyed
    // before the second is made, and the two runs share neither disk nor machine.
    std::string byMenu;
    {
      Disk t;
      t.disk.MakeFile("SCREEN.DAT", UnsortedScreenFile());
      // The name is ended with Enter, while the overlay letter is the last key and needs none. An
      // empty name leaves just the Enter.
      t.RunLoxtrim("1\r" + kF10 + "4\r" + answer.procedure + "\r" + answer.overlay);
      byMenu = t.disk.ReadBack("SCREEN.INC");
    }
    Disk t;
    t.disk.MakeFile("SCREEN.DAT", UnsortedScreenFile());
    std::vector<std::string> arguments = {"--make", "@SCREEN.DAT", "--output", "@CLI.INC"};
    arguments.insert(arguments.end(), answer.options.begin(), answer.options.end());
    const CommandResult result = t.Make(arguments);
    EXPECT_EQ(result.status, 0) << result.message;
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(t.disk.ReadBack("CLI.INC"), byMenu) << answer.procedure << " " << answer.overlay;
    EXPECT_EQ(t.disk.ReadBack("SCREEN.DAT"), UnsortedScreenFile());  // the sort stays in memory
  }
}

// Path and procedure name are derived separately: the path keeps the hyphen and changes only its
// extension, while the name turns the hyphen into "_", since Pascal identifiers cannot hold one.
TEST(MakeCommand, WithoutOptionsTheFileGoesBesideTheScreenFileNamedAfterIt) {
  Disk t;
  t.disk.MakeFile("screens/main-menu.dat", UnsortedScreenFile());
  const CommandResult result = t.Make({"--make", "@screens/main-menu.dat"});
  ASSERT_EQ(result.status, 0) << result.message;
  const std::string file = t.disk.ReadBack("screens/main-menu.INC");
  // With a start position of 0, rfind can match only at the very beginning, so this asks whether
  // the file starts with the line.
  EXPECT_EQ(file.rfind("Procedure main_menu;\r\n", 0), 0u);
  EXPECT_NE(file.find("\r\nEnd; {main_menu}\r\n"), std::string::npos);
  EXPECT_EQ(t.disk.Names("screens"), (std::vector<std::string>{"main-menu.INC", "main-menu.dat"}));
}

// Only a dot after the last "/" can start an extension, so "v1.2/MENU" gets ".INC" added. Only the
// last such dot counts, so "a.b.c" becomes "a.b.INC", and a dot that begins the name is no
// extension.
TEST(MakeCommand, TheDefaultPathReplacesTheExtensionOfTheLastComponentOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"SCREEN.DAT", "SCREEN.INC"},         {"dir/screen.dat", "dir/screen.INC"},
      {"v1.2/MENU", "v1.2/MENU.INC"},        {"a.b.c", "a.b.INC"},
      {".hidden", ".hidden.INC"},           {"/abs/x.dat", "/abs/x.INC"},
  };
  for (const auto& [screen, include] : cases) EXPECT_EQ(DefaultIncludePath(screen), include) << screen;
}

// Without its extension, each character an identifier cannot hold becomes one "_", and a leading
// digit gets one in front: "2nd-screen" gives "_2nd_screen". A valid UTF-8 sequence counts as one
// character, each byte of an invalid one by itself. Ten accented letters and "abcdefghijk" thus
// give ten "_" and "abcdefghij", 20 in all. A reserved word in any case gets "_" at its end, but
// "implementation123456" is none and stays.
TEST(MakeCommand, TheDefaultProcedureIsAValidPascalIdentifierOfAtMost20Characters) {
  // Some literals are split in two because a hex escape takes in every hex digit after it: "\xC3"
  // directly followed by "b" would be read as one longer escape.
  const std::pair<std::string, std::string> cases[] = {
      {"SCREEN.DAT", "SCREEN"},
      {"dir/main menu.dat", "main_menu"},
      {"2nd-screen.dat", "_2nd_screen"},
      {"Caf\xC3\xA9.dat", "Caf_"},                          // one character of two bytes
      {"\xE2\x82\xAC" "uro.dat", "_uro"},                   // of three
      {"\xF0\x9F\x98\x80" "x.dat", "_x"},                   // of four
      {"Caf\xE9.dat", "Caf_"},                              // a byte that is no UTF-8
      {"a\xC3" "b.dat", "a_b"},                             // a sequence cut short
      {"\xC0\xAF" "x.dat", "__x"},                          // an overlong form: two bytes
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9" "abcdefghijk.dat",
       "__________abcdefghij"},                             // the cut counts characters
      {"a_very_long_screen_file_name.dat", "a_very_long_screen_f"},
      {"begin.dat", "begin_"},
      {"Procedure.dat", "Procedure_"},
      {"implementation123456.dat", "implementation123456"},
      {"inheritedinheritedin.dat", "inheritedinheritedin"},
      {".dat", "_dat"},
      {"x/.DAT", "_DAT"},
  };
  for (const auto& [screen, procedure] : cases) EXPECT_EQ(DefaultProcedureName(screen), procedure) << screen;
}

struct Refusal {
  const char* what;
  std::string contents;  // of SCREEN.DAT; empty: no such file
  const char* message;   // after "loxtrim: <host path of SCREEN.DAT>: "
};

// The last row needs 300 objects because the header is a record too, which makes 301.
TEST(MakeCommand, AScreenFileThatDoesNotLoadIsNamedOnOneLineAndNothingIsWritten) {
  const Refusal cases[] = {
      {"no file", "", "No such file or directory"},
      {"a short file", std::string(50, 'B'), "not a valid screen file"},
      {"a wrong marker", HeaderRecord(1, 80, 0, 25, 1, "ValidScreenfile"), "not a valid screen file"},
      {"a length that is not whole records", HeaderRecord(1, 80, 0, 25, 1) + "xyz", "not a valid screen file"},
      {"301 records", ScreenFileWithObjects(300), "more than 300 records, the most a screen file holds"},
  };
  for (const Refusal& c : cases) {
    Disk t;
    if (!c.contents.empty()) t.disk.MakeFile("SCREEN.DAT", c.contents);
    // SCREEN.INC is the default output for SCREEN.DAT, so its old contents would show any write
    // made before the screen file was found bad.
    t.disk.MakeFile("SCREEN.INC", "old");
    const CommandResult result = t.Make({"--make", "@SCREEN.DAT"});
    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_EQ(result.message, "loxtrim: " + t.disk.HostPath("SCREEN.DAT") + ": " + c.message) << c.what;
    EXPECT_EQ(t.disk.ReadBack("SCREEN.INC"), "old") << c.what;
  }
}

// Opening a FIFO for reading normally waits for a writer, and none comes here, so a plain open
// would hang the test and not fail it.
TEST(MakeCommand, ADirectoryOrAFifoIsNoScreenFile) {
  Disk t;
  t.disk.MakeDirectory("DIR.DAT");
  t.disk.MakeFifo("PIPE.DAT");
  EXPECT_EQ(t.Make({"--make", "@DIR.DAT"}).message, "loxtrim: " + t.disk.HostPath("DIR.DAT") + ": Is a directory");
  EXPECT_EQ(t.Make({"--make", "@PIPE.DAT"}).message, "loxtrim: " + t.disk.HostPath("PIPE.DAT") + ": Not a regular file");
}

TEST(MakeCommand, NeverWritesOverTheScreenFileItself) {
  Disk t;
  t.disk.MakeFile("MENU.INC", UnsortedScreenFile());
  t.disk.MakeSymlink("ALSO.INC", "MENU.INC");
  for (const char* output : {"", "@MENU.INC", "@ALSO.INC"}) {
    std::vector<std::string> arguments = {"--make", "@MENU.INC"};
    // An empty entry leaves the option out altogether, which is not the same as giving it an empty
    // value.
    if (*output) arguments.insert(arguments.end(), {"--output", output});
    const CommandResult result = t.Make(arguments);
    EXPECT_EQ(result.status, 1) << output;
    EXPECT_NE(result.message.find(": the include file would replace the screen file"), std::string::npos) << output;
    EXPECT_EQ(t.disk.ReadBack("MENU.INC"), UnsortedScreenFile()) << output;
  }
}

// The failures come from different places: the target is a directory, its parent is missing, or
// its name of 304 characters is longer than file systems commonly allow.
TEST(MakeCommand, AnOutputThatCannotBeMadeIsNamedWithTheReason) {
  Disk t;
  t.disk.MakeFile("SCREEN.DAT", UnsortedScreenFile());
  t.disk.MakeDirectory("OUT");
  const std::pair<std::string, std::string> cases[] = {
      {"OUT", "Is a directory"},
      {"NODIR/X.INC", "No such file or directory"},
      {std::string(300, 'X') + ".INC", "File name too long"},
  };
  for (const auto& [output, reason] : cases) {
    const CommandResult result = t.Make({"--make", "@SCREEN.DAT", "--output", "@" + output});
    EXPECT_EQ(result.status, 1) << output;
    EXPECT_EQ(result.message, "loxtrim: " + t.disk.HostPath(output) + ": cannot be written: " + reason);
  }
  // The full listing shows that no failed attempt left a file behind.
  EXPECT_EQ(t.disk.Names(), (std::vector<std::string>{"OUT", "SCREEN.DAT"}));
}

TEST(MakeCommand, AnIncludeFileOnAReadOnlyFileSystemIsRefusedInTheSystemsWords) {
  Disk t;
  // Declared after the Disk and so destroyed before it, while the directory it is mounted on still
  // exists. OLD.INC has to be written before MakeReadOnly.
  pc::SmallMount mount(t.disk.HostPath("ro"), 64 << 10);
  t.disk.MakeFile("SCREEN.DAT", UnsortedScreenFile());
  t.disk.MakeFile("ro/OLD.INC", "old");
  mount.MakeReadOnly();
  for (const char* output : {"ro/NEW.INC", "ro/OLD.INC"}) {
    const CommandResult result = t.Make({"--make", "@SCREEN.DAT", "--output", std::string("@") + output});
    EXPECT_EQ(result.status, 1) << output;
    EXPECT_EQ(result.message, "loxtrim: " + t.disk.HostPath(output) + ": cannot be written: Read-only file system");
  }
  EXPECT_EQ(t.disk.ReadBack("ro/OLD.INC"), "old");
}

class MakeFaultTest : public ::testing::TestWithParam<WriteFault> {};

// Runs once for each entry of kWriteFaults. The old include file has to survive every one of them,
// so the new text may not go straight into it.
TEST_P(MakeFaultTest, AnIncludeFileThatCannotBeWrittenWholeKeepsTheOldOneAndLeavesNoTemporaryFile) {
  Disk t;
  t.disk.MakeFile("SCREEN.DAT", UnsortedScreenFile());
  t.disk.MakeFile("SCREEN.INC", "old include file");
  // Set only when both files are in place and cleared before they are read back, so the fault
  // meets nothing but the Make in between.
  GetParam().inject(t.machine.files);
  const CommandResult result = t.Make({"--make", "@SCREEN.DAT"});
  EXPECT_EQ(result.status, 1);
  // Only the start of the message is compared, because the reason after it depends on the fault.
  EXPECT_EQ(result.message.rfind("loxtrim: " + t.disk.HostPath("SCREEN.INC") + ": cannot be written: ", 0), 0u)
      << result.message;
  t.machine.files.Clear();
  EXPECT_EQ(t.disk.ReadBack("SCREEN.INC"), "old include file");
  EXPECT_EQ(t.disk.Names(), (std::vector<std::string>{"SCREEN.DAT", "SCREEN.INC"}));
}

// A fault added to kWriteFaults is tested here without further change. The tests are numbered by
// their place in that list, so a new entry in the middle renumbers the later ones.
INSTANTIATE_TEST_SUITE_P(Faults, MakeFaultTest, ::testing::ValuesIn(kWriteFaults));

}  // namespace
