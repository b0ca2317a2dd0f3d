// Writing to host descriptors: whole, from the program and from signal handlers alike; and
// to a pipe whose reader may have gone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace pc {

// Writes every byte to `fd`, going on after interruptions and short writes; false when the
// descriptor refuses them. Safe in a signal handler.
bool WriteAll(int fd, const char* bytes, std::size_t count);
inline bool WriteAll(int fd, std::string_view bytes) { return WriteAll(fd, bytes.data(), bytes.size()); }
// The same, saying why: 0 when every byte went out, else the host's error number.
int WriteWhole(int fd, const char* bytes, std::size_t count);

// One write(2) with SIGPIPE held back: a pipe without a reader makes the write fail with
// EPIPE instead of ending the program. Goes on after interruptions; the result and errno are
// write's. Once IgnoreSigpipe has run, it is the write alone.
ssize_t WriteWithoutSigpipe(int fd, const char* bytes, std::size_t count);

// SIGPIPE ignored for the rest of the run, whoever sends it, so that a write to a pipe whose
// reader has gone fails with EPIPE and the program decides what follows.
void IgnoreSigpipe();

// A line for standard error as Linux tools write it: the program's name, a colon, the text.
std::string ProgramMessage(std::string_view text);

}  // namespace pc
