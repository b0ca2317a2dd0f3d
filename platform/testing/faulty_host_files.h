// A HostFiles that passes every call to another one, and fails on purpose where a test says:
// a full disk after so many bytes, a create or any other call that fails, reads that fail part
// way, something done to the disk between two calls (a file removed by someone else).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/pc/host_files.h"

namespace pc {

// How a test's failure shows a host error: its kind and its errno's words.
void PrintTo(const HostError& error, std::ostream* os);

enum class HostCall {
  kListDirectory,
  kStatDirectory,
  kStat,
  kMayWrite,
  kOpen,
  kCreate,
  kRead,
  kWrite,
  kSeek,
  kTruncate,
  kStatOpen,
  kSetModified,
  kSync,
  kClose,
  kRemove,
  kRenameNoReplace,
  kFreeSpace,
  kCanonicalPath,
  kOpenDirectory,
  kStatAt,
  kMayWriteAt,
  kMayReplaceAt,
  kOpenAt,
  kCreateUnnamed,
  kCreateAt,
  kLinkAt,
  kRenameAt,
  kRemoveAt,
  kSyncDirectory,
  kSetOwner,
  kSetMode,
  kListAttributes,
  kGetAttribute,
  kSetAttribute,
  kRemoveAttribute,
  kWriteLocked,
  kReserve,
  kOpenReadBack,
  kReadBack,       // with `toEnd` off: what the writing has put in the file so far
  kReadBackToEnd,  // with `toEnd` on: the rest, once everything is written
};
constexpr std::size_t kHostCallKinds = static_cast<std::size_t>(HostCall::kReadBackToEnd) + 1;  // the last

class FaultyHostFiles final : public HostFiles {
 public:
  explicit FaultyHostFiles(HostFiles& inner) : inner_(inner) {}

  // The `occurrence`-th call of this kind from now on (1: the next one) fails with `error`
  // without reaching the host.
  void FailCall(HostCall call, HostError error, int occurrence = 1);
  // Every call of this kind fails from now on.
  void FailEveryCall(HostCall call, HostError error);
  // Every create of a path whose last component is `name` fails.
  void FailCreateOf(std::string name, HostError error = HostError::kAccessDenied);
  // A directory where the user may not make files, as one of mode 555 or one that is
  // immutable: every create and every rename or link into it fails. Renames over its entries
  // and removals fail too.
  void RefuseNewFilesIn(std::string directory);
  // A sticky directory whose entries, as they are now, belong to another user: none of them may
  // be removed or replaced by a rename, though new files may be made there (and are the user's).
  void MakeStickyForOthers(const std::string& directory);
  // The files made by CreateUnnamed or CreateAt in the directory `directory` that are open now:
  // the new files of replacements under way.
  std::vector<int> NewFilesIn(const std::string& directory) const;
  // Descriptors opened through these files and not closed yet.
  int OpenDescriptors() const { return static_cast<int>(open_.size()); }
  // A file system that takes no name holding one of `characters` (as FAT takes no ':' or '?'):
  // a create or a rename to such a name fails with kInvalid.
  void RefuseNamesHolding(std::string characters) { refusedCharacters_ = std::move(characters); }
  // Only `bytes` more bytes fit on the disk: a write beyond them is short and says kNoSpace.
  void LimitDiskSpace(uint64_t bytes);
  // The disk says it has this much room and this size (write limits stay as they are).
  void ReportDiskSize(uint64_t available, uint64_t total);
  // Reads from each file opened from now on fail once `bytes` bytes have come from it.
  void FailReadsAfter(uint64_t bytes);
  // The file whose path ends in `/name` says it holds `bytes` bytes (reads stay as they are).
  void ReportSizeOf(std::string name, uint64_t bytes);
  // Runs `action` just before the `occurrence`-th call of this kind from now on.
  void BeforeCall(HostCall call, std::function<void()> action, int occurrence = 1);
  // Runs `action` just before every call of this kind from now on.
  void BeforeEveryCall(HostCall call, std::function<void()> action);
  // Flushes to the disk (Sync, SyncDirectory) are counted and may be made to fail, but reach
  // the host only when asked: a test's files need not outlive a power loss, and a real flush
  // costs a save milliseconds.
  void PassFlushes(bool pass) { passFlushes_ = pass; }
  // The superuser's privilege over files whose mode lets no one write them counts, as on the
  // host. Off by default: such a file is read-only to every user, the superuser too, so that the
  // tests of read-only files run alike as root and as a user.
  void HonourPrivilege(bool honour) { honourPrivilege_ = honour; }
  // The calls of a kind made so far.
  int Calls(HostCall call) const { return calls_[static_cast<std::size_t>(call)]; }
  // No more faults.
  void Clear();

  HostError ListDirectory(const std::string& path, HostListing& listing) override;
  HostError StatDirectory(const std::string& path, HostDirectoryStamp& stamp) override;
  HostError Stat(const std::string& path, HostEntryInfo& info) override;
  HostError MayWrite(const std::string& path) override;
  HostError Open(const std::string& path, HostAccess access, int& file) override;
  HostError Create(const std::string& path, bool exclusive, int& file) override;
  HostError Read(int file, void* buffer, std::size_t count, std::size_t& done) override;
  HostError Write(int file, const void* buffer, std::size_t count, std::size_t& done) override;
  HostError Seek(int file, int64_t offset, HostOrigin origin, uint64_t& position) override;
  HostError Truncate(int file, uint64_t length) override;
  HostError StatOpen(int file, HostEntryInfo& info) override;
  HostError SetModified(int file, int64_t seconds) override;
  HostError Sync(int file) override;
  HostError Close(int file) override;
  HostError OpenReadBack(int file, int& reader) override;
  HostError ReadBack(int reader, void* buffer, std::size_t count, bool toEnd, std::size_t& done,
                     bool& asWritten) override;
  HostError ExpectSize(int file, uint64_t bytes) override;
  HostError DigestReads(int file, RunningDigest update, uint16_t start) override;
  HostError ReadDigest(int file, uint16_t& digest) override;
  HostError Remove(const std::string& path) override;
  HostError RenameNoReplace(const std::string& from, const std::string& to) override;
  HostError FreeSpace(const std::string& path, uint64_t& available, uint64_t& total) override;
  HostError CanonicalPath(const std::string& path, std::string& canonical) override;
  HostError OpenDirectory(const std::string& path, int& directory) override;
  HostError StatAt(int directory, const std::string& name, bool followLink, HostEntryInfo& info) override;
  HostError MayWriteAt(int directory, const std::string& name) override;
  HostError MayReplaceAt(int directory, const std::string& name) override;
  HostError OpenAt(int directory, const std::string& name, HostAccess access, int& file) override;
  HostError CreateUnnamed(int directory, int& file) override;
  HostError CreateAt(int directory, const std::string& name, int& file) override;
  HostError LinkAt(int file, int directory, const std::string& name) override;
  HostError RenameAt(int directory, const std::string& from, const std::string& to, HostRename how) override;
  HostError RemoveAt(int directory, const std::string& name) override;
  HostError SyncDirectory(int directory) override;
  HostError SetOwner(int file, uint32_t owner, uint32_t group) override;
  HostError SetMode(int file, uint32_t permissions) override;
  HostError ListAttributes(int file, std::vector<HostAttribute>& attributes) override;
  HostError GetAttribute(int file, const std::string& name, std::string& value) override;
  HostError SetAttribute(int file, const HostAttribute& attribute) override;
  HostError RemoveAttribute(int file, const std::string& name) override;
  HostError WriteLocked(int file, bool& locked) override;
  HostError Reserve(int file, uint64_t length) override;

 private:
  struct Fault {
    HostCall call;
    int atCall;  // the call count at which it strikes; 0 for every call
    HostError error;
    std::function<void()> action;  // set for a BeforeCall
  };
  // Counts the call, runs what was to happen before it, and says whether it fails.
  HostError Enter(HostCall call);
  void Opened(int file, const std::string& path);
  bool EntryExists(const std::string& path);
  bool OthersEntry(const std::string& path) const;
  bool Closed(const std::string& directory) const;
  // Whether the file system refuses the last component of `path`.
  bool RefusesName(const std::string& path) const;
  // What a closed or sticky directory answers to a rename from `from` to `to`.
  HostError DirectoryRefuses(const std::string& from, const std::string& to);
  // The path of a directory opened by OpenDirectory, and of an entry of it.
  std::string PathOf(int directory) const;
  std::string EntryPath(int directory, const std::string& name) const;

  HostFiles& inner_;
  std::array<int, kHostCallKinds> calls_ = {};
  std::vector<Fault> faults_;
  std::map<std::string, HostError> failingCreates_;
  std::vector<std::string> closedDirectories_;  // no new file may be made in them
  std::vector<std::string> othersEntries_;      // host paths in sticky directories, another user's
  std::string refusedCharacters_;               // that no name may hold
  bool spaceLimited_ = false;
  uint64_t spaceLeft_ = 0;
  bool sizeReported_ = false;
  uint64_t reportedAvailable_ = 0;
  uint64_t reportedTotal_ = 0;
  bool passFlushes_ = false;
  bool honourPrivilege_ = false;
  bool readsLimited_ = false;
  uint64_t readLimit_ = 0;
  std::map<int, uint64_t> bytesRead_;
  std::map<std::string, uint64_t> reportedSizes_;  // by last component
  std::map<int, uint64_t> openSizes_;              // of the open files among them
  std::map<int, std::string> open_;                // every open descriptor, and its path
  std::map<int, std::string> newFiles_;            // of the new files, the directory they are in
};

}  // namespace pc
