// The host file system as the emulated DOS sees it: a thin layer of host calls with named
// outcomes and no DOS rules. The DOS services (dos/) decide what DOS answers; this layer
// only says what the host did. PosixHostFiles() (host/services.h) is the real one; tests wrap
// it in FaultyHostFiles (host_files_faulty.h) to make the host fail on purpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace pc {

// What a host call answered: the kind of outcome, which the DOS services turn into their
// codes, and the host's own error number, whose words the messages give. Spelled and compared
// as a kind: `error == HostError::kNotFound`, `switch (error)`.
class HostError {
 public:
  enum class Kind {
    kNone,
    kNotFound,       // no such entry, or a directory on the way is missing
    kNameTooLong,    // the path or one of its names is longer than the host takes
    kNotDirectory,   // a directory was expected
    kIsDirectory,    // a file was expected
    kNotRegular,     // a fifo, device, socket or broken link where a file was expected
    kExists,         // the new name is taken
    kAccessDenied,   // permissions, a read-only file system, a busy file
    kNoSpace,        // the disk or the quota is full
    kTooManyOpen,    // the process or the system has no descriptor left
    kNoMemory,
    kCrossDevice,    // a rename between two file systems
    kUnsupported,    // the file system does not offer the call
    kIoError,
    kInvalid,        // a bad descriptor or argument
  };
  // Each kind without an errno, as a result that needs none (kNone) or to compare with.
  static const HostError kNone, kNotFound, kNameTooLong, kNotDirectory, kIsDirectory, kNotRegular, kExists,
      kAccessDenied, kNoSpace, kTooManyOpen, kNoMemory, kCrossDevice, kUnsupported, kIoError, kInvalid;

  constexpr HostError(Kind kind = Kind::kNone, int number = 0) : kind_(kind), number_(number) {}
  // The same kind, with the errno the host reported for it.
  constexpr HostError(const HostError& kind, int number) : kind_(kind.kind_), number_(number) {}
  constexpr HostError(const HostError&) = default;
  constexpr HostError& operator=(const HostError&) = default;
  constexpr operator Kind() const { return kind_; }
  // The errno the host reported; 0 where no host call did (a fifo found where a file was
  // expected, or a fault a test made without one).
  constexpr int Number() const { return number_; }
  // The system's own words, as its tools print them: strerror of the errno ("Read-only file
  // system"); for a file that is no regular one, which the system has no errno for, "Not a
  // regular file".
  std::string Words() const {
    if (number_ != 0) return std::strerror(number_);
    return kind_ == Kind::kNotRegular ? "Not a regular file" : "Unknown error";
  }

 private:
  Kind kind_;
  int number_;
};

inline constexpr HostError HostError::kNone{Kind::kNone};
inline constexpr HostError HostError::kNotFound{Kind::kNotFound};
inline constexpr HostError HostError::kNameTooLong{Kind::kNameTooLong};
inline constexpr HostError HostError::kNotDirectory{Kind::kNotDirectory};
inline constexpr HostError HostError::kIsDirectory{Kind::kIsDirectory};
inline constexpr HostError HostError::kNotRegular{Kind::kNotRegular};
inline constexpr HostError HostError::kExists{Kind::kExists};
inline constexpr HostError HostError::kAccessDenied{Kind::kAccessDenied};
inline constexpr HostError HostError::kNoSpace{Kind::kNoSpace};
inline constexpr HostError HostError::kTooManyOpen{Kind::kTooManyOpen};
inline constexpr HostError HostError::kNoMemory{Kind::kNoMemory};
inline constexpr HostError HostError::kCrossDevice{Kind::kCrossDevice};
inline constexpr HostError HostError::kUnsupported{Kind::kUnsupported};
inline constexpr HostError HostError::kIoError{Kind::kIoError};
inline constexpr HostError HostError::kInvalid{Kind::kInvalid};

// What a host entry is, as far as DOS cares.
enum class HostKind {
  kRegular,
  kDirectory,
  kOther,  // fifo, device, socket, broken or looping link
};

struct HostEntryInfo {
  HostKind kind = HostKind::kOther;
  bool link = false;         // the entry itself is a symbolic link (kind says what it leads to)
  uint64_t size = 0;
  int64_t modified = 0;      // seconds since 1970, UTC
  uint32_t permissions = 0;  // the host's mode bits (07777)
  uint64_t device = 0;       // with `inode`, which file this is, whatever path leads to it
  uint64_t inode = 0;
  uint32_t owner = 0;        // the owning user and group
  uint32_t group = 0;
  uint64_t links = 0;        // how many names the file has
};

// One extended attribute of a file; ACLs are among them (system.posix_acl_access).
struct HostAttribute {
  std::string name;
  std::string value;
  friend bool operator==(const HostAttribute&, const HostAttribute&) = default;
};

// How a rename treats an entry under the new name.
enum class HostRename {
  kReplace,    // takes its place
  kNoReplace,  // refuses it (kExists), even in a race
  kExchange,   // the two swap places in one step (kUnsupported where the file system cannot)
};

// What a directory listing says an entry is, without looking at the entry itself.
enum class HostEntryType : uint8_t {
  kUnknown,  // the file system does not say
  kRegular,
  kDirectory,
  kLink,
  kOther,  // fifo, device, socket
};

struct HostListedEntry {
  std::string name;
  HostEntryType type = HostEntryType::kUnknown;
};

// The entries of a directory.
struct HostListing {
  std::vector<HostListedEntry> entries;
};

// Which directory a path leads to.
struct HostDirectoryStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
};

enum class HostAccess { kRead, kWrite, kReadWrite };

// A running digest of bytes, such as a checksum that carries from byte to byte: the digest after
// `count` more bytes (at least 1), carried on from `digest`. It must be pure, for the platform's
// threads run it beside the program.
using RunningDigest = uint16_t (*)(const uint8_t* bytes, int count, uint16_t digest);

enum class HostOrigin { kStart, kCurrent, kEnd };

class HostFiles {
 public:
  virtual ~HostFiles() = default;

  // The entries of a directory without "." and "..", in the host's order, with the types
  // the directory records.
  virtual HostError ListDirectory(const std::string& path, HostListing& listing) = 0;
  // Follows links: kNotDirectory unless the path leads to a directory.
  virtual HostError StatDirectory(const std::string& path, HostDirectoryStamp& stamp) = 0;
  // Follows links; a broken or looping link is an entry of kind kOther, not an error.
  virtual HostError Stat(const std::string& path, HostEntryInfo& info) = 0;
  // Whether the user may write the file `path` leads to, as the kernel answers for this very
  // process: its permissions, ACLs and privileges, a read-only file system, an immutable file.
  virtual HostError MayWrite(const std::string& path) = 0;

  // Opens an existing regular file. Anything else is refused at once (a fifo never blocks).
  virtual HostError Open(const std::string& path, HostAccess access, int& file) = 0;
  // Creates a regular file for reading and writing, or empties an existing one; `exclusive`
  // refuses an existing name (kExists).
  virtual HostError Create(const std::string& path, bool exclusive, int& file) = 0;
  // Reads until `count` bytes or the end of the file; `done` is what arrived.
  virtual HostError Read(int file, void* buffer, std::size_t count, std::size_t& done) = 0;
  // Writes until `count` bytes or a failure; `done` is what was written (kNoSpace with a
  // short `done` is a full disk).
  virtual HostError Write(int file, const void* buffer, std::size_t count, std::size_t& done) = 0;
  virtual HostError Seek(int file, int64_t offset, HostOrigin origin, uint64_t& position) = 0;
  virtual HostError Truncate(int file, uint64_t length) = 0;
  virtual HostError StatOpen(int file, HostEntryInfo& info) = 0;
  // Sets the modification time (and the access time to the same).
  virtual HostError SetModified(int file, int64_t seconds) = 0;
  // Puts the file's data and size on the disk before it returns.
  virtual HostError Sync(int file) = 0;
  virtual HostError Close(int file) = 0;

  // A new file read back as it is written, to check it: a reader of `file`, open for reading
  // and writing with nothing written to it yet, that reads it from its start through a
  // descriptor of its own (never by name). Every byte written from now on is kept until it is
  // read back, and compared with the byte read back there. Read on the reader is ReadBack to
  // the end; the reader is closed with Close.
  virtual HostError OpenReadBack(int file, int& reader) = 0;
  // The next bytes read back, at most `count`: with `toEnd` off only bytes the writing has put
  // in the file so far, without waiting for it (maybe none); with it on, once every byte handed
  // over is written, what the file holds to its own end (none there). `asWritten` says whether
  // every byte read back so far is the byte written there, and, once the end is read, whether
  // the file ends where the writing did.
  virtual HostError ReadBack(int reader, void* buffer, std::size_t count, bool toEnd, std::size_t& done,
                             bool& asWritten) = 0;
  // About how many bytes are to be written to a file just made, such as the size of the file
  // it copies: one that is to be large is written behind the program from its first byte.
  virtual HostError ExpectSize(int file, uint64_t bytes) = 0;
  // From now on every byte read through `file` (by Read, or by ReadBack of a reader) is folded
  // in order into a running digest that starts at `start`: on a thread of the platform's own
  // where the file is read ahead or read back behind the program, else as the bytes are read.
  // Once per file: kInvalid when it has one.
  virtual HostError DigestReads(int file, RunningDigest update, uint16_t start) = 0;
  // The digest of the bytes read through `file` since DigestReads, once all of them are folded
  // in; kInvalid for a file without one.
  virtual HostError ReadDigest(int file, uint16_t& digest) = 0;

  // Removes a file, a link (never its target), a fifo; never a directory.
  virtual HostError Remove(const std::string& path) = 0;
  // Renames, refusing an existing `to` even in a race (kExists).
  virtual HostError RenameNoReplace(const std::string& from, const std::string& to) = 0;
  // The bytes available to the user and the size of the file system holding the directory
  // `path`, asked of the directory itself, however long its path.
  virtual HostError FreeSpace(const std::string& path, uint64_t& available, uint64_t& total) = 0;
  // The absolute path of an existing entry with every link on the way and at its end
  // followed, and no "." or "..".
  virtual HostError CanonicalPath(const std::string& path, std::string& canonical) = 0;

  // Calls on the entries of one directory through a descriptor of it, so that a path that
  // changes meanwhile never leads them elsewhere. `directory` comes from OpenDirectory; `name`
  // is one component.

  // A descriptor of the directory itself, to reach its entries and to ask about it (never to
  // read it), however long its path; Close gives it back.
  virtual HostError OpenDirectory(const std::string& path, int& directory) = 0;
  // The entry: with `followLink` what a link leads to (as Stat), else the entry itself (a
  // link is of kind kOther, with `link` set).
  virtual HostError StatAt(int directory, const std::string& name, bool followLink, HostEntryInfo& info) = 0;
  // As MayWrite, for the file the entry leads to.
  virtual HostError MayWriteAt(int directory, const std::string& name) = 0;
  // Whether a rename may put another file in the place of the entry itself (never what a link
  // leads to): kAccessDenied in a sticky directory where the user owns neither the directory
  // nor the entry and has no privilege over them.
  virtual HostError MayReplaceAt(int directory, const std::string& name) = 0;
  // Opens the regular file that is the entry itself, never through a link (kNotRegular).
  virtual HostError OpenAt(int directory, const std::string& name, HostAccess access, int& file) = 0;
  // A new file for reading and writing, of mode 0600, that no name leads to yet (LinkAt gives
  // it one; closed without, it is gone); kUnsupported where the file system has none.
  virtual HostError CreateUnnamed(int directory, int& file) = 0;
  // A new file for reading and writing, of mode 0600, under a name no entry holds (kExists).
  virtual HostError CreateAt(int directory, const std::string& name, int& file) = 0;
  // Gives an unnamed file a name in the directory; kExists when an entry holds it.
  virtual HostError LinkAt(int file, int directory, const std::string& name) = 0;
  virtual HostError RenameAt(int directory, const std::string& from, const std::string& to, HostRename how) = 0;
  // Removes the entry, never a directory.
  virtual HostError RemoveAt(int directory, const std::string& name) = 0;
  // Puts the directory's entries (names made, removed, renamed) on the disk.
  virtual HostError SyncDirectory(int directory) = 0;

  // Calls on an open file, whatever name leads to it.

  // Owner and group, mode bits and extended attributes, as a file is given them.
  virtual HostError SetOwner(int file, uint32_t owner, uint32_t group) = 0;
  virtual HostError SetMode(int file, uint32_t permissions) = 0;
  // Every extended attribute the file has, with its value (none where the file system has none).
  virtual HostError ListAttributes(int file, std::vector<HostAttribute>& attributes) = 0;
  // One attribute's value; kNotFound when the file has none of that name.
  virtual HostError GetAttribute(int file, const std::string& name, std::string& value) = 0;
  virtual HostError SetAttribute(int file, const HostAttribute& attribute) = 0;
  virtual HostError RemoveAttribute(int file, const std::string& name) = 0;
  // Whether the file is immutable or append-only, so that no write may replace its bytes;
  // false where the file system keeps no such flags.
  virtual HostError WriteLocked(int file, bool& locked) = 0;
  // Takes room on the disk for `length` bytes of the file without changing its size or its
  // bytes (kNoSpace when there is none); kUnsupported where the file system cannot.
  virtual HostError Reserve(int file, uint64_t length) = 0;
};

}  // namespace pc
