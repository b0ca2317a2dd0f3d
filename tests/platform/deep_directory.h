// A real directory whose path is longer than PATH_MAX, below a test's disk: made and removed
// one component at a time, since no single call can name it.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

namespace pc {

class DeepDirectory {
 public:
  // Below the existing directory `base`, deep enough that its absolute path passes PATH_MAX.
  explicit DeepDirectory(const std::string& base) : base_(base) {
    int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + base);
    while (base.size() + relative_.size() <= PATH_MAX) {
      if (::mkdirat(fd, kComponent.c_str(), 0700) != 0) break;
      int next = ::openat(fd, kComponent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(fd);
      fd = next;
      if (fd < 0) break;
      relative_ += (relative_.empty() ? "" : "/") + kComponent;
    }
    if (fd >= 0) ::close(fd);
    if (base.size() + relative_.size() <= PATH_MAX) throw std::runtime_error("cannot make a deep directory");
  }
  ~DeepDirectory() {
    int fd = ::open(base_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    RemoveBelow(fd, kComponent);
    ::close(fd);
  }
  DeepDirectory(const DeepDirectory&) = delete;
  DeepDirectory& operator=(const DeepDirectory&) = delete;

  // The path below the base, and the whole path.
  const std::string& Relative() const { return relative_; }
  std::string Path() const { return base_ + "/" + relative_; }

  // A file in the deep directory, and what one there holds ("<none>" when there is none).
  void MakeFile(const std::string& name, const std::string& contents) const {
    int directory = OpenDeep();
    int fd = ::openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::close(directory);
    if (fd < 0 || ::write(fd, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size()))
      throw std::runtime_error("cannot make " + name + " in the deep directory");
    ::close(fd);
  }
  std::string ReadBack(const std::string& name) const {
    int directory = OpenDeep();
    int fd = ::openat(directory, name.c_str(), O_RDONLY | O_CLOEXEC);
    ::close(directory);
    if (fd < 0) return "<none>";
    std::string contents(1 << 16, '\0');
    ssize_t got = ::read(fd, contents.data(), contents.size());
    ::close(fd);
    return contents.substr(0, got < 0 ? 0 : static_cast<std::size_t>(got));
  }

 private:
  // Removes the entry `name` of the directory `fd`, and everything below it.
  static void RemoveBelow(int fd, const std::string& name) {
    int below = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (below < 0) {
      ::unlinkat(fd, name.c_str(), 0);
      return;
    }
    std::vector<std::string> children;
    if (DIR* directory = ::fdopendir(::dup(below))) {
      while (const dirent* entry = ::readdir(directory)) {
        std::string child = entry->d_name;
        if (child != "." && child != "..") children.push_back(std::move(child));
      }
      ::closedir(directory);
    }
    for (const std::string& child : children) RemoveBelow(below, child);
    ::close(below);
    ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
  }

  // The deep directory itself, reached one component at a time.
  int OpenDeep() const {
    int fd = ::open(base_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (std::size_t start = 0; fd >= 0 && start < relative_.size(); start += kComponent.size() + 1) {
      int next = ::openat(fd, kComponent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(fd);
      fd = next;
    }
    if (fd < 0) throw std::runtime_error("cannot open the deep directory");
    return fd;
  }

  inline static const std::string kComponent = std::string(250, 'd');
  std::string base_;
  std::string relative_;
};

}  // namespace pc
