// Writing to a host descriptor that may be a pipe whose reader has gone.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace pc {

// One write(2) with SIGPIPE held back: a pipe without a reader makes the write fail with
// EPIPE instead of ending the program. Goes on after interruptions; the result and errno are
// write's.
ssize_t WriteWithoutSigpipe(int fd, const char* bytes, std::size_t count);

}  // namespace pc
