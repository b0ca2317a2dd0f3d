#include "platform/host/write.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

namespace pc {

int WriteWhole(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t n = write(fd, bytes, count);
    if (n > 0) {
      bytes += n;
      count -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};
      poll(&ready, 1, 100);
    } else {
      return n < 0 ? errno : EIO;
    }
  }
  return 0;
}

bool WriteAll(int fd, const char* bytes, std::size_t count) {
  int savedErrno = errno;  // a signal handler must leave errno as it found it
  bool written = WriteWhole(fd, bytes, count) == 0;
  errno = savedErrno;
  return written;
}

namespace {

// Set once SIGPIPE is ignored: a write then raises none, and needs no mask around it.
volatile sig_atomic_t sigpipeIgnored = 0;

}  // namespace

void IgnoreSigpipe() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGPIPE, &action, nullptr) == 0) sigpipeIgnored = 1;
}

ssize_t WriteWithoutSigpipe(int fd, const char* bytes, std::size_t count) {
  ssize_t put;
  if (sigpipeIgnored) {
    do put = ::write(fd, bytes, count);
    while (put < 0 && errno == EINTR);
    return put;
  }
  sigset_t pipeSignal, old;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
  do put = ::write(fd, bytes, count);
  while (put < 0 && errno == EINTR);
  int saved = errno;
  // The signal this write raised is taken away; one sent from outside stays for its handler.
  if (put < 0 && saved == EPIPE && !wasPending) {
    const struct timespec now = {0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
  return put;
}

std::string ProgramMessage(std::string_view text) {
  std::string line = program_invocation_short_name;
  line += ": ";
  line += text;
  return line;
}

}  // namespace pc
