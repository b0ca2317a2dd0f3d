#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/descriptor.h"
#include "platform/host/host_paths.h"
#include "platform/host/printer.h"
#include "platform/host/quoting.h"
#include "platform/host/services.h"
#include "platform/host/write.h"
#include "platform/pc/host_files.h"
#include "platform/pc/machine.h"

extern char** environ;

namespace pc {
namespace {

constexpr const char* kDefaultPrinterFile = "PRN.TXT";

// Opens `name` in `directory` for appending, without blocking on a fifo; -1 with errno.
int OpenAppending(int directory, const char* name) {
  int fd;
  do fd = ::openat(directory, name, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// One line on standard error; on a terminal (whose output is raw) on a line of its own.
void ReportOnStandardError(std::string_view line) {
  bool terminal = ::isatty(STDERR_FILENO) == 1;
  std::string text = terminal ? "\r\n" : "";
  text += ProgramMessage(line);
  text += terminal ? "\r\n" : "\n";
  WriteAll(STDERR_FILENO, text);
}

}  // namespace

HostPrinter::HostPrinter() : report_(&ReportOnStandardError) {}

HostPrinter::~HostPrinter() { Close(); }

void HostPrinter::SetReport(Report report) { report_ = report; }

void HostPrinter::Configure(std::string_view setting, std::string_view startDirectory) {
  Close();
  setting_ = std::string(setting);
  startDirectory_ = std::string(startDirectory);
  configured_ = true;
  failed_ = false;
}

bool HostPrinter::Write(std::string_view bytes) {
  if (failed_) return false;
  if (fd_ < 0) {
    if (int error = Open()) {
      SwitchOff(error);
      return false;
    }
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = WriteWithoutSigpipe(fd_, bytes.data() + done, bytes.size() - done);
    if (put <= 0) {
      // A write that takes zero bytes sets no errno, so EIO stands in for it.
      SwitchOff(put < 0 ? errno : EIO);
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

void HostPrinter::SwitchOff(int error) {
  failed_ = true;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  std::string target = !setting_.empty() ? setting_ : startDirectory_ + "/" + kDefaultPrinterFile;
  report_("the printer (" + ShellQuoted(target) + ") cannot be written: " + std::strerror(error) +
          "; printing is off for the rest of the run");
}

void HostPrinter::Close() {
  // Closing the pipe gives the command its end of input; waiting first would hang with a command
  // that reads to the end.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (command_ > 0) {
    int status;
    while (::waitpid(command_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  command_ = -1;
}

int HostPrinter::Open() {
  if (!configured_) {
    const char* setting = std::getenv("DOS_PRINTER");
    Configure(setting != nullptr ? setting : "", WorkingDirectory());
  }
  if (!setting_.empty() && setting_.front() == '|') return StartCommand(std::string_view(setting_).substr(1));
  if (!setting_.empty()) return OpenFile(setting_);
  // Without a start-up directory there is no default file, never one in another directory.
  if (startDirectory_.empty()) return ENOENT;
  return OpenFile(startDirectory_ + "/" + kDefaultPrinterFile);
}

int HostPrinter::OpenFile(const std::string& path) {
  // Opened without blocking, so that a fifo without a reader fails instead of hanging.
  int fd = OpenAppending(AT_FDCWD, path.c_str());
  int directory = -1;
  // In a directory deeper than one call can name (a start-up directory, most often), from the
  // directory itself.
  if (fd < 0 && errno == ENAMETOOLONG &&
      PosixHostFiles().OpenDirectory(HostDirectoryOf(path), directory) == HostError::kNone) {
    HostFile held(PosixHostFiles(), directory);
    fd = OpenAppending(held.Get(), std::string(HostNameOf(path)).c_str());
    int error = errno;
    held.Close();
    errno = error;
  }
  if (fd < 0) return errno;
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    int error = errno;
    ::close(fd);
    return error;
  }
  fd_ = fd;
  return 0;
}

int HostPrinter::StartCommand(std::string_view command) {
  std::vector<std::string> words = CommandWords(command);
  if (words.empty()) return ENOENT;
  int ends[2];
  // Both ends close on exec; only the copy made on standard input below reaches the command. Were
  // the write end inherited, the command would hold its own pipe open and never see the end of its
  // input.
  if (::pipe2(ends, O_CLOEXEC) != 0) return errno;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawnattr_init(&attributes);
  // It stays in the program's process group, so that a command that wants the terminal is
  // never stopped as a background job while the program waits for it at the end.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // Ignored signals stay ignored across exec, so these are put back to their defaults for the
  // command.
  for (int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // The pointers lead into words, which must stay unchanged until the spawn; the null ends the
  // list.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // Looks a bare name up in PATH, and returns the error number itself instead of setting errno.
  int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(ends[0]);
  if (error != 0) {
    ::close(ends[1]);
    return error;
  }
  fd_ = ends[1];
  command_ = pid;
  return 0;
}

}  // namespace pc
