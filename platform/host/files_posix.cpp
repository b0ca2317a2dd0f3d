// The host file system through POSIX calls. Each call's failure is turned into a HostError
// where it happens; nothing here knows a DOS rule.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/host/host_paths.h"
#include "platform/host/internal/read_ahead.h"
#include "platform/host/internal/write_behind.h"
#include "platform/host/services.h"
#include "platform/pc/host_files.h"

namespace pc {
namespace {

struct ErrnoName {
  int number;
  HostError error;
};

constexpr ErrnoName kErrnoNames[] = {
    {ENOENT, HostError::kNotFound},      {ENOTDIR, HostError::kNotDirectory},
    {EISDIR, HostError::kIsDirectory},   {EEXIST, HostError::kExists},
    {ENOTEMPTY, HostError::kExists},     {EACCES, HostError::kAccessDenied},
    {EPERM, HostError::kAccessDenied},   {EROFS, HostError::kAccessDenied},
    {ETXTBSY, HostError::kAccessDenied}, {EBUSY, HostError::kAccessDenied},
    {ELOOP, HostError::kNotRegular},     {ENXIO, HostError::kNotRegular},
    {ENOSPC, HostError::kNoSpace},       {EDQUOT, HostError::kNoSpace},
    {EFBIG, HostError::kNoSpace},        {EMFILE, HostError::kTooManyOpen},
    {ENFILE, HostError::kTooManyOpen},   {ENOMEM, HostError::kNoMemory},
    {EXDEV, HostError::kCrossDevice},    {EINVAL, HostError::kInvalid},
    {EBADF, HostError::kInvalid},        {ENOSYS, HostError::kUnsupported},
    {EOPNOTSUPP, HostError::kUnsupported}, {ENAMETOOLONG, HostError::kNameTooLong},
};

// The kind of an errno, which the error keeps beside it.
HostError FromErrno(int number) {
  for (const ErrnoName& name : kErrnoNames)
    if (name.number == number) return HostError(name.error, number);
  return HostError(HostError::kIoError, number);
}

HostError LastError() { return FromErrno(errno); }

// Who runs the program, asked once.
struct Identity {
  uid_t user = ::geteuid();
  gid_t group = ::getegid();
};

const Identity& Me() {
  static const Identity identity;
  return identity;
}

HostEntryType TypeOf(unsigned char type) {
  switch (type) {
    case DT_REG: return HostEntryType::kRegular;
    case DT_DIR: return HostEntryType::kDirectory;
    case DT_LNK: return HostEntryType::kLink;
    case DT_UNKNOWN: return HostEntryType::kUnknown;
    default: return HostEntryType::kOther;
  }
}

int SyncDescriptor(int fd) {
  int result;
  do result = ::fsync(fd);
  while (result != 0 && errno == EINTR);
  return result;
}

void Describe(const struct stat& st, HostEntryInfo& info) {
  if (S_ISREG(st.st_mode))
    info.kind = HostKind::kRegular;
  else if (S_ISDIR(st.st_mode))
    info.kind = HostKind::kDirectory;
  else
    info.kind = HostKind::kOther;
  info.size = st.st_size < 0 ? 0 : static_cast<uint64_t>(st.st_size);
  info.modified = st.st_mtim.tv_sec;
  info.permissions = st.st_mode & 07777;
  info.device = st.st_dev;
  info.inode = st.st_ino;
  info.link = false;
}

constexpr int OpenFlags(HostAccess access) {
  switch (access) {
    case HostAccess::kRead: return O_RDONLY;
    case HostAccess::kWrite: return O_WRONLY;
    case HostAccess::kReadWrite: return O_RDWR;
  }
  return O_RDONLY;
}

int OpenRetrying(const char* path, int flags, mode_t mode) {
  int fd;
  do fd = ::open(path, flags | O_CLOEXEC | O_NONBLOCK, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// A descriptor of the directory itself, for what is asked of it rather than read from it: a
// path too long for one call is walked one component at a time. -1 with errno on failure.
int OpenDirectoryHandle(const std::string& path) {
  constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  int fd = ::open(path.c_str(), kFlags);
  if (fd >= 0 || errno != ENAMETOOLONG) return fd;
  fd = ::open(path.front() == '/' ? "/" : ".", kFlags);
  for (std::size_t start = 0; fd >= 0 && start < path.size();) {
    std::size_t end = std::min(path.find('/', start), path.size());
    std::string component = path.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    int next = ::openat(fd, component.c_str(), kFlags);
    int error = errno;
    ::close(fd);
    errno = error;
    fd = next;
  }
  return fd;
}

// Pre: `fd` was opened with O_NONBLOCK. Keeps it only when it is a regular file, and then
// makes it blocking again (regular files never block anyway).
HostError KeepRegularOnly(int fd, int& file) {
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    HostError error = LastError();
    ::close(fd);
    return error;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return S_ISDIR(st.st_mode) ? HostError(HostError::kIsDirectory, EISDIR) : HostError::kNotRegular;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    HostError error = LastError();
    ::close(fd);
    return error;
  }
  file = fd;
  return HostError::kNone;
}

// Files from this size on are read ahead, and written behind once that much is written: below
// it a thread costs more than it saves.
constexpr off_t kReadAheadFrom = 512 << 10;
constexpr std::size_t kWriteBehindFrom = 256 << 10;

class PosixFiles final : public HostFiles {
 public:
  HostError ListDirectory(const std::string& path, HostListing& listing) override {
    listing.entries.clear();
    DIR* directory = ::opendir(path.c_str());
    if (directory == nullptr) return LastError();
    errno = 0;
    while (const dirent* entry = ::readdir(directory)) {
      const char* name = entry->d_name;
      bool dots = name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
      if (!dots) listing.entries.push_back(HostListedEntry{name, TypeOf(entry->d_type)});
      errno = 0;
    }
    HostError error = errno == 0 ? HostError::kNone : LastError();
    ::closedir(directory);
    return error;
  }

  HostError StatDirectory(const std::string& path, HostDirectoryStamp& stamp) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return LastError();
    if (!S_ISDIR(st.st_mode)) return HostError(HostError::kNotDirectory, ENOTDIR);
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    return HostError::kNone;
  }

  HostError Stat(const std::string& path, HostEntryInfo& info) override {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return LastError();
    if (!S_ISLNK(st.st_mode)) {
      Describe(st, info);
      return HostError::kNone;
    }
    struct stat target;
    if (::stat(path.c_str(), &target) == 0) {
      Describe(target, info);
      info.link = true;
      return HostError::kNone;
    }
    // A link that leads nowhere is still an entry of its directory.
    Describe(st, info);
    info.kind = HostKind::kOther;
    info.size = 0;
    info.link = true;
    return HostError::kNone;
  }

  HostError MayWrite(const std::string& path) override {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? HostError::kNone : LastError();
  }

  HostError Open(const std::string& path, HostAccess access, int& file) override {
    int fd = OpenRetrying(path.c_str(), OpenFlags(access), 0);
    if (fd < 0) return LastError();
    HostError error = KeepRegularOnly(fd, file);
    if (error == HostError::kNone && access == HostAccess::kRead) reading_[file] = Reading{};
    return error;
  }

  HostError Create(const std::string& path, bool exclusive, int& file) override {
    int flags = O_RDWR | O_CREAT | (exclusive ? O_EXCL : 0);
    int fd = OpenRetrying(path.c_str(), flags, 0666);
    if (fd < 0) return LastError();
    HostError error = KeepRegularOnly(fd, file);
    if (error != HostError::kNone) return error;
    writing_[file] = Writing{};
    // Emptied only once it is known to be a regular file, so a fifo or device is never touched.
    // A file that is empty already is left alone: emptying it would make ext4 write the whole
    // new contents out at the close (its guard for files replaced by truncation).
    struct stat st;
    bool empty = ::fstat(file, &st) == 0 && st.st_size == 0;
    if (!exclusive && !empty && ::ftruncate(file, 0) != 0) {
      error = LastError();
      ::close(file);
      return error;
    }
    return HostError::kNone;
  }

  HostError Read(int file, void* buffer, std::size_t count, std::size_t& done) override {
    done = 0;
    if (ReadAhead* ahead = ReadAheadFor(file)) {
      int error = ahead->Take(buffer, count, done);
      return error == 0 ? HostError::kNone : FromErrno(error);
    }
    auto* bytes = static_cast<char*>(buffer);
    while (done < count) {
      ssize_t got = ::read(file, bytes + done, count - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return LastError();
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    return HostError::kNone;
  }

  HostError Write(int file, const void* buffer, std::size_t count, std::size_t& done) override {
    done = 0;
    auto writing = writing_.find(file);
    if (writing != writing_.end() && writing->second.behind) {
      if (int error = writing->second.behind->Put(buffer, count); error != 0) return FromErrno(error);
      done = count;
      return HostError::kNone;
    }
    HostError error = WriteNow(file, buffer, count, done);
    // A file that has grown large is written behind the program from now on.
    if (writing != writing_.end() && (writing->second.written += done) >= kWriteBehindFrom && error == HostError::kNone)
      writing->second.behind = std::make_unique<WriteBehind>(file);
    return error;
  }

  HostError WriteNow(int file, const void* buffer, std::size_t count, std::size_t& done) {
    const auto* bytes = static_cast<const char*>(buffer);
    while (done < count) {
      ssize_t put = ::write(file, bytes + done, count - done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return LastError();
      if (put == 0) return HostError(HostError::kNoSpace, ENOSPC);
      done += static_cast<std::size_t>(put);
    }
    return HostError::kNone;
  }

  HostError Seek(int file, int64_t offset, HostOrigin origin, uint64_t& position) override {
    StopReadingAhead(file);
    if (HostError error = FinishWriting(file); error != HostError::kNone) return error;
    int whence = origin == HostOrigin::kStart ? SEEK_SET : origin == HostOrigin::kCurrent ? SEEK_CUR : SEEK_END;
    off_t at = ::lseek(file, static_cast<off_t>(offset), whence);
    if (at < 0) return LastError();
    position = static_cast<uint64_t>(at);
    return HostError::kNone;
  }

  HostError Truncate(int file, uint64_t length) override {
    if (HostError error = FinishWriting(file); error != HostError::kNone) return error;
    int result;
    do result = ::ftruncate(file, static_cast<off_t>(length));
    while (result != 0 && errno == EINTR);
    return result == 0 ? HostError::kNone : LastError();
  }

  HostError StatOpen(int file, HostEntryInfo& info) override {
    if (HostError error = FinishWriting(file); error != HostError::kNone) return error;
    struct stat st;
    if (::fstat(file, &st) != 0) return LastError();
    Describe(st, info);
    return HostError::kNone;
  }

  HostError SetModified(int file, int64_t seconds) override {
    // The time comes after every write, or a late write would change it again.
    if (HostError error = FinishWriting(file); error != HostError::kNone) return error;
    struct timespec times[2];
    times[0].tv_sec = static_cast<time_t>(seconds);
    times[0].tv_nsec = 0;
    times[1] = times[0];
    return ::futimens(file, times) == 0 ? HostError::kNone : LastError();
  }

  HostError Sync(int file) override {
    if (HostError error = FinishWriting(file); error != HostError::kNone) return error;
    return SyncDescriptor(file) == 0 ? HostError::kNone : LastError();
  }

  HostError Close(int file) override {
    StopReadingAhead(file);
    reading_.erase(file);
    HostError written = FinishWriting(file);
    writing_.erase(file);
    if (written != HostError::kNone) {
      ::close(file);
      return written;
    }
    // After close(2) fails with EINTR the descriptor is gone on Linux: never retry.
    if (::close(file) != 0 && errno != EINTR) return LastError();
    return HostError::kNone;
  }

  HostError Remove(const std::string& path) override {
    return ::unlink(path.c_str()) == 0 ? HostError::kNone : LastError();
  }

  HostError RenameNoReplace(const std::string& from, const std::string& to) override {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
      return HostError::kNone;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return LastError();
    // A file system without the no-replace rename: a new link fails on an existing name,
    // and only then is the old name dropped. Directories cannot be linked and stay put.
    if (::link(from.c_str(), to.c_str()) != 0)
      return errno == EPERM ? HostError(HostError::kUnsupported, EPERM) : LastError();
    if (::unlink(from.c_str()) != 0) {
      HostError error = LastError();
      ::unlink(to.c_str());
      return error;
    }
    return HostError::kNone;
  }

  HostError Replace(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) == 0) return HostError::kNone;
    if (errno != EXDEV) return LastError();
    return ReplaceAcrossFileSystems(from, to);
  }

  HostError MayReplace(const std::string& path) override {
    struct stat entry, directory;
    if (::lstat(path.c_str(), &entry) != 0) return LastError();
    if (::stat(HostDirectoryOf(path).c_str(), &directory) != 0) return LastError();
    // The superuser may replace anything a sticky directory holds.
    bool owner = Me().user == 0 || entry.st_uid == Me().user || directory.st_uid == Me().user;
    return (directory.st_mode & S_ISVTX) == 0 || owner ? HostError::kNone : HostError(HostError::kAccessDenied, EPERM);
  }

  HostError SyncDirectory(const std::string& path) override {
    int fd = OpenRetrying(path.c_str(), O_RDONLY | O_DIRECTORY, 0);
    if (fd < 0) return LastError();
    HostError error = SyncDescriptor(fd) == 0 ? HostError::kNone : LastError();
    ::close(fd);
    return error;
  }

  HostError SetPermissions(const std::string& path, uint32_t permissions) override {
    return ::chmod(path.c_str(), static_cast<mode_t>(permissions)) == 0 ? HostError::kNone : LastError();
  }

  HostError FreeSpace(const std::string& path, uint64_t& available, uint64_t& total) override {
    int fd = OpenDirectoryHandle(path);
    if (fd < 0) return LastError();
    struct statvfs fs;
    int result = ::fstatvfs(fd, &fs);
    int error = errno;
    ::close(fd);
    if (result != 0) return FromErrno(error);
    available = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
    total = static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize;
    return HostError::kNone;
  }

  HostError CanonicalPath(const std::string& path, std::string& canonical) override {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return LastError();
    canonical = resolved;
    std::free(resolved);
    return HostError::kNone;
  }

 private:
  // A file opened for reading, read ahead once it has shown itself large.
  struct Reading {
    bool asked = false;  // whether it is large enough was asked
    std::unique_ptr<ReadAhead> ahead;
  };

  // The read-ahead of a large file opened for reading, started at its first read; nullptr for
  // any other file.
  ReadAhead* ReadAheadFor(int file) {
    auto found = reading_.find(file);
    if (found == reading_.end()) return nullptr;
    Reading& reading = found->second;
    if (!reading.asked) {
      reading.asked = true;
      struct stat st;
      if (::fstat(file, &st) == 0 && st.st_size >= kReadAheadFrom) reading.ahead = std::make_unique<ReadAhead>(file);
    }
    return reading.ahead.get();
  }

  // Back to plain reads from where the program's reading stands.
  void StopReadingAhead(int file) {
    auto found = reading_.find(file);
    if (found == reading_.end() || !found->second.ahead) return;
    found->second.ahead->Stop();
    found->second.ahead.reset();
  }

  std::unordered_map<int, Reading> reading_;  // by descriptor

  // A file this program made, written behind it once it has shown itself large.
  struct Writing {
    std::size_t written = 0;
    std::unique_ptr<WriteBehind> behind;
  };

  // Every byte handed over is written; the first write that failed, if one did.
  HostError FinishWriting(int file) {
    auto found = writing_.find(file);
    if (found == writing_.end() || !found->second.behind) return HostError::kNone;
    int error = found->second.behind->Finish();
    found->second.behind.reset();
    found->second.written = 0;
    return error == 0 ? HostError::kNone : FromErrno(error);
  }

  std::unordered_map<int, Writing> writing_;  // by descriptor

  // `from` and `to` lie on two file systems: the bytes go to a new file beside `to`, which
  // is flushed and then renamed over `to`; only then is `from` removed.
  HostError ReplaceAcrossFileSystems(const std::string& from, const std::string& to) {
    int source = OpenRetrying(from.c_str(), O_RDONLY, 0);
    if (source < 0) return LastError();
    struct stat st;
    if (::fstat(source, &st) != 0) {
      HostError error = LastError();
      ::close(source);
      return error;
    }
    std::string directory = HostDirectoryOf(to);
    std::string temporary;
    int target = -1;
    for (int attempt = 0; attempt < 100 && target < 0; ++attempt) {
      temporary = directory + "/.replace-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
      target = OpenRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, st.st_mode & 07777);
      if (target < 0 && errno != EEXIST) break;
    }
    if (target < 0) {
      HostError error = LastError();
      ::close(source);
      return error;
    }
    HostError error = CopyBytes(source, target);
    if (error == HostError::kNone && ::fchmod(target, st.st_mode & 07777) != 0) error = LastError();
    if (error == HostError::kNone && SyncDescriptor(target) != 0) error = LastError();
    ::close(source);
    if (::close(target) != 0 && error == HostError::kNone) error = LastError();
    if (error == HostError::kNone && ::rename(temporary.c_str(), to.c_str()) != 0) error = LastError();
    if (error != HostError::kNone) {
      ::unlink(temporary.c_str());
      return error;
    }
    ::unlink(from.c_str());
    return HostError::kNone;
  }

  HostError CopyBytes(int source, int target) {
    char buffer[65536];
    for (;;) {
      std::size_t got = 0;
      if (HostError error = Read(source, buffer, sizeof buffer, got); error != HostError::kNone) return error;
      if (got == 0) return HostError::kNone;
      std::size_t put = 0;
      if (HostError error = Write(target, buffer, got, put); error != HostError::kNone) return error;
    }
  }
};

}  // namespace

HostFiles& PosixHostFiles() {
  static PosixFiles files;
  return files;
}

}  // namespace pc
