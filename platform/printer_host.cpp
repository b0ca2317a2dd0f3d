/*
 * Sends printed bytes to a host file or to the standard input of a command, through one descriptor
 * opened at the first write. Open picks the target from the setting, and OpenFile or StartCommand
 * stores the descriptor only once it has succeeded. Close ends the output and waits for a command
 * to exit; Configure and the destructor both go through it.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/printer.h"

extern char** environ;

namespace pc {
namespace {

constexpr const char* kDefaultPrinterFile = "PRN.TXT";

// Runs of blanks and tabs give no empty words, and quotes have no special meaning.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::string WorkingDirectory() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : ".";
}

// Writes with SIGPIPE held back, so that a print command that has ended makes the write fail
// instead of ending the program.
ssize_t WriteWithoutSigpipe(int fd, const char* bytes, std::size_t count) {
  sigset_t pipeSignal, old;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  // A SIGPIPE that was pending before the write is not this write's own, so it is left pending.
  bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
  ssize_t put;
  do put = ::write(fd, bytes, count);
  while (put < 0 && errno == EINTR);
  int saved = errno;
  // The write's own SIGPIPE must be taken while still blocked, or restoring the mask would deliver
  // it. The zero timeout returns at once if there is none.
  if (put < 0 && saved == EPIPE && !wasPending) {
    const struct timespec now = {0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
  return put;
}

}  // namespace

HostPrinter::~HostPrinter() { Close(); }

void HostPrinter::Configure(std::string_view setting, std::string_view startDirectory) {
  // The old target is finished first, so that the next Write opens the new one.
  Close();
  setting_ = std::string(setting);
  startDirectory_ = std::string(startDirectory);
  configured_ = true;
  failed_ = false;
}

bool HostPrinter::Write(std::string_view bytes) {
  if (fd_ < 0 && !Open()) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = WriteWithoutSigpipe(fd_, bytes.data() + done, bytes.size() - done);
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

void HostPrinter::Close() {
  // Closed before the wait: a command that reads to the end of its input would otherwise never
  // exit.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (command_ > 0) {
    int status;
    while (::waitpid(command_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  command_ = -1;
}

bool HostPrinter::Open() {
  if (failed_) return false;
  if (!configured_) {
    const char* setting = std::getenv("DOS_PRINTER");
    Configure(setting != nullptr ? setting : "", WorkingDirectory());
  }
  bool opened;
  if (!setting_.empty() && setting_.front() == '|')
    opened = StartCommand(std::string_view(setting_).substr(1));
  else if (!setting_.empty())
    opened = OpenFile(setting_);
  else
    opened = OpenFile(startDirectory_ + "/" + kDefaultPrinterFile);
  // A failure sticks until the next Configure.
  failed_ = !opened;
  return opened;
}

bool HostPrinter::OpenFile(const std::string& path) {
  // Opened without blocking, so that a fifo without a reader fails instead of hanging.
  int fd;
  do fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  // Back to blocking, so that a full fifo makes a write wait instead of failing with EAGAIN.
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool HostPrinter::StartCommand(std::string_view command) {
  std::vector<std::string> words = Words(command);
  if (words.empty()) return false;
  int ends[2];
  // Close-on-exec keeps the write end out of the command, which would otherwise hold its own input
  // open.
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawnattr_init(&attributes);
  // It stays in the program's process group, so that a command that wants the terminal is
  // never stopped as a background job while the program waits for it at the end.
  sigset_t none, defaults;
  // A spawned program inherits blocked and ignored signals, so both are reset for it.
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv;
  // These pointers reach into `words`, which must stay unchanged until the spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(ends[0]);
  if (error != 0) {
    ::close(ends[1]);
    return false;
  }
  fd_ = ends[1];
  command_ = pid;
  return true;
}

}  // namespace pc
