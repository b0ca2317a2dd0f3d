// Programs started on the host and waited for, directly (never through a shell), in a given
// working directory; the command interpreter with EXIT defined where its shell allows it.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/host/services.h"
#include "platform/host/shell_exit.h"

extern char** environ;

namespace pc {
namespace {

// The DOS error codes a program's start answers with (machine.h, Programs).
constexpr uint16_t kDosSuccess = 0, kDosFileNotFound = 2, kDosAccessDenied = 5, kDosNotEnoughMemory = 8;

// What DOS answers when the host cannot start a program.
uint16_t StartError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return kDosFileNotFound;
    case ENOMEM:
    case EAGAIN:
    case E2BIG: return kDosNotEnoughMemory;
    default: return kDosAccessDenied;  // EACCES, ENOEXEC, EPERM, ETXTBSY, EISDIR...
  }
}

// While the program runs, ctrl/C and ctrl/\ are its own: the waiting program ignores them,
// as a DOS program ignores what the program it started receives.
class IgnoreInterrupts {
 public:
  IgnoreInterrupts() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInterrupt_);
    sigaction(SIGQUIT, &ignore, &oldQuit_);
  }
  ~IgnoreInterrupts() {
    sigaction(SIGINT, &oldInterrupt_, nullptr);
    sigaction(SIGQUIT, &oldQuit_, nullptr);
  }
  IgnoreInterrupts(const IgnoreInterrupts&) = delete;
  IgnoreInterrupts& operator=(const IgnoreInterrupts&) = delete;

 private:
  struct sigaction oldInterrupt_ = {};
  struct sigaction oldQuit_ = {};
};

class HostProgramRunner final : public Programs {
 public:
  uint16_t Run(const std::string& hostPath, const std::vector<std::string>& arguments,
               const std::string& hostWorkingDirectory, ProgramKind kind) override {
    struct stat st;
    if (::stat(hostPath.c_str(), &st) != 0) return StartError(errno);
    if (!S_ISREG(st.st_mode) || ::access(hostPath.c_str(), X_OK) != 0) return kDosAccessDenied;
    std::vector<std::string> words;
    words.push_back(hostPath);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, hostWorkingDirectory.c_str());
    posix_spawnattr_init(&attributes);
    // Signals the waiting program ignores or handles start as the system sets them.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGWINCH,
                       SIGALRM, SIGUSR1, SIGUSR2, SIGCONT})
      sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The ENV file of a shell lives until the shell has ended.
    std::optional<ShellExitSupport> shell;
    if (kind == ProgramKind::kCommandInterpreter) shell.emplace(hostPath);
    char* const* environment = shell ? shell->Environment() : environ;

    IgnoreInterrupts whileItRuns;
    pid_t pid = -1;
    int error = posix_spawn(&pid, hostPath.c_str(), &actions, &attributes, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) return StartError(error);
    int status;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return kDosSuccess;  // the program's own exit code is not DOS's business
  }
};

}  // namespace

Programs& HostPrograms() {
  static HostProgramRunner programs;
  return programs;
}

}  // namespace pc
