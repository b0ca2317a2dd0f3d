// The host file system through POSIX calls. Each call's failure is turned into a HostError
// where it happens, with the errno it gave; nothing here knows a DOS rule.
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/host/descriptor.h"
#include "platform/host/host_paths.h"
#include "platform/host/internal/read_ahead.h"
#include "platform/host/internal/read_back.h"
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

// A call that says whether the file system offers it: an errno that means it does not.
bool Unsupported(int number) { return number == EOPNOTSUPP || number == ENOSYS || number == EINVAL; }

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
  info.owner = st.st_uid;
  info.group = st.st_gid;
  info.links = st.st_nlink;
  info.link = false;
}

// What an entry is, from its own status and, for a link, the status of what it leads to (or
// the failure to find that): a link that leads nowhere is still an entry of its directory.
void DescribeEntry(const struct stat& entry, const struct stat* target, HostEntryInfo& info) {
  if (!S_ISLNK(entry.st_mode)) {
    Describe(entry, info);
    return;
  }
  if (target != nullptr) {
    Describe(*target, info);
  } else {
    Describe(entry, info);
    info.kind = HostKind::kOther;
    info.size = 0;
  }
  info.link = true;
}

constexpr int OpenFlags(HostAccess access) {
  switch (access) {
    case HostAccess::kRead: return O_RDONLY;
    case HostAccess::kWrite: return O_WRONLY;
    case HostAccess::kReadWrite: return O_RDWR;
  }
  return O_RDONLY;
}

// Opens relative to `directory` (AT_FDCWD for the working directory), never blocking on a
// fifo, and never handed on to a program started later.
Descriptor OpenRetrying(int directory, const char* path, int flags, mode_t mode) {
  int fd;
  do fd = ::openat(directory, path, flags | O_CLOEXEC | O_NONBLOCK, mode);
  while (fd < 0 && errno == EINTR);
  return Descriptor(fd);
}

// A descriptor of the directory itself, for what is asked of it rather than read from it: a
// path too long for one call is walked one component at a time. Empty with errno on failure.
Descriptor OpenDirectoryHandle(const std::string& path) {
  constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  Descriptor fd(::open(path.c_str(), kFlags));
  if (fd || errno != ENAMETOOLONG) return fd;
  fd.Reset(::open(path.front() == '/' ? "/" : ".", kFlags));
  for (std::size_t start = 0; fd && start < path.size();) {
    std::size_t end = std::min(path.find('/', start), path.size());
    std::string component = path.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    Descriptor next(::openat(fd.Get(), component.c_str(), kFlags));
    int error = errno;
    fd = std::move(next);
    errno = error;
  }
  return fd;
}

// The path by which the kernel reopens an open descriptor, whatever name it has, or none.
std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Whether descriptors can be reached by their paths (/proc is mounted): an unnamed file can
// be given a name and be reopened only so, unless the process is privileged.
bool DescriptorsHavePaths() {
  static const bool mounted = ::access("/proc/self/fd", X_OK) == 0;
  return mounted;
}

// What an open that may have reached anything refuses: all but a regular file.
HostError RefuseAllButRegular(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return HostError::kNone;
  return S_ISDIR(st.st_mode) ? HostError(HostError::kIsDirectory, EISDIR) : HostError::kNotRegular;
}

// Pre: `fd` was opened with O_NONBLOCK. Keeps it only when it is a regular file, whose size
// `size` receives. The flag stays: Linux ignores it on a regular file (WaitsFromNow).
HostError KeepRegularOnly(Descriptor fd, int& file, off_t& size) {
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) return LastError();
  if (HostError refused = RefuseAllButRegular(st); refused != HostError::kNone) return refused;
  size = st.st_size;
  file = fd.Release();
  return HostError::kNone;
}

// The names of the extended attributes of an open file, asked of the descriptor, or for one
// that reaches no data (O_PATH: `pathOnly` where that is known) of the file it stands for.
HostError AttributeNames(int fd, bool pathOnly, std::vector<std::string>& names) {
  names.clear();
  std::string buffer;
  for (;;) {
    ssize_t size = pathOnly ? -1 : ::flistxattr(fd, nullptr, 0);
    bool byPath = pathOnly || (size < 0 && errno == EBADF);
    if (byPath) size = ::listxattr(DescriptorPath(fd).c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? HostError::kNone : LastError();
    buffer.resize(static_cast<std::size_t>(size));
    ssize_t got = byPath ? ::listxattr(DescriptorPath(fd).c_str(), buffer.data(), buffer.size())
                         : ::flistxattr(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == ERANGE) continue;  // one was added meanwhile
    if (got < 0) return LastError();
    buffer.resize(static_cast<std::size_t>(got));
    break;
  }
  for (std::size_t at = 0; at < buffer.size();) {
    std::size_t end = buffer.find('\0', at);
    if (end == std::string::npos) end = buffer.size();
    if (end > at) names.emplace_back(buffer, at, end - at);
    at = end + 1;
  }
  return HostError::kNone;
}

HostError AttributeValue(int fd, bool pathOnly, const std::string& name, std::string& value) {
  for (;;) {
    ssize_t size = pathOnly ? -1 : ::fgetxattr(fd, name.c_str(), nullptr, 0);
    bool byPath = pathOnly || (size < 0 && errno == EBADF);
    if (byPath) size = ::getxattr(DescriptorPath(fd).c_str(), name.c_str(), nullptr, 0);
    if (size < 0) return errno == ENODATA || errno == ENOTSUP ? HostError(HostError::kNotFound, errno) : LastError();
    value.resize(static_cast<std::size_t>(size));
    ssize_t got = byPath ? ::getxattr(DescriptorPath(fd).c_str(), name.c_str(), value.data(), value.size())
                         : ::fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return LastError();
    value.resize(static_cast<std::size_t>(got));
    return HostError::kNone;
  }
}

// Files from this size on are read ahead, and written behind once that much is written: below
// it a thread costs more than it saves.
constexpr off_t kReadAheadFrom = 512 << 10;
constexpr std::size_t kWriteBehindFrom = 256 << 10;
// A file read back as it is written is written behind sooner: the program then checks what it
// wrote while the thread writes on.
constexpr std::size_t kReadBackWrittenBehindFrom = 128 << 10;

class PosixFiles final : public HostFiles {
 public:
  HostError ListDirectory(const std::string& path, HostListing& listing) override {
    listing.entries.clear();
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(path.c_str()), &::closedir);
    if (directory == nullptr) return LastError();
    errno = 0;
    while (const dirent* entry = ::readdir(directory.get())) {
      const char* name = entry->d_name;
      bool dots = name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
      if (!dots) listing.entries.push_back(HostListedEntry{name, TypeOf(entry->d_type)});
      errno = 0;
    }
    return errno == 0 ? HostError::kNone : LastError();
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
    return StatAt(AT_FDCWD, path, true, info);
  }

  HostError MayWrite(const std::string& path) override { return MayWriteAt(AT_FDCWD, path); }

  HostError Open(const std::string& path, HostAccess access, int& file) override {
    return Adopt(OpenRetrying(AT_FDCWD, path.c_str(), OpenFlags(access), 0), access, file);
  }

  HostError Create(const std::string& path, bool exclusive, int& file) override {
    int flags = O_RDWR | O_CREAT | (exclusive ? O_EXCL : 0);
    Descriptor fd = OpenRetrying(AT_FDCWD, path.c_str(), flags, 0666);
    if (!fd) return LastError();
    if (exclusive) return AdoptMade(std::move(fd), file);
    // Emptied only once it is known to be a regular file, so a fifo or device is never touched.
    // A file that is empty already is left alone: emptying it would make ext4 write the whole
    // new contents out at the close (its guard for files replaced by truncation).
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0) return LastError();
    if (HostError refused = RefuseAllButRegular(st); refused != HostError::kNone) return refused;
    if (st.st_size > 0 && ::ftruncate(fd.Get(), 0) != 0) return LastError();
    file = fd.Release();
    writing_[file] = Writing{};
    return HostError::kNone;
  }

  HostError Read(int file, void* buffer, std::size_t count, std::size_t& done) override {
    done = 0;
    if (readBacks_.count(file) != 0) {
      bool asWritten = false;
      return ReadBack(file, buffer, count, true, done, asWritten);
    }
    // A file being written reads what is written, the bytes handed over to the thread too.
    if (HostError error = FinishWriting(file); error != HostError::kNone) return error;
    if (ReadAhead* ahead = ReadAheadFor(file)) {
      int error = ahead->Take(buffer, count, done);
      if (error != ReadAhead::kGaveUp) return error == 0 ? HostError::kNone : FromErrno(error);
      // No thread or no memory for the reading ahead: plain reads from where the program stands.
      StopReadingAhead(file);
    }
    auto* bytes = static_cast<char*>(buffer);
    const std::size_t aheadGave = done;  // in the digest of the reading ahead
    while (done < count) {
      ssize_t got = ::read(file, bytes + done, count - done);
      if (got < 0 && (errno == EINTR || (errno == EAGAIN && WaitsFromNow(file)))) continue;
      if (got < 0) return LastError();
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    FoldIntoDigest(file, bytes + aheadGave, done - aheadGave);
    return HostError::kNone;
  }

  HostError Write(int file, const void* buffer, std::size_t count, std::size_t& done) override {
    done = 0;
    auto writing = writing_.find(file);
    if (writing == writing_.end()) return WriteNow(file, buffer, count, done);
    Writing& state = writing->second;
    state.made = false;
    // A file that is to be large is written behind the program from its first byte, in
    // pieces that grow from a small one, so that what follows the writing (reading it back)
    // begins soon.
    if (state.large && !state.behind && !state.plainOnly)
      state.behind = std::make_unique<WriteBehind>(file, state.readBack, kFirstPieceBytes);
    if (state.behind) {
      int error = state.behind->Put(buffer, count, done);
      if (error == 0) return HostError::kNone;
      if (error != WriteBehind::kGaveUp) return FromErrno(error);
      // No piece for the rest: what was handed over is written, and the rest plainly, as is
      // every later write of the file.
      state.plainOnly = true;
      if (HostError finished = FinishWriting(file); finished != HostError::kNone) return finished;
    }
    std::size_t before = done;
    HostError error = WriteNow(file, buffer, count, done);
    if (state.readBack) state.readBack->KeepCopy(static_cast<const char*>(buffer) + before, done - before);
    // A file that has grown large is written behind the program from now on.
    std::size_t behindFrom = state.readBack ? kReadBackWrittenBehindFrom : kWriteBehindFrom;
    if ((state.written += done - before) >= behindFrom && error == HostError::kNone && !state.plainOnly)
      state.behind = std::make_unique<WriteBehind>(file, state.readBack);
    return error;
  }

  HostError WriteNow(int file, const void* buffer, std::size_t count, std::size_t& done) {
    const auto* bytes = static_cast<const char*>(buffer);
    while (done < count) {
      ssize_t put = ::write(file, bytes + done, count - done);
      if (put < 0 && (errno == EINTR || (errno == EAGAIN && WaitsFromNow(file)))) continue;
      if (put < 0) return LastError();
      if (put == 0) return HostError(HostError::kNoSpace, ENOSPC);
      done += static_cast<std::size_t>(put);
    }
    return HostError::kNone;
  }

  HostError Seek(int file, int64_t offset, HostOrigin origin, uint64_t& position) override {
    // A reader's position is its own: moving the descriptor would move the writer's.
    if (readBacks_.count(file) != 0) return HostError::kInvalid;
    StopReadingAhead(file);
    if (HostError error = FinishWriting(file); error != HostError::kNone) return error;
    if (offset != 0 || origin != HostOrigin::kCurrent) LoseReadBack(file);
    Unmade(file);
    int whence = origin == HostOrigin::kStart ? SEEK_SET : origin == HostOrigin::kCurrent ? SEEK_CUR : SEEK_END;
    off_t at = ::lseek(file, static_cast<off_t>(offset), whence);
    if (at < 0) return LastError();
    position = static_cast<uint64_t>(at);
    return HostError::kNone;
  }

  HostError Truncate(int file, uint64_t length) override {
    if (HostError error = FinishWriting(file); error != HostError::kNone) return error;
    LoseReadBack(file);
    Unmade(file);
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
    pathOnly_.erase(file);
    digests_.erase(file);
    if (auto back = readBacks_.find(file); back != readBacks_.end()) {
      back->second.readBack->Close();
      readBacks_.erase(back);
    }
    HostError written = FinishWriting(file);
    writing_.erase(file);
    // After close(2) fails with EINTR the descriptor is gone on Linux: never retry.
    if (::close(file) != 0 && errno != EINTR && written == HostError::kNone) return LastError();
    return written;
  }

  HostError OpenReadBack(int file, int& reader) override {
    auto writing = writing_.find(file);
    if (writing != writing_.end() && (writing->second.readBack || writing->second.behind || writing->second.written > 0))
      return HostError::kInvalid;
    // Nothing is written yet, and the descriptor can read as well as write: known of a file
    // this program has just made.
    struct stat st;
    int flags = 0;
    if ((writing == writing_.end() || !writing->second.made) &&
        ((flags = ::fcntl(file, F_GETFL)) < 0 || (flags & O_ACCMODE) != O_RDWR || ::fstat(file, &st) != 0 ||
         !S_ISREG(st.st_mode) || st.st_size != 0 || ::lseek(file, 0, SEEK_CUR) != 0))
      return HostError::kInvalid;
    if (writing == writing_.end()) writing = writing_.emplace(file, Writing{}).first;
    // A descriptor of its own on the same open file, read only at given places, so that the
    // writer's position never moves; the file need have no name.
    int fd = ::fcntl(file, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return LastError();
    auto readBack = std::make_shared<pc::ReadBack>(fd);
    writing->second.readBack = readBack;
    readBacks_[fd] = ReadingBack{std::move(readBack), file};
    reader = fd;
    return HostError::kNone;
  }

  HostError ReadBack(int reader, void* buffer, std::size_t count, bool toEnd, std::size_t& done,
                     bool& asWritten) override {
    done = 0;
    asWritten = false;
    auto back = readBacks_.find(reader);
    if (back == readBacks_.end()) return HostError::kInvalid;
    // To the end, everything handed over must be in the file; the writer may be closed already.
    if (auto writing = writing_.find(back->second.writer);
        toEnd && writing != writing_.end() && writing->second.readBack == back->second.readBack)
      if (HostError error = FinishWriting(back->second.writer); error != HostError::kNone) return error;
    int error = back->second.readBack->Read(buffer, count, toEnd, done);
    asWritten = back->second.readBack->AsWritten();
    return error == 0 ? HostError::kNone : FromErrno(error);
  }

  HostError ExpectSize(int file, uint64_t bytes) override {
    auto writing = writing_.find(file);
    if (writing == writing_.end()) return HostError::kInvalid;
    writing->second.large = bytes >= static_cast<uint64_t>(kReadAheadFrom);
    return HostError::kNone;
  }

  HostError DigestReads(int file, RunningDigest update, uint16_t start) override {
    if (update == nullptr) return HostError::kInvalid;
    auto back = readBacks_.find(file);
    if (back == readBacks_.end() && reading_.count(file) == 0 && writing_.count(file) == 0) return HostError::kInvalid;
    if (!digests_.emplace(file, Digest{update, start}).second) return HostError::kInvalid;
    // A reader or a reading ahead carries the digest itself, on the platform's threads. A large
    // file is read ahead from now on, so that its digest begins before the first read.
    if (back != readBacks_.end())
      back->second.readBack->DigestFromNow(update, start);
    else if (ReadAhead* ahead = ReadingAhead(file))
      ahead->DigestFromNow(update, start);
    else
      ReadAheadFor(file);  // which begins with the digest
    return HostError::kNone;
  }

  HostError ReadDigest(int file, uint16_t& digest) override {
    auto found = digests_.find(file);
    if (found == digests_.end()) return HostError::kInvalid;
    if (auto back = readBacks_.find(file); back != readBacks_.end())
      digest = back->second.readBack->Digest();
    else if (ReadAhead* ahead = ReadingAhead(file))
      digest = ahead->Digest();
    else
      digest = found->second.value;
    return HostError::kNone;
  }

  HostError Remove(const std::string& path) override { return RemoveAt(AT_FDCWD, path); }

  HostError RenameNoReplace(const std::string& from, const std::string& to) override {
    return RenameAt(AT_FDCWD, from, to, HostRename::kNoReplace);
  }

  HostError FreeSpace(const std::string& path, uint64_t& available, uint64_t& total) override {
    Descriptor fd = OpenDirectoryHandle(path);
    if (!fd) return LastError();
    struct statvfs fs;
    if (::fstatvfs(fd.Get(), &fs) != 0) return LastError();
    available = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
    total = static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize;
    return HostError::kNone;
  }

  HostError CanonicalPath(const std::string& path, std::string& canonical) override {
    std::unique_ptr<char, void (*)(void*)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (resolved == nullptr) return LastError();
    canonical = resolved.get();
    return HostError::kNone;
  }

  HostError OpenDirectory(const std::string& path, int& directory) override {
    Descriptor fd = OpenDirectoryHandle(path);
    if (!fd) return LastError();
    directory = fd.Release();
    pathOnly_.insert(directory);
    return HostError::kNone;
  }

  HostError StatAt(int directory, const std::string& name, bool followLink, HostEntryInfo& info) override {
    struct stat entry, target;
    if (::fstatat(directory, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return LastError();
    bool leads = S_ISLNK(entry.st_mode) && followLink && ::fstatat(directory, name.c_str(), &target, 0) == 0;
    DescribeEntry(entry, leads ? &target : nullptr, info);
    return HostError::kNone;
  }

  HostError MayWriteAt(int directory, const std::string& name) override {
    return ::faccessat(directory, name.c_str(), W_OK, AT_EACCESS) == 0 ? HostError::kNone : LastError();
  }

  HostError MayReplaceAt(int directory, const std::string& name) override {
    struct stat entry, folder;
    if (::fstatat(directory, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(directory, &folder) != 0)
      return LastError();
    // The superuser may replace anything a sticky directory holds.
    const uid_t me = ::geteuid();
    bool owner = me == 0 || entry.st_uid == me || folder.st_uid == me;
    return (folder.st_mode & S_ISVTX) == 0 || owner ? HostError::kNone : HostError(HostError::kAccessDenied, EPERM);
  }

  HostError OpenAt(int directory, const std::string& name, HostAccess access, int& file) override {
    return Adopt(OpenRetrying(directory, name.c_str(), OpenFlags(access) | O_NOFOLLOW, 0), access, file);
  }

  HostError CreateUnnamed(int directory, int& file) override {
    if (!DescriptorsHavePaths()) return HostError(HostError::kUnsupported, ENOENT);
    Descriptor fd = OpenRetrying(directory, ".", O_TMPFILE | O_RDWR, 0600);
    // Kernels and file systems without unnamed files refuse the flag in several ways.
    if (!fd) return Unsupported(errno) || errno == EISDIR ? HostError(HostError::kUnsupported, errno) : LastError();
    return AdoptMade(std::move(fd), file);
  }

  HostError CreateAt(int directory, const std::string& name, int& file) override {
    Descriptor fd = OpenRetrying(directory, name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (!fd) return LastError();
    return AdoptMade(std::move(fd), file);
  }

  HostError LinkAt(int file, int directory, const std::string& name) override {
    // The descriptor itself, which a privileged process may link and, from Linux 6.10, the
    // process that opened it; else (ENOENT) its path in /proc, whose walk costs more.
    if (::linkat(file, "", directory, name.c_str(), AT_EMPTY_PATH) == 0) return HostError::kNone;
    if (errno != ENOENT) return LastError();
    if (::linkat(AT_FDCWD, DescriptorPath(file).c_str(), directory, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return HostError::kNone;
    return LastError();
  }

  HostError RenameAt(int directory, const std::string& from, const std::string& to, HostRename how) override {
    const char* source = from.c_str();
    const char* target = to.c_str();
    switch (how) {
      case HostRename::kReplace:
        return ::renameat(directory, source, directory, target) == 0 ? HostError::kNone : LastError();
      case HostRename::kExchange:
        if (::renameat2(directory, source, directory, target, RENAME_EXCHANGE) == 0) return HostError::kNone;
        return Unsupported(errno) ? HostError(HostError::kUnsupported, errno) : LastError();
      case HostRename::kNoReplace: break;
    }
    if (::renameat2(directory, source, directory, target, RENAME_NOREPLACE) == 0) return HostError::kNone;
    if (!Unsupported(errno)) return LastError();
    // A file system without the no-replace rename: a new link fails on an existing name,
    // and only then is the old name dropped. Directories cannot be linked and stay put.
    if (::linkat(directory, source, directory, target, 0) != 0)
      return errno == EPERM ? HostError(HostError::kUnsupported, EPERM) : LastError();
    if (::unlinkat(directory, source, 0) != 0) {
      HostError error = LastError();
      ::unlinkat(directory, target, 0);
      return error;
    }
    return HostError::kNone;
  }

  HostError RemoveAt(int directory, const std::string& name) override {
    return ::unlinkat(directory, name.c_str(), 0) == 0 ? HostError::kNone : LastError();
  }

  HostError SyncDirectory(int directory) override {
    // A descriptor that only names the directory cannot be flushed; one opened from it can.
    Descriptor fd = OpenRetrying(directory, ".", O_RDONLY | O_DIRECTORY, 0);
    if (!fd) return LastError();
    return SyncDescriptor(fd.Get()) == 0 ? HostError::kNone : LastError();
  }

  HostError SetOwner(int file, uint32_t owner, uint32_t group) override {
    return ::fchown(file, static_cast<uid_t>(owner), static_cast<gid_t>(group)) == 0 ? HostError::kNone : LastError();
  }

  HostError SetMode(int file, uint32_t permissions) override {
    return ::fchmod(file, static_cast<mode_t>(permissions & 07777)) == 0 ? HostError::kNone : LastError();
  }

  HostError ListAttributes(int file, std::vector<HostAttribute>& attributes) override {
    attributes.clear();
    std::vector<std::string> names;
    const bool pathOnly = pathOnly_.count(file) != 0;
    if (HostError error = AttributeNames(file, pathOnly, names); error != HostError::kNone) return error;
    for (std::string& name : names) {
      HostAttribute attribute{std::move(name), {}};
      HostError error = AttributeValue(file, pathOnly, attribute.name, attribute.value);
      if (error == HostError::kNotFound) continue;  // removed meanwhile
      if (error != HostError::kNone) return error;
      attributes.push_back(std::move(attribute));
    }
    return HostError::kNone;
  }

  HostError GetAttribute(int file, const std::string& name, std::string& value) override {
    return AttributeValue(file, pathOnly_.count(file) != 0, name, value);
  }

  HostError SetAttribute(int file, const HostAttribute& attribute) override {
    return ::fsetxattr(file, attribute.name.c_str(), attribute.value.data(), attribute.value.size(), 0) == 0
               ? HostError::kNone
               : LastError();
  }

  HostError RemoveAttribute(int file, const std::string& name) override {
    return ::fremovexattr(file, name.c_str()) == 0 ? HostError::kNone : LastError();
  }

  HostError WriteLocked(int file, bool& locked) override {
    locked = false;
    int flags = 0;
    int result = ::ioctl(file, FS_IOC_GETFLAGS, &flags);
    if (result != 0 && errno == EBADF) {
      // A descriptor that only names the file (a directory opened to reach its entries).
      Descriptor opened = OpenRetrying(AT_FDCWD, DescriptorPath(file).c_str(), O_RDONLY, 0);
      if (!opened) return LastError();
      result = ::ioctl(opened.Get(), FS_IOC_GETFLAGS, &flags);
    }
    if (result != 0) return errno == ENOTTY || Unsupported(errno) ? HostError::kNone : LastError();
    locked = (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
    return HostError::kNone;
  }

  HostError Reserve(int file, uint64_t length) override {
    if (length == 0) return HostError::kNone;
    int result;
    do result = ::fallocate(file, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length));
    while (result != 0 && errno == EINTR);
    if (result == 0) return HostError::kNone;
    return Unsupported(errno) ? HostError(HostError::kUnsupported, errno) : LastError();
  }

 private:
  // A regular file just opened, read ahead once it shows itself large when it is read.
  HostError Adopt(Descriptor fd, HostAccess access, int& file) {
    if (!fd) return LastError();
    off_t size = 0;
    HostError error = KeepRegularOnly(std::move(fd), file, size);
    if (error == HostError::kNone && access == HostAccess::kRead) (reading_[file] = Reading{}).sizeAtOpen = size;
    if (error == HostError::kNone && access != HostAccess::kRead) writing_[file] = Writing{};
    return error;
  }

  // A file this program has just made (O_EXCL, O_TMPFILE), so a regular one, empty and open for
  // reading and writing at its start; written behind it once it has grown large.
  HostError AdoptMade(Descriptor fd, int& file) {
    file = fd.Release();
    (writing_[file] = Writing{}).made = true;
    return HostError::kNone;
  }

  // A file opened for reading, read ahead once it has shown itself large.
  struct Reading {
    bool asked = false;  // whether it is large enough was asked
    off_t sizeAtOpen = 0;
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
      if (reading.sizeAtOpen >= kReadAheadFrom) {
        reading.ahead = std::make_unique<ReadAhead>(file);
        if (auto digest = digests_.find(file); digest != digests_.end())
          reading.ahead->DigestFromNow(digest->second.update, digest->second.value);
      }
    }
    return reading.ahead.get();
  }

  // The reading ahead under way for a file, or nullptr.
  ReadAhead* ReadingAhead(int file) {
    auto found = reading_.find(file);
    return found == reading_.end() ? nullptr : found->second.ahead.get();
  }

  // Back to plain reads from where the program's reading stands, the digest with them.
  void StopReadingAhead(int file) {
    auto found = reading_.find(file);
    if (found == reading_.end() || !found->second.ahead) return;
    found->second.ahead->Stop();
    if (auto digest = digests_.find(file); digest != digests_.end()) digest->second.value = found->second.ahead->Digest();
    found->second.ahead.reset();
  }

  // The running digest of what is read through a file (DigestReads) where it is carried here,
  // as the bytes are read: its function and its value so far.
  struct Digest {
    RunningDigest update = nullptr;
    uint16_t value = 0;
  };
  std::unordered_map<int, Digest> digests_;  // by descriptor

  // Bytes read plainly through `file` go into its digest, if it has one.
  void FoldIntoDigest(int file, const char* bytes, std::size_t count) {
    auto found = digests_.find(file);
    if (found == digests_.end() || count == 0) return;
    found->second.value =
        found->second.update(reinterpret_cast<const uint8_t*>(bytes), static_cast<int>(count), found->second.value);
  }

  std::unordered_map<int, Reading> reading_;  // by descriptor

  // A file this program writes, written behind it once it has shown itself large, and read back
  // as it is written when a reader of OpenReadBack asks.
  struct Writing {
    std::size_t written = 0;
    // Made by this program and not written, moved or cut since: empty, its position at 0.
    bool made = false;
    bool large = false;  // expected to be: written behind from its first byte
    std::unique_ptr<WriteBehind> behind;
    bool plainOnly = false;  // the writing behind gave up: plain writes from then on
    int lostWrite = 0;       // the errno of a write behind the program that failed
    std::shared_ptr<pc::ReadBack> readBack;
  };

  // A reader of OpenReadBack and the writer of its file.
  struct ReadingBack {
    std::shared_ptr<pc::ReadBack> readBack;
    int writer = -1;
  };
  std::unordered_map<int, ReadingBack> readBacks_;  // by the reader's descriptor

  // The file is no longer as it was made: written, moved in or cut.
  void Unmade(int file) {
    if (auto found = writing_.find(file); found != writing_.end()) found->second.made = false;
  }

  // The file is written where its reading back cannot follow.
  void LoseReadBack(int file) {
    auto found = writing_.find(file);
    if (found != writing_.end() && found->second.readBack) found->second.readBack->LoseTrack();
  }

  // Every byte handed over is written; the first write that failed, if one did, told again at
  // every later ask until the file is closed, so that a caller that cannot act on it (the
  // setting of a time) does not leave the file counting as written.
  HostError FinishWriting(int file) {
    auto found = writing_.find(file);
    if (found == writing_.end()) return HostError::kNone;
    Writing& state = found->second;
    if (state.behind) {
      int error = state.behind->Finish();
      state.behind.reset();
      state.written = 0;
      if (state.lostWrite == 0) state.lostWrite = error;
    }
    return state.lostWrite == 0 ? HostError::kNone : FromErrno(state.lostWrite);
  }

  std::unordered_map<int, Writing> writing_;  // by descriptor
  // The directories opened by OpenDirectory, whose descriptors reach no data (O_PATH).
  std::unordered_set<int> pathOnly_;
};

}  // namespace

HostFiles& PosixHostFiles() {
  static PosixFiles files;
  return files;
}

}  // namespace pc
