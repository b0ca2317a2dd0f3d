/*
 * Checks what Execute passes on when a DOS program starts another one. The scripted machine
 * records the host path, arguments, working directory and kind of each start in programStarts and
 * answers with programResult, so no real program has to run. Execute resolves the program's name,
 * splits the command tail into words and replaces words that name existing entries by their host
 * paths. The tests count the recorded starts before reading them, or clear the list between rows.
 */
#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/testing/scripted_disk.h"
#include "platform/testing/scripted_machine.h"
#include "tests/platform/platform_test_support.h"

namespace dos {
namespace {

using platform_test::ScopedEnvironment;

// DOS starts in sub, so a bare program name is looked for there, while D: leads to a different
// directory. The directory named folder.exe looks like a program by its name alone.
class DosPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    disk.MakeFile("sub/tool.exe");
    disk.MakeFile("other/razevi.com");
    disk.MakeDirectory("sub/folder.exe");
    disk.StartDos("C=;D=other", "sub");
  }

  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
};

TEST_F(DosPrograms, AProgramStartsWithItsTailSplitIntoArgumentsInTheCurrentDirectory) {
  // Blanks and tabs separate the words however many there are, and the carriage return that ends a
  // DOS command tail must not stick to the last one.
  EXPECT_EQ(Execute("TOOL.EXE", " SCREEN.INC   /x\tlast\r"), kSuccess);
  ASSERT_EQ(machine.programStarts.size(), 1u);
  // This reference points into the list of starts, so it should be read before the next Execute
  // adds to that list.
  const pc::ProgramStart& start = machine.programStarts[0];
  EXPECT_EQ(start.hostPath, disk.HostPath("sub/tool.exe"));
  EXPECT_EQ(start.arguments, (std::vector<std::string>{"SCREEN.INC", "/x", "last"}));
  EXPECT_EQ(start.hostWorkingDirectory, disk.HostPath("sub"));
  EXPECT_EQ(start.kind, pc::ProgramKind::kProgram);

  EXPECT_EQ(Execute("D:\\RAZEVI.COM", ""), kSuccess);
  ASSERT_EQ(machine.programStarts.size(), 2u);
  EXPECT_EQ(machine.programStarts[1].hostPath, disk.HostPath("other/razevi.com"));
  EXPECT_TRUE(machine.programStarts[1].arguments.empty());
  EXPECT_EQ(machine.programStarts[1].hostWorkingDirectory, disk.HostPath("sub"));  // the default drive's
}

// Words that don't resolve to something existing pass unchanged, which keeps options, patterns and
// names of new files as they were typed. The tail is split before the paths are replaced, so a
// host path with a blank in it remains a single argument.
TEST_F(DosPrograms, WordsThatNameExistingDosEntriesReachTheProgramAsTheirHostPaths) {
  disk.MakeFile("sub/inc/y.inc");
  disk.MakeFile("sub/Quarterly Report.doc");
  struct Case {
    const char* word;
    std::string argument;
  } cases[] = {
      {"INC\\Y.INC", disk.HostPath("sub/inc/y.inc")},
      {"c:\\sub\\inc\\y.inc", disk.HostPath("sub/inc/y.inc")},
      {"QUARTE~1.DOC", disk.HostPath("sub/Quarterly Report.doc")},  // one argument, blank and all
      {"D:RAZEVI.COM", disk.HostPath("other/razevi.com")},
      {"INC", disk.HostPath("sub/inc")},
      {"INC\\", disk.HostPath("sub/inc")},
      {"..\\OTHER", disk.HostPath("other")},
      {"C:\\", disk.Root()},
      {"NEW.INC", "NEW.INC"},  // nothing of that name
      {"INC\\*.INC", "INC\\*.INC"},
      {"NOSUCH\\Y.INC", "NOSUCH\\Y.INC"},
      {"Q:Y.INC", "Q:Y.INC"},
      {"/x", "/x"},
      {"-n", "-n"},
      {"a|b", "a|b"},
  };
  for (const Case& c : cases) {
    // Clearing the list makes index 0 the start that belongs to this row.
    machine.programStarts.clear();
    EXPECT_EQ(Execute("TOOL.EXE", std::string("-v ") + c.word), kSuccess) << c.word;
    ASSERT_EQ(machine.programStarts.size(), 1u);
    EXPECT_EQ(machine.programStarts[0].arguments, (std::vector<std::string>{"-v", c.argument})) << c.word;
  }
}

// The tree has no COMMAND.COM; its path in the root of a mapped drive is recognised in any case of
// letters. The blocks limit how long each SHELL value holds, and without the variable /bin/sh
// takes over.
TEST_F(DosPrograms, TheCommandInterpreterIsTheHostsShell) {
  {
    ScopedEnvironment shell("SHELL", "/bin/bash");
    EXPECT_EQ(Execute("\\COMMAND.COM", ""), kSuccess);
    EXPECT_EQ(Execute("d:\\command.com", ""), kSuccess);
  }
  {
    ScopedEnvironment shell("SHELL", nullptr);
    EXPECT_EQ(Execute("C:\\Command.Com", ""), kSuccess);
  }
  ASSERT_EQ(machine.programStarts.size(), 3u);
  EXPECT_EQ(machine.programStarts[0].hostPath, "/bin/bash");
  EXPECT_EQ(machine.programStarts[1].hostPath, "/bin/bash");
  EXPECT_EQ(machine.programStarts[2].hostPath, "/bin/sh");
  EXPECT_EQ(machine.programStarts[2].hostWorkingDirectory, disk.HostPath("sub"));
  // Started so that EXIT ends it, as it ends COMMAND.COM.
  for (const pc::ProgramStart& start : machine.programStarts)
    EXPECT_EQ(start.kind, pc::ProgramKind::kCommandInterpreter);
}

// COMMAND.COM without a path means the current directory, SUB, where it is an ordinary missing
// file and not the shell. A directory with a program's name is found but refused with access
// denied.
TEST_F(DosPrograms, AProgramThatCannotBeFoundIsNotStarted) {
  struct Case {
    const char* program;
    uint16_t error;
  } cases[] = {
      {"TURBO.EXE", kFileNotFound},        {"\\NOSUCH\\TURBO.EXE", kPathNotFound},
      {"FOLDER.EXE", kAccessDenied},       {"T*.EXE", kFileNotFound},
      {"Q:\\TURBO.EXE", kPathNotFound},    {"COMMAND.COM", kFileNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(Execute(c.program, ""), c.error) << c.program;
  EXPECT_TRUE(machine.programStarts.empty());
}

// A failure reported by the machine is handed to the caller unchanged, and the attempt is still
// recorded.
TEST_F(DosPrograms, TheOutcomeOfTheStartIsDossAnswer) {
  machine.programResult = kNotEnoughMemory;
  EXPECT_EQ(Execute("TOOL.EXE", ""), kNotEnoughMemory);
  EXPECT_EQ(machine.programStarts.size(), 1u);
}

}  // namespace
}  // namespace dos
