/*
 * Moves past whatever each write accepts until nothing is left; an error other than an
 * interruption or a full descriptor, or a write of zero bytes, ends the loop.
 */
#include "platform/terminal/write.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace pc {

bool WriteAll(int fd, const char* bytes, std::size_t count) {
  int savedErrno = errno;  // a signal handler must leave errno as it found it
  bool written = true;
  while (count > 0) {
    ssize_t n = write(fd, bytes, count);
    if (n > 0) {
      bytes += n;
      count -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};
      // Up to 100 ms for room, then another try.
      poll(&ready, 1, 100);
    } else {
      written = false;
      break;
    }
  }
  errno = savedErrno;
  return written;
}

}  // namespace pc
