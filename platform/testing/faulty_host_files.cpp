/*
 * Stands between a test and another HostFiles and puts planned trouble in the way. A call that has
 * a HostCall kind goes through Enter, which counts it, runs planned actions and may hand back an
 * error; rules such as closed directories, refused characters and disk room are checked after
 * that, and then inner_ does the work. Successful opens record the descriptor in open_ and the
 * maps beside it, and Close drops those records. Directory rules compare path text exactly, so a
 * test must spell a directory as the tested calls do. Helper lookups go straight to inner_, so
 * they are neither counted nor made to fail.
 */
#include "platform/testing/faulty_host_files.h"

#include <algorithm>
#include <cerrno>

#include "platform/host/host_paths.h"

namespace pc {

void PrintTo(const HostError& error, std::ostream* os) {
  *os << "HostError kind " << static_cast<int>(static_cast<HostError::Kind>(error));
  // The words are added only when there is an errno to put into words.
  if (error.Number() != 0) *os << " (" << error.Words() << ")";
}

void FaultyHostFiles::FailCall(HostCall call, HostError error, int occurrence) {
  // The occurrence is turned into an absolute call count: with 3 calls made, occurrence 2 strikes
  // at call 5. Zero or less is taken as 1, so the sum can't be 0, which would mean every call.
  faults_.push_back(Fault{call, Calls(call) + std::max(occurrence, 1), error, {}});
}

// Counts start at 1, so atCall 0 never equals one and Enter never erases this fault; it lasts
// until Clear.
void FaultyHostFiles::FailEveryCall(HostCall call, HostError error) { faults_.push_back(Fault{call, 0, error, {}}); }

// One error is kept for a name: asking again for the same name replaces the earlier error.
void FaultyHostFiles::FailCreateOf(std::string name, HostError error) { failingCreates_[std::move(name)] = error; }

void FaultyHostFiles::RefuseNewFilesIn(std::string directory) { closedDirectories_.push_back(std::move(directory)); }

void FaultyHostFiles::MakeStickyForOthers(const std::string& directory) {
  // The listing is a snapshot: files made in the directory later are not in othersEntries_ and
  // stay free to be removed. If the directory can't be listed, nothing is marked.
  HostListing listing;
  if (inner_.ListDirectory(directory, listing) != HostError::kNone) return;
  for (const HostListedEntry& entry : listing.entries) othersEntries_.push_back(directory + "/" + entry.name);
}

// Calling this again sets the room afresh; it does not add to what was left.
void FaultyHostFiles::LimitDiskSpace(uint64_t bytes) {
  spaceLimited_ = true;
  spaceLeft_ = bytes;
}

void FaultyHostFiles::ReportDiskSize(uint64_t available, uint64_t total) {
  sizeReported_ = true;
  reportedAvailable_ = available;
  reportedTotal_ = total;
}

// Opened starts the byte count of a file, so one already open is not limited. The limit itself is
// shared: a later call with another value also moves it for files being counted.
void FaultyHostFiles::FailReadsAfter(uint64_t bytes) {
  readsLimited_ = true;
  readLimit_ = bytes;
}

// Stat and StatAt see the new size at once, but StatOpen only for files opened after this, since
// Opened copies the size for the descriptor.
void FaultyHostFiles::ReportSizeOf(std::string name, uint64_t bytes) { reportedSizes_[std::move(name)] = bytes; }

void FaultyHostFiles::BeforeCall(HostCall call, std::function<void()> action, int occurrence) {
  // The kNone is only a filler: Enter looks at the action first and does not read the error of a
  // fault that has one.
  faults_.push_back(Fault{call, Calls(call) + std::max(occurrence, 1), HostError::kNone, std::move(action)});
}

void FaultyHostFiles::BeforeEveryCall(HostCall call, std::function<void()> action) {
  // The action must not make a call of the same kind through this object without a guard of its
  // own, or Enter would run it again without end.
  faults_.push_back(Fault{call, 0, HostError::kNone, std::move(action)});
}

// Lifts faults and limits, also for files already open. The call counts, the records of open
// descriptors and the PassFlushes and HonourPrivilege settings stay, as they are not faults.
void FaultyHostFiles::Clear() {
  faults_.clear();
  failingCreates_.clear();
  closedDirectories_.clear();
  othersEntries_.clear();
  refusedCharacters_.clear();
  spaceLimited_ = false;
  sizeReported_ = false;
  readsLimited_ = false;
  bytesRead_.clear();
  reportedSizes_.clear();
  openSizes_.clear();
}

// An error from here makes the caller return before inner_ is asked, except in Close. Actions run
// even when the call is then made to fail, and of several errors due at once the first one planned
// wins.
HostError FaultyHostFiles::Enter(HostCall call) {
  // Counted before anything else, so the first call is number 1 and an action that asks Calls sees
  // this call included.
  int count = ++calls_[static_cast<std::size_t>(call)];
  HostError result = HostError::kNone;
  // Actions first, in the order they were asked for; a copy, since an action may add faults.
  std::vector<Fault> due;
  for (const Fault& fault : faults_)
    if (fault.call == call && (fault.atCall == count || fault.atCall == 0)) due.push_back(fault);
  // Spent faults go before the actions run, so that a fault an action adds is not touched here.
  // Those with atCall 0 stay, as count is at least 1.
  std::erase_if(faults_, [&](const Fault& fault) { return fault.call == call && fault.atCall == count; });
  for (const Fault& fault : due) {
    if (fault.action)
      fault.action();
    else if (result == HostError::kNone)
      result = fault.error;
  }
  return result;
}

namespace {


// Looks at the directory that holds the path, not at the path itself: a closed directory's own
// entry is not covered by its being closed.
bool Among(const std::vector<std::string>& directories, const std::string& path) {
  return std::find(directories.begin(), directories.end(), HostDirectoryOf(path)) != directories.end();
}

}  // namespace

// Descriptors come out in ascending order, the order of the map. A file leaves the list when it is
// closed, not when LinkAt gives it a name.
std::vector<int> FaultyHostFiles::NewFilesIn(const std::string& directory) const {
  std::vector<int> files;
  for (const auto& [file, in] : newFiles_)
    if (in == directory) files.push_back(file);
  return files;
}

// An unknown descriptor gives an empty path rather than an error, so the checks built on it simply
// find no match for a directory that was not opened through this object.
std::string FaultyHostFiles::PathOf(int directory) const {
  auto found = open_.find(directory);
  return found == open_.end() ? std::string() : found->second;
}

std::string FaultyHostFiles::EntryPath(int directory, const std::string& name) const {
  return JoinHostPath(PathOf(directory), name);
}

bool FaultyHostFiles::Closed(const std::string& directory) const {
  return std::find(closedDirectories_.begin(), closedDirectories_.end(), directory) != closedDirectories_.end();
}

bool FaultyHostFiles::OthersEntry(const std::string& path) const {
  return std::find(othersEntries_.begin(), othersEntries_.end(), path) != othersEntries_.end();
}

// Asks inner_ directly, so that the check inside Create does not raise the count of Stat or set
// off its faults. Any failure of the Stat counts as not there.
bool FaultyHostFiles::EntryExists(const std::string& path) {
  HostEntryInfo info;
  return inner_.Stat(path, info) == HostError::kNone;
}

bool FaultyHostFiles::RefusesName(const std::string& path) const {
  // Only the last component is tested, so a directory higher up may hold a refused character. An
  // empty set refuses nothing.
  return !refusedCharacters_.empty() && HostNameOf(path).find_first_of(refusedCharacters_) != std::string_view::npos;
}

// The order settles which error is seen when several rules apply: a bad new name comes before a
// closed directory, and that before a sticky entry. Only the new name is tested for characters, so
// a file can be renamed away from a refused name.
HostError FaultyHostFiles::DirectoryRefuses(const std::string& from, const std::string& to) {
  if (RefusesName(to)) return HostError(HostError::kInvalid, EINVAL);
  if (Among(closedDirectories_, from) || Among(closedDirectories_, to)) return HostError(HostError::kAccessDenied, EACCES);
  // Testing the target too is what stops a rename from replacing another user's entry; a target
  // not in the snapshot passes.
  if (OthersEntry(from) || OthersEntry(to)) return HostError(HostError::kAccessDenied, EPERM);
  return HostError::kNone;
}

// Has to run after each successful open or create, since Close, PathOf, the read limit and
// StatOpen depend on these records.
void FaultyHostFiles::Opened(int file, const std::string& path) {
  open_[file] = path;
  // Having an entry here is what marks a file as limited; Read passes a file without one straight
  // on.
  if (readsLimited_) bytesRead_[file] = 0;
  if (auto reported = reportedSizes_.find(std::string(HostNameOf(path))); reported != reportedSizes_.end())
    openSizes_[file] = reported->second;
}

HostError FaultyHostFiles::ListDirectory(const std::string& path, HostListing& listing) {
  if (HostError error = Enter(HostCall::kListDirectory); error != HostError::kNone) return error;
  return inner_.ListDirectory(path, listing);
}

HostError FaultyHostFiles::StatDirectory(const std::string& path, HostDirectoryStamp& stamp) {
  if (HostError error = Enter(HostCall::kStatDirectory); error != HostError::kNone) return error;
  return inner_.StatDirectory(path, stamp);
}

HostError FaultyHostFiles::Stat(const std::string& path, HostEntryInfo& info) {
  if (HostError error = Enter(HostCall::kStat); error != HostError::kNone) return error;
  HostError error = inner_.Stat(path, info);
  // The size is replaced only after the host has answered, so a missing file still fails as usual.
  if (auto reported = reportedSizes_.find(std::string(HostNameOf(path)));
      error == HostError::kNone && reported != reportedSizes_.end())
    info.size = reported->second;
  return error;
}

// The host answers first and its refusal stands; the check of the mode can only turn a yes into a
// no.
HostError FaultyHostFiles::MayWrite(const std::string& path) {
  if (HostError error = Enter(HostCall::kMayWrite); error != HostError::kNone) return error;
  if (HostError error = inner_.MayWrite(path); error != HostError::kNone) return error;
  HostEntryInfo info;
  // For the superuser the host may allow a write that the mode forbids. 0444 & 0222 is 0 and is
  // refused here, while 0644 & 0222 leaves 0200 and passes.
  if (!honourPrivilege_ && inner_.Stat(path, info) == HostError::kNone && (info.permissions & 0222) == 0)
    return HostError(HostError::kAccessDenied, EACCES);
  return HostError::kNone;
}

HostError FaultyHostFiles::Open(const std::string& path, HostAccess access, int& file) {
  if (HostError error = Enter(HostCall::kOpen); error != HostError::kNone) return error;
  HostError error = inner_.Open(path, access, file);
  if (error == HostError::kNone) Opened(file, path);
  return error;
}

HostError FaultyHostFiles::Create(const std::string& path, bool exclusive, int& file) {
  if (HostError error = Enter(HostCall::kCreate); error != HostError::kNone) return error;
  // A failing name is looked up before the directory and character rules, so the error the test
  // chose is the one it gets.
  if (auto failing = failingCreates_.find(std::string(HostNameOf(path))); failing != failingCreates_.end())
    return failing->second;
  // Writing over a file that exists makes no new directory entry, so a closed directory allows it
  // unless the create is exclusive.
  if (Among(closedDirectories_, path) && (exclusive || !EntryExists(path))) return HostError(HostError::kAccessDenied, EACCES);
  if (RefusesName(path)) return HostError(HostError::kInvalid, EINVAL);
  HostError error = inner_.Create(path, exclusive, file);
  if (error == HostError::kNone) Opened(file, path);
  return error;
}

HostError FaultyHostFiles::Read(int file, void* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  if (HostError error = Enter(HostCall::kRead); error != HostError::kNone) return error;
  auto limited = bytesRead_.find(file);
  if (limited == bytesRead_.end()) return inner_.Read(file, buffer, count, done);
  // With a limit of 10 and 7 bytes already read, 3 are allowed. The comparison keeps the unsigned
  // subtraction from wrapping when the limit was lowered below what has been read.
  uint64_t allowed = readLimit_ > limited->second ? readLimit_ - limited->second : 0;
  std::size_t asked = static_cast<std::size_t>(std::min<uint64_t>(count, allowed));
  HostError error = inner_.Read(file, buffer, asked, done);
  // Counts bytes handed out, not the position: seeking back and reading again uses up the limit
  // too.
  limited->second += done;
  // In that example a read of 5 gives done 3 together with kIoError. A file that ends before the
  // limit leaves done below asked and reads as a normal end; a read that fits the limit exactly
  // succeeds, and the next one fails.
  if (error == HostError::kNone && done == asked && asked < count) return HostError::kIoError;
  return error;
}

HostError FaultyHostFiles::Write(int file, const void* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  if (HostError error = Enter(HostCall::kWrite); error != HostError::kNone) return error;
  if (!spaceLimited_) return inner_.Write(file, buffer, count, done);
  // With 100 bytes left, a write of 150 puts 100 in the file and reports done 100 with kNoSpace,
  // so the caller meets a partly written file.
  std::size_t fits = static_cast<std::size_t>(std::min<uint64_t>(count, spaceLeft_));
  HostError error = inner_.Write(file, buffer, fits, done);
  // Charges what was really written, overwritten bytes included. Truncate and Remove give no room
  // back.
  spaceLeft_ -= done;
  if (error == HostError::kNone && fits < count) return HostError(HostError::kNoSpace, ENOSPC);
  return error;
}

HostError FaultyHostFiles::Seek(int file, int64_t offset, HostOrigin origin, uint64_t& position) {
  if (HostError error = Enter(HostCall::kSeek); error != HostError::kNone) return error;
  return inner_.Seek(file, offset, origin, position);
}

HostError FaultyHostFiles::Truncate(int file, uint64_t length) {
  if (HostError error = Enter(HostCall::kTruncate); error != HostError::kNone) return error;
  return inner_.Truncate(file, length);
}

HostError FaultyHostFiles::StatOpen(int file, HostEntryInfo& info) {
  if (HostError error = Enter(HostCall::kStatOpen); error != HostError::kNone) return error;
  HostError error = inner_.StatOpen(file, info);
  // Goes by descriptor, so the size reported at open holds even if the file has since been
  // renamed.
  if (auto reported = openSizes_.find(file); error == HostError::kNone && reported != openSizes_.end())
    info.size = reported->second;
  return error;
}

HostError FaultyHostFiles::SetModified(int file, int64_t seconds) {
  if (HostError error = Enter(HostCall::kSetModified); error != HostError::kNone) return error;
  return inner_.SetModified(file, seconds);
}

HostError FaultyHostFiles::Sync(int file) {
  if (HostError error = Enter(HostCall::kSync); error != HostError::kNone) return error;
  // The flush has been counted and had its chance to fail in Enter, so a skipped one can answer
  // success.
  return passFlushes_ ? inner_.Sync(file) : HostError::kNone;
}

HostError FaultyHostFiles::Close(int file) {
  // The host may give the same number to the next file opened; records left behind would put this
  // file's limits and path on that one.
  bytesRead_.erase(file);
  openSizes_.erase(file);
  open_.erase(file);
  newFiles_.erase(file);
  // The descriptor is given back even when the close is made to fail, so nothing leaks.
  HostError injected = Enter(HostCall::kClose);
  HostError error = inner_.Close(file);
  // The planned error hides the real one if both occur.
  return injected != HostError::kNone ? injected : error;
}

HostError FaultyHostFiles::OpenReadBack(int file, int& reader) {
  if (HostError error = Enter(HostCall::kOpenReadBack); error != HostError::kNone) return error;
  return inner_.OpenReadBack(file, reader);
}

HostError FaultyHostFiles::ReadBack(int reader, void* buffer, std::size_t count, bool toEnd, std::size_t& done,
                                    bool& asWritten) {
  done = 0;
  asWritten = false;
  // The two ways of reading back are counted apart, so a test can fail the final read without
  // touching those made during the writing.
  if (HostError error = Enter(toEnd ? HostCall::kReadBackToEnd : HostCall::kReadBack); error != HostError::kNone)
    return error;
  return inner_.ReadBack(reader, buffer, count, toEnd, done, asWritten);
}

// This call and the two digest calls below have no HostCall kind: they are not counted and can't
// be made to fail.
HostError FaultyHostFiles::ExpectSize(int file, uint64_t bytes) { return inner_.ExpectSize(file, bytes); }

HostError FaultyHostFiles::DigestReads(int file, RunningDigest update, uint16_t start) {
  return inner_.DigestReads(file, update, start);
}

HostError FaultyHostFiles::ReadDigest(int file, uint16_t& digest) { return inner_.ReadDigest(file, digest); }

HostError FaultyHostFiles::Remove(const std::string& path) {
  if (HostError error = Enter(HostCall::kRemove); error != HostError::kNone) return error;
  // A name with refused characters may still be removed; that rule holds only for names being
  // made.
  if (Among(closedDirectories_, path) || OthersEntry(path)) return HostError(HostError::kAccessDenied, EACCES);
  return inner_.Remove(path);
}

HostError FaultyHostFiles::RenameNoReplace(const std::string& from, const std::string& to) {
  if (HostError error = Enter(HostCall::kRenameNoReplace); error != HostError::kNone) return error;
  if (HostError error = DirectoryRefuses(from, to); error != HostError::kNone) return error;
  return inner_.RenameNoReplace(from, to);
}

HostError FaultyHostFiles::FreeSpace(const std::string& path, uint64_t& available, uint64_t& total) {
  if (HostError error = Enter(HostCall::kFreeSpace); error != HostError::kNone) return error;
  HostError error = inner_.FreeSpace(path, available, total);
  if (error == HostError::kNone && sizeReported_) {
    available = reportedAvailable_;
    total = reportedTotal_;
  }
  // The write limit caps whatever was reported: a reported 1000 with 200 left gives 200. The total
  // is not changed by it.
  if (spaceLimited_) available = std::min(available, spaceLeft_);
  return error;
}

HostError FaultyHostFiles::CanonicalPath(const std::string& path, std::string& canonical) {
  if (HostError error = Enter(HostCall::kCanonicalPath); error != HostError::kNone) return error;
  return inner_.CanonicalPath(path, canonical);
}

HostError FaultyHostFiles::OpenDirectory(const std::string& path, int& directory) {
  if (HostError error = Enter(HostCall::kOpenDirectory); error != HostError::kNone) return error;
  HostError error = inner_.OpenDirectory(path, directory);
  // An absolute path is put together again from its components, a relative one is kept as given.
  // This text is what the closed and sticky rules later compare for calls made through the
  // descriptor.
  if (error == HostError::kNone) open_[directory] = path.starts_with("/") ? HostPathOf(HostComponents(path)) : path;
  return error;
}

HostError FaultyHostFiles::StatAt(int directory, const std::string& name, bool followLink, HostEntryInfo& info) {
  if (HostError error = Enter(HostCall::kStatAt); error != HostError::kNone) return error;
  HostError error = inner_.StatAt(directory, name, followLink, info);
  // Matched by the name asked for, so for a link it is the link's name that counts, even when
  // followLink is on.
  if (auto reported = reportedSizes_.find(name); error == HostError::kNone && reported != reportedSizes_.end())
    info.size = reported->second;
  return error;
}

HostError FaultyHostFiles::MayWriteAt(int directory, const std::string& name) {
  if (HostError error = Enter(HostCall::kMayWriteAt); error != HostError::kNone) return error;
  if (HostError error = inner_.MayWriteAt(directory, name); error != HostError::kNone) return error;
  HostEntryInfo info;
  // Links are followed here, so the mode tested is that of the file that would be written, not of
  // the link.
  if (!honourPrivilege_ && inner_.StatAt(directory, name, true, info) == HostError::kNone &&
      (info.permissions & 0222) == 0)
    return HostError(HostError::kAccessDenied, EACCES);
  return HostError::kNone;
}

HostError FaultyHostFiles::MayReplaceAt(int directory, const std::string& name) {
  if (HostError error = Enter(HostCall::kMayReplaceAt); error != HostError::kNone) return error;
  // Asks only about sticky entries; a closed directory shows itself later, when RenameAt is
  // refused.
  if (OthersEntry(EntryPath(directory, name))) return HostError(HostError::kAccessDenied, EPERM);
  return inner_.MayReplaceAt(directory, name);
}

HostError FaultyHostFiles::OpenAt(int directory, const std::string& name, HostAccess access, int& file) {
  if (HostError error = Enter(HostCall::kOpenAt); error != HostError::kNone) return error;
  HostError error = inner_.OpenAt(directory, name, access, file);
  // Recorded under the full path, so that the last component is the one a reported size is looked
  // up by.
  if (error == HostError::kNone) Opened(file, EntryPath(directory, name));
  return error;
}

HostError FaultyHostFiles::CreateUnnamed(int directory, int& file) {
  if (HostError error = Enter(HostCall::kCreateUnnamed); error != HostError::kNone) return error;
  if (Closed(PathOf(directory))) return HostError(HostError::kAccessDenied, EACCES);
  HostError error = inner_.CreateUnnamed(directory, file);
  if (error == HostError::kNone) {
    // There is no name yet, so the directory's path stands in for the file's own.
    Opened(file, PathOf(directory));
    newFiles_[file] = PathOf(directory);
  }
  return error;
}

HostError FaultyHostFiles::CreateAt(int directory, const std::string& name, int& file) {
  if (HostError error = Enter(HostCall::kCreateAt); error != HostError::kNone) return error;
  // Unlike Create, this refuses a closed directory whether or not the name exists.
  if (Closed(PathOf(directory))) return HostError(HostError::kAccessDenied, EACCES);
  if (RefusesName(EntryPath(directory, name))) return HostError(HostError::kInvalid, EINVAL);
  HostError error = inner_.CreateAt(directory, name, file);
  if (error == HostError::kNone) {
    Opened(file, EntryPath(directory, name));
    newFiles_[file] = PathOf(directory);
  }
  return error;
}

HostError FaultyHostFiles::LinkAt(int file, int directory, const std::string& name) {
  if (HostError error = Enter(HostCall::kLinkAt); error != HostError::kNone) return error;
  // Checked again although CreateUnnamed did so: a test may close the directory between the two,
  // or the link may go into another one.
  if (Closed(PathOf(directory))) return HostError(HostError::kAccessDenied, EACCES);
  if (RefusesName(EntryPath(directory, name))) return HostError(HostError::kInvalid, EINVAL);
  return inner_.LinkAt(file, directory, name);
}

HostError FaultyHostFiles::RenameAt(int directory, const std::string& from, const std::string& to, HostRename how) {
  if (HostError error = Enter(HostCall::kRenameAt); error != HostError::kNone) return error;
  // Both names are in the same directory, so a closed one refuses the rename whichever name is
  // asked about.
  if (HostError error = DirectoryRefuses(EntryPath(directory, from), EntryPath(directory, to));
      error != HostError::kNone)
    return error;
  return inner_.RenameAt(directory, from, to, how);
}

HostError FaultyHostFiles::RemoveAt(int directory, const std::string& name) {
  if (HostError error = Enter(HostCall::kRemoveAt); error != HostError::kNone) return error;
  const std::string path = EntryPath(directory, name);
  if (Closed(PathOf(directory)) || OthersEntry(path)) return HostError(HostError::kAccessDenied, EPERM);
  return inner_.RemoveAt(directory, name);
}

HostError FaultyHostFiles::SyncDirectory(int directory) {
  if (HostError error = Enter(HostCall::kSyncDirectory); error != HostError::kNone) return error;
  if (!passFlushes_) {
    HostEntryInfo info;  // the directory must still be there
    return inner_.StatOpen(directory, info);
  }
  return inner_.SyncDirectory(directory);
}

HostError FaultyHostFiles::SetOwner(int file, uint32_t owner, uint32_t group) {
  if (HostError error = Enter(HostCall::kSetOwner); error != HostError::kNone) return error;
  return inner_.SetOwner(file, owner, group);
}

HostError FaultyHostFiles::SetMode(int file, uint32_t permissions) {
  if (HostError error = Enter(HostCall::kSetMode); error != HostError::kNone) return error;
  return inner_.SetMode(file, permissions);
}

HostError FaultyHostFiles::ListAttributes(int file, std::vector<HostAttribute>& attributes) {
  if (HostError error = Enter(HostCall::kListAttributes); error != HostError::kNone) return error;
  return inner_.ListAttributes(file, attributes);
}

HostError FaultyHostFiles::GetAttribute(int file, const std::string& name, std::string& value) {
  if (HostError error = Enter(HostCall::kGetAttribute); error != HostError::kNone) return error;
  return inner_.GetAttribute(file, name, value);
}

HostError FaultyHostFiles::SetAttribute(int file, const HostAttribute& attribute) {
  if (HostError error = Enter(HostCall::kSetAttribute); error != HostError::kNone) return error;
  return inner_.SetAttribute(file, attribute);
}

HostError FaultyHostFiles::RemoveAttribute(int file, const std::string& name) {
  if (HostError error = Enter(HostCall::kRemoveAttribute); error != HostError::kNone) return error;
  return inner_.RemoveAttribute(file, name);
}

HostError FaultyHostFiles::WriteLocked(int file, bool& locked) {
  if (HostError error = Enter(HostCall::kWriteLocked); error != HostError::kNone) return error;
  return inner_.WriteLocked(file, locked);
}

HostError FaultyHostFiles::Reserve(int file, uint64_t length) {
  if (HostError error = Enter(HostCall::kReserve); error != HostError::kNone) return error;
  HostEntryInfo info;
  // Only growth needs room: from size 40 to length 100 takes 60, which fails with 50 left. Testing
  // length > info.size first keeps the subtraction from wrapping. Room is checked but not used up
  // here; Write does the charging.
  if (spaceLimited_ && inner_.StatOpen(file, info) == HostError::kNone && length > info.size &&
      length - info.size > spaceLeft_)
    return HostError(HostError::kNoSpace, ENOSPC);
  return inner_.Reserve(file, length);
}

}  // namespace pc
