#include "platform/host/write.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace pc {

ssize_t WriteWithoutSigpipe(int fd, const char* bytes, std::size_t count) {
  sigset_t pipeSignal, old;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
  ssize_t put;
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

}  // namespace pc
