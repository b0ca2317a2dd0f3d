// EXIT for the host's command interpreter: COMMAND.COM ends at EXIT, a host shell knows only
// `exit`. Where a shell allows it without touching the user's own start-up files, EXIT in any
// letter case is defined for the one shell started: bash gets exported functions, a POSIX shell
// an ENV file that defines them, gives ENV back its value and reads the user's own ENV file
// as the shell would have. Any other shell starts as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pc {

enum class ShellFamily {
  kBash,   // imports exported functions from its environment
  kPosix,  // sh, dash, ash, posh: an interactive shell reads the file that ENV names
  kOther,  // zsh, ksh, fish...: nothing is added
};

// The family of the shell at `hostPath`, by the name it is started under (bash started as sh
// is a POSIX shell, as it then reads ENV).
ShellFamily ShellFamilyOf(std::string_view hostPath);

// EXIT in every letter case but "exit" itself: EXIT, EXIt, ... exiT (15 names).
std::vector<std::string> ExitNames();

// The environment entries ("NAME=value") that define the EXIT functions for bash.
std::vector<std::string> BashExitFunctions();

// The text of the ENV file of a POSIX shell. `userEnv` is the ENV the user had (null: none);
// the file sets ENV back to it and reads the file it names, expanded as the shell expands ENV.
std::string PosixEnvFile(const char* userEnv);

// What one start of a shell gets: the environment of this program with the additions of its
// family, and the ENV file, removed when this goes.
class ShellExitSupport {
 public:
  explicit ShellExitSupport(std::string_view shellPath);
  ~ShellExitSupport();
  ShellExitSupport(const ShellExitSupport&) = delete;
  ShellExitSupport& operator=(const ShellExitSupport&) = delete;

  // The environment for the shell, as posix_spawn takes it (null-terminated).
  char* const* Environment() { return pointers_.data(); }
  // The ENV file made for the shell, empty when there is none.
  const std::string& EnvFile() const { return envFile_; }

 private:
  void Set(const std::string& entry);
  bool MakeEnvFile(const std::string& text);

  std::vector<std::string> entries_;
  std::vector<char*> pointers_;
  std::string envFile_;
};

}  // namespace pc
