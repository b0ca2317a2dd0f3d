/*
 * Builds the environment a host shell is started with, so that EXIT in any letter case ends it.
 * The constructor copies this process's environment, picks the shell's family from its name, and
 * then overrides or adds entries: function definitions for bash, or an ENV entry naming a
 * generated script for a POSIX shell. Pointers into the finished strings are taken last. The
 * script lives as long as the object, so the object must outlast the shell's reading of it.
 */
#include "platform/host/shell_exit.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/host/host_paths.h"
#include "platform/host/write.h"
#include "platform/pc/ascii.h"

extern char** environ;

namespace pc {
namespace {

constexpr std::string_view kExit = "exit";
// Ends the here-document that carries the user's ENV into the ENV file.
constexpr std::string_view kEnvEnd = "__DOS_SHELL_ENV__";
constexpr const char* kDefaultTemporaryDirectory = "/tmp";

// 'text' for a POSIX shell, taken as it stands.
std::string SingleQuoted(std::string_view text) {
  // A single quote cannot be escaped inside single quotes, so each one closes the string, adds an
  // escaped quote and reopens it: a'b becomes 'a'\''b'.
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

// A shell expands the value of ENV before it reads the file, so the path of our own file must
// mean itself.
bool SafeInEnv(std::string_view path) { return path.find_first_of("$`\\\"'\n") == std::string_view::npos; }

std::string TemporaryDirectory() {
  const char* directory = std::getenv("TMPDIR");
  // A relative TMPDIR, or one the shell would alter when expanding ENV, is passed over for /tmp.
  if (directory != nullptr && directory[0] == '/' && SafeInEnv(directory)) return directory;
  return kDefaultTemporaryDirectory;
}

std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

}  // namespace

ShellFamily ShellFamilyOf(std::string_view hostPath) {
  std::string_view name = HostNameOf(hostPath);
  if (name == "bash") return ShellFamily::kBash;
  for (std::string_view posix : {"sh", "dash", "ash", "posh"})
    if (name == posix) return ShellFamily::kPosix;
  return ShellFamily::kOther;
}

std::vector<std::string> ExitNames() {
  std::vector<std::string> names;
  // Each bit of `upper` raises one letter: 1 gives Exit, 8 gives exiT, 15 gives EXIT. Starting at
  // 1 leaves out plain "exit".
  for (unsigned upper = 1; upper < 1u << kExit.size(); ++upper) {
    std::string name(kExit);
    for (std::size_t i = 0; i < name.size(); ++i)
      if (upper & (1u << i)) name[i] = pc::AsciiUpper(name[i]);
    names.push_back(name);
  }
  return names;
}

std::vector<std::string> BashExitFunctions() {
  std::vector<std::string> entries;
  // `builtin` makes the body reach the shell's own exit even if a function named exit is defined.
  for (const std::string& name : ExitNames())
    entries.push_back("BASH_FUNC_" + name + "%%=() { builtin exit \"$@\"; }");
  return entries;
}

std::string PosixEnvFile(const char* userEnv) {
  std::string text = "# EXIT in any letter case ends this shell, as it ends COMMAND.COM.\n";
  for (const std::string& name : ExitNames()) text += name + "() { exit \"$@\"; }\n";
  if (userEnv == nullptr) {
    text += "unset ENV\n";
    return text;
  }
  std::string_view value = userEnv;
  text += "ENV=" + SingleQuoted(value) + "; export ENV\n";
  // The user's own file, named as the shell names it: ENV expanded as a here-document is.
  if (value.find('\n') == std::string_view::npos) {
    // The unquoted end marker lets the shell expand the value; `IFS=` and `-r` keep its blanks and
    // backslashes. `read` takes a single line, so a value with a newline goes the other way,
    // unexpanded.
    text += "IFS= read -r __dos_shell_env <<" + std::string(kEnvEnd) + "\n";
    text += std::string(value) + "\n" + std::string(kEnvEnd) + "\n";
  } else {
    text += "__dos_shell_env=" + SingleQuoted(value) + "\n";
  }
  // Holding the path in $1 lets the helper variable be unset before the user's file runs.
  text += "set -- \"$__dos_shell_env\"\n";
  text += "unset __dos_shell_env\n";
  text += "if [ -n \"$1\" ] && [ -r \"$1\" ]; then . \"$1\"; fi\n";
  text += "set --\n";
  return text;
}

ShellExitSupport::ShellExitSupport(std::string_view shellPath) {
  for (char** entry = environ; *entry != nullptr; ++entry) entries_.emplace_back(*entry);
  switch (ShellFamilyOf(shellPath)) {
    case ShellFamily::kBash:
      for (const std::string& entry : BashExitFunctions()) Set(entry);
      break;
    case ShellFamily::kPosix:
      // If the file cannot be made, ENV stays as the user had it and the shell starts without
      // EXIT.
      if (MakeEnvFile(PosixEnvFile(std::getenv("ENV")))) Set("ENV=" + envFile_);
      break;
    case ShellFamily::kOther: break;
  }
  // Only now are the entries final: a later Set could move or reallocate the strings and leave
  // these pointers dangling.
  for (std::string& entry : entries_) pointers_.push_back(entry.data());
  pointers_.push_back(nullptr);
}

ShellExitSupport::~ShellExitSupport() {
  if (!envFile_.empty()) ::unlink(envFile_.c_str());
}

void ShellExitSupport::Set(const std::string& entry) {
  std::string_view name = NameOf(entry);
  for (std::string& existing : entries_) {
    if (NameOf(existing) == name) {
      existing = entry;
      return;
    }
  }
  entries_.push_back(entry);
}

bool ShellExitSupport::MakeEnvFile(const std::string& text) {
  std::string path = TemporaryDirectory() + "/dos-shell-XXXXXX";
  // mkostemp writes the name it chose over the X's in `path`, so the later unlink and `envFile_`
  // use the real name.
  int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool written = WriteAll(fd, text);
  // A write error may surface only at close, so a failed close also discards the file.
  if (::close(fd) != 0) written = false;
  if (!written) {
    ::unlink(path.c_str());
    return false;
  }
  // Set only once the file is complete, so the destructor unlinks nothing after a failure.
  envFile_ = path;
  return true;
}

}  // namespace pc
