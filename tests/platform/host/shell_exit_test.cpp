// EXIT in the host's command interpreter: real bash and dash started as the DOS layer starts
// them, reading their commands from a file as a user types them, end at EXIT in any letter
// case and still read the user's own start-up files.
#include "platform/host/shell_exit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/testing/scripted_disk.h"
#include "tests/platform/platform_test_support.h"

namespace pc {
namespace {

using platform_test::ScopedEnvironment;

struct ShellRun {
  int status = -1;     // the exit status, -1 when the shell did not exit normally
  std::string output;  // what it wrote to standard output
  std::string envFile;
};

// Starts the shell interactive (-i) with the support's environment, `typed` on its standard
// input, as a user at a terminal would type it.
ShellRun RunShell(const ScriptedDisk& disk, const std::string& shell, const std::string& typed) {
  disk.MakeFile("typed.txt", typed);
  ShellRun run;
  {
    ShellExitSupport support(shell);
    run.envFile = support.EnvFile();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, disk.HostPath("typed.txt").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, disk.HostPath("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string interactive = "-i";
    char* argv[] = {const_cast<char*>(shell.c_str()), interactive.data(), nullptr};
    pid_t pid = -1;
    int error = posix_spawn(&pid, shell.c_str(), &actions, nullptr, argv, support.Environment());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
      ADD_FAILURE() << shell << " could not be started: the tests need it installed";
      return run;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  run.output = disk.ReadBack("out.txt");
  return run;
}

TEST(ShellExit, TheFamilyComesFromTheNameTheShellIsStartedUnder) {
  struct Case {
    const char* path;
    ShellFamily family;
  } cases[] = {
      {"/bin/bash", ShellFamily::kBash},      {"/usr/local/bin/bash", ShellFamily::kBash},
      {"/bin/sh", ShellFamily::kPosix},       {"/bin/dash", ShellFamily::kPosix},
      {"/usr/bin/ash", ShellFamily::kPosix},  {"/usr/bin/zsh", ShellFamily::kOther},
      {"/bin/ksh", ShellFamily::kOther},      {"/usr/bin/fish", ShellFamily::kOther},
      {"/opt/bash/bin/tcsh", ShellFamily::kOther}, {"/bin/bash5", ShellFamily::kOther},
  };
  for (const Case& c : cases) EXPECT_EQ(ShellFamilyOf(c.path), c.family) << c.path;
}

TEST(ShellExit, ExitIsDefinedInEveryLetterCaseButTheOneTheShellKnows) {
  std::vector<std::string> names = ExitNames();
  EXPECT_EQ(names.size(), 15u);
  for (const char* name : {"EXIT", "Exit", "eXiT", "exiT"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  EXPECT_EQ(std::find(names.begin(), names.end(), "exit"), names.end());
}

TEST(ShellExit, BashEndsAtExitInAnyLetterCaseAndStillReadsTheUsersBashrc) {
  ScriptedDisk disk;
  disk.MakeFile(".bashrc", "echo bashrc read\n");
  ScopedEnvironment home("HOME", disk.Root().c_str());
  for (const char* exit : {"EXIT", "Exit", "eXiT"}) {
    ShellRun run = RunShell(disk, "/bin/bash", "echo before\n" + std::string(exit) + " 7\necho after\n");
    EXPECT_EQ(run.status, 7) << exit;
    EXPECT_EQ(run.output, "bashrc read\nbefore\n") << exit;
    EXPECT_EQ(run.envFile, "") << "bash needs no file";
  }
}

TEST(ShellExit, DashEndsAtExitAndStillReadsTheUsersEnvFileWithEnvGivenBack) {
  ScriptedDisk disk;
  disk.MakeFile("my shrc", "MARK=seen\necho user env read\n");
  ScopedEnvironment home("HOME", disk.Root().c_str());
  // ENV is expanded by the shell before it is read, and so it is here.
  ScopedEnvironment env("ENV", "$HOME/my shrc");
  ShellRun run = RunShell(disk, "/bin/dash", "echo \"mark=$MARK env=$ENV\"\nExit 3\necho after\n");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.output, "user env read\nmark=seen env=$HOME/my shrc\n");
  EXPECT_FALSE(run.envFile.empty());
  struct stat gone;
  EXPECT_NE(::stat(run.envFile.c_str(), &gone), 0) << "the ENV file outlives the shell";
}

TEST(ShellExit, APosixShellWithoutAnEnvOfItsOwnEndsAtExitAndHasNoEnv) {
  ScriptedDisk disk;
  ScopedEnvironment env("ENV", nullptr);
  // bash started as sh is a POSIX shell: it reads ENV, not .bashrc.
  ASSERT_EQ(::symlink("/bin/bash", disk.HostPath("sh").c_str()), 0);
  for (const std::string& shell : {std::string("/bin/dash"), disk.HostPath("sh")}) {
    ShellRun run = RunShell(disk, shell, "echo \"env=${ENV-unset}\"\nEXIT\necho after\n");
    EXPECT_EQ(run.status, 0) << shell;
    EXPECT_EQ(run.output, "env=unset\n") << shell;
  }
}

TEST(ShellExit, AnotherShellStartsWithTheEnvironmentAsItIs) {
  ScopedEnvironment env("ENV", "/home/user/.shrc");
  ShellExitSupport support("/usr/bin/zsh");
  EXPECT_EQ(support.EnvFile(), "");
  bool sawEnv = false;
  for (char* const* entry = support.Environment(); *entry != nullptr; ++entry) {
    std::string_view text = *entry;
    EXPECT_EQ(text.find("BASH_FUNC_"), std::string_view::npos) << text;
    if (text == "ENV=/home/user/.shrc") sawEnv = true;
  }
  EXPECT_TRUE(sawEnv);
}

}  // namespace
}  // namespace pc
