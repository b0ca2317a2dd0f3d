/*
 * Builds a throwaway directory tree on the host for a test, fills it with files, links, fifos and
 * sockets, and reads it back. Callers give paths relative to the root, and HostPath turns them
 * into host paths before a system call sees them. The constructor picks the root and the
 * destructor deletes it, so the object must outlive whatever still uses the tree. StartDos hands
 * the same root to DOS as its drives, so what the helpers make is what the program finds there.
 */
#include "platform/testing/scripted_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "platform/dos/dos.h"
#include "platform/host/host_paths.h"

namespace pc {
namespace {

// The message ends with the text for errno, so this suits only failures of calls that set it.
[[noreturn]] void Fail(std::string_view what, const std::string& path) {
  throw std::runtime_error(std::string(what) + " " + path + ": " + std::strerror(errno));
}

// Removes a tree without following links, giving directories back the permissions a test may
// have taken away.
void RemoveTree(const std::string& path) {
  struct stat st;
  // lstat looks at a link itself, so a link to a directory takes the unlink branch and its target
  // stays untouched.
  if (::lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    ::chmod(path.c_str(), 0700);
    if (DIR* directory = ::opendir(path.c_str())) {
      // The names are gathered and the directory closed before anything is deleted: removing
      // entries during readdir leaves open which ones it still returns, and an open handle at each
      // level would use up descriptors in a deep tree.
      std::vector<std::string> names;
      while (const dirent* entry = ::readdir(directory)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
      }
      ::closedir(directory);
      for (const std::string& name : names) RemoveTree(path + "/" + name);
    }
    ::rmdir(path.c_str());
  } else {
    ::unlink(path.c_str());
  }
}

std::string TemporaryBase() {
  const char* base = std::getenv("TMPDIR");
  // A relative TMPDIR counts as unset, because the root must stay valid if the working directory
  // changes.
  std::string path = base != nullptr && base[0] == '/' ? base : "/tmp";
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

ScriptedDisk::ScriptedDisk() {
  // A short name, so that the tree's DOS form stays within DOS's limits.
  std::string pattern = TemporaryBase() + "/d" + "XXXXXX";
  // mkdtemp writes the chosen name over the X's in place, so it needs a writable copy ending in a
  // null byte.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) Fail("cannot make the test directory", pattern);
  root_ = buffer.data();
}

ScriptedDisk::~ScriptedDisk() { RemoveTree(root_); }

std::string ScriptedDisk::HostPath(std::string_view relative) const {
  if (relative.empty()) return root_;
  return root_ + "/" + std::string(relative);
}

void ScriptedDisk::MakeParents(std::string_view relative) const {
  // A name without a slash lies directly in the root, which the constructor has already made.
  if (relative.find('/') != std::string_view::npos) MakeDirectory(HostDirectoryOf(relative));
}

void ScriptedDisk::MakeDirectory(std::string_view relative) const {
  std::string path = root_;
  std::size_t start = 0;
  while (start < relative.size()) {
    // For "a/b" the first pass makes root/a and the second root/a/b; find then gives npos, which
    // min cuts to the length, so start passes the end and the loop stops. An empty path makes
    // nothing.
    std::size_t end = std::min(relative.find('/', start), relative.size());
    path += "/" + std::string(relative.substr(start, end - start));
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) Fail("cannot make directory", path);
    start = end + 1;
  }
}

void ScriptedDisk::MakeFile(std::string_view relative, std::string_view contents) const {
  MakeParents(relative);
  std::string path = HostPath(relative);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot make file", path);
  std::size_t done = 0;
  // write may take fewer bytes than asked: if it takes 4096 of 10000, the next pass offers the
  // remaining 5904 from offset 4096.
  while (done < contents.size()) {
    ssize_t put = ::write(fd, contents.data() + done, contents.size() - done);
    if (put <= 0) {
      ::close(fd);
      Fail("cannot write file", path);
    }
    done += static_cast<std::size_t>(put);
  }
  // Some file systems report a failed write only at close.
  if (::close(fd) != 0) Fail("cannot close file", path);
}

void ScriptedDisk::MakeReadOnlyFile(std::string_view relative, std::string_view contents) const {
  MakeFile(relative, contents);
  // Must come after the contents are written, since an ordinary user cannot open a read-only file
  // for writing.
  MakeReadOnly(relative);
}

void ScriptedDisk::MakeFifo(std::string_view relative) const {
  MakeParents(relative);
  std::string path = HostPath(relative);
  if (::mkfifo(path.c_str(), 0644) != 0) Fail("cannot make fifo", path);
}

void ScriptedDisk::MakeSocket(std::string_view relative) const {
  MakeParents(relative);
  std::string path = HostPath(relative);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path needs one byte more for its terminating null, hence >=. No system call has failed
  // here, so errno has nothing to add and Fail is not used.
  if (path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) Fail("cannot make a socket for", path);
  int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  ::close(fd);
  if (bound != 0) Fail("cannot bind socket", path);
}

void ScriptedDisk::Rename(std::string_view from, std::string_view to) const {
  std::string source = HostPath(from);
  if (::rename(source.c_str(), HostPath(to).c_str()) != 0) Fail("cannot rename", source);
}

void ScriptedDisk::Remove(std::string_view relative) const {
  std::string path = HostPath(relative);
  if (::unlink(path.c_str()) != 0) Fail("cannot remove", path);
}

void ScriptedDisk::MakeSymlink(std::string_view relative, std::string_view target) const {
  MakeParents(relative);
  std::string path = HostPath(relative);
  if (::symlink(std::string(target).c_str(), path.c_str()) != 0) Fail("cannot make link", path);
}

void ScriptedDisk::MakeReadOnly(std::string_view relative) const {
  std::string path = HostPath(relative);
  struct stat st;
  // The mask clears the write bits of user, group and others and keeps the rest: 0644 becomes
  // 0444.
  if (::stat(path.c_str(), &st) != 0 || ::chmod(path.c_str(), st.st_mode & 07555) != 0)
    Fail("cannot make read-only", path);
}

void ScriptedDisk::SetTime(std::string_view relative, int year, int month, int day, int hour, int minute,
                           int second) const {
  std::tm local{};
  // tm counts years from 1900 and months from 0, so March 1991 is stored as 91 and 2.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving time applies on that date.
  local.tm_isdst = -1;
  SetTime(relative, static_cast<int64_t>(std::mktime(&local)));
}

void ScriptedDisk::SetTime(std::string_view relative, int64_t secondsSince1970) const {
  std::string path = HostPath(relative);
  struct timespec times[2];
  times[0].tv_sec = static_cast<time_t>(secondsSince1970);
  times[0].tv_nsec = 0;
  // Access and modification time are set alike; a link gets the time itself, not its target.
  times[1] = times[0];
  if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) Fail("cannot set the time of", path);
}

bool ScriptedDisk::Exists(std::string_view relative) const {
  struct stat st;
  return ::lstat(HostPath(relative).c_str(), &st) == 0;
}

std::string ScriptedDisk::ReadBack(std::string_view relative) const {
  std::string path = HostPath(relative);
  // Without O_NONBLOCK, opening a fifo that has no writer would block the test for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) Fail("cannot open", path);
  std::string contents;
  char buffer[4096];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      Fail("cannot read", path);
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return contents;
}

std::vector<std::string> ScriptedDisk::Names(std::string_view relative) const {
  std::string path = HostPath(relative);
  DIR* directory = ::opendir(path.c_str());
  if (directory == nullptr) Fail("cannot list", path);
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(directory)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(directory);
  // readdir promises no order; sorting by byte value gives tests a fixed one, with "B" before "a".
  std::sort(names.begin(), names.end());
  return names;
}

int64_t ScriptedDisk::ModifiedTime(std::string_view relative) const {
  std::string path = HostPath(relative);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) Fail("cannot read the time of", path);
  return st.st_mtim.tv_sec;
}

void ScriptedDisk::StartDos(std::string_view drives, std::string_view workingDirectory,
                            dos::Version version) const {
  std::string mapping;
  while (!drives.empty()) {
    std::size_t end = std::min(drives.find(';'), drives.size());
    std::string_view entry = drives.substr(0, end);
    // The last entry has no semicolon after it, so the count is held to what is left.
    drives.remove_prefix(std::min(end + 1, drives.size()));
    std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) continue;
    if (!mapping.empty()) mapping.push_back(';');
    // With the root /tmp/dX, "C=;D=sub" becomes "C=/tmp/dX;D=/tmp/dX/sub"; an entry without an
    // equals sign is dropped.
    mapping += std::string(entry.substr(0, equals + 1)) + HostPath(entry.substr(equals + 1));
  }
  dos::Start(dos::Settings{mapping, HostPath(workingDirectory), version});
}

}  // namespace pc
