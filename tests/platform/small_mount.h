// A small tmpfs of its own, mounted on a directory of a test's disk while the test runs: a disk
// that is full after a few blocks, or one that is read-only. Mounting needs the superuser, as
// the tests run in CI; where it cannot be mounted the constructor throws, and the test fails.
#pragma once

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace pc {

class SmallMount {
 public:
  // Mounts `bytes` of tmpfs on `path`, made when it is not there.
  SmallMount(const std::string& path, std::size_t bytes) : path_(path) {
    ::mkdir(path.c_str(), 0755);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0)
      throw std::runtime_error("cannot mount a tmpfs on " + path + " (the test needs root): " + std::strerror(errno));
  }
  ~SmallMount() { ::umount2(path_.c_str(), MNT_DETACH); }
  SmallMount(const SmallMount&) = delete;
  SmallMount& operator=(const SmallMount&) = delete;

  // From now on nothing can be written there.
  void MakeReadOnly() const {
    if (::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      throw std::runtime_error("cannot remount " + path_ + " read-only: " + std::strerror(errno));
  }

 private:
  std::string path_;
};

}  // namespace pc
