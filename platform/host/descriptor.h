// Descriptors owned by whoever holds them: closed when they go, moved but never copied, handed
// on with Release, so that no way out of a function leaks one.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/pc/host_files.h"

namespace pc {

// A descriptor of the host, closed with close(2).
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  ~Descriptor() { Reset(); }

  int Get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int Release() { return std::exchange(fd_, -1); }
  // Closes what it holds (a close that fails has nothing left to give back) and takes `fd`.
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

// Pre: `fd` is a regular file opened with O_NONBLOCK (so that a fifo put in its place never
// blocked the open), which Linux ignores on one, and which is left on. A file system that heeds
// it answers a read or write EAGAIN instead of waiting: the descriptor then waits as any other,
// and true says to make the call again. Leaves errno as it found it.
inline bool WaitsFromNow(int fd) {
  const int saved = errno;
  const int flags = ::fcntl(fd, F_GETFL);
  const bool changed = flags >= 0 && (flags & O_NONBLOCK) != 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
  errno = saved;
  return changed;
}

// A file or directory opened through HostFiles, closed through them.
class HostFile {
 public:
  HostFile() = default;
  HostFile(HostFiles& files, int file) : files_(&files), file_(file) {}
  HostFile(HostFile&& other) noexcept : files_(other.files_), file_(other.Release()) {}
  HostFile& operator=(HostFile&& other) noexcept {
    if (this != &other) {
      Close();
      files_ = other.files_;
      file_ = other.Release();
    }
    return *this;
  }
  ~HostFile() { Close(); }

  int Get() const { return file_; }
  explicit operator bool() const { return file_ >= 0; }
  int Release() { return std::exchange(file_, -1); }
  // Closes it now: what the close answered (a write behind the program that failed).
  HostError Close() {
    if (file_ < 0) return HostError::kNone;
    return files_->Close(Release());
  }

 private:
  HostFiles* files_ = nullptr;
  int file_ = -1;
};

}  // namespace pc
