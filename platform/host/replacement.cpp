#include "platform/host/replacement.h"

#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/host/descriptor.h"
#include "platform/host/host_paths.h"
#include "platform/host/unfinished_files.h"
#include "platform/pc/machine.h"

namespace pc {

// How the new bytes reach the entry.
enum class ReplaceWay {
  kNewFile,   // a new file in the directory takes the entry's place, or its name
  kIntoOld,   // the finished bytes wait in a new file and are then written into the old file
  kEmptied,   // the old file itself, emptied at the start, as DOS's create would
};

struct HostReplacement::State {
  ReplaceRequest request;
  std::string directoryPath;  // checked at the commit to lead to `directory` still
  HostDirectoryStamp stamp;
  HostFile directory;
  std::string name;
  // The entry under the name, as examined at the start: for a link replaced itself, the link.
  bool replacesOld = false;
  bool oldIsLink = false;
  HostEntryInfo old;
  std::vector<HostAttribute> oldAttributes;
  bool attributesKnown = false;  // the old file could be read for them
  // The new bytes, and the name they have while they have one.
  ReplaceWay way = ReplaceWay::kNewFile;
  HostFile file;
  HostFile elsewhere;        // the temporary directory, when the file is there
  int hiddenIn = -1;         // the directory of the hidden name
  std::string hiddenName;    // empty while the file has no name
};

namespace {

constexpr int kHiddenNameTries = 64;
// The longest part of the entry's name that a hidden name keeps, so that it fits the host's
// limit on a name.
constexpr std::size_t kLongestNameKept = 200;
constexpr std::size_t kCopyBlock = 64 << 10;
constexpr uint32_t kPermissionBits = 0777;
constexpr uint32_t kSetIdBits = S_ISUID | S_ISGID;
constexpr uint32_t kKeepSameOwner = static_cast<uint32_t>(-1);
constexpr const char* kDefaultAcl = "system.posix_acl_default";

HostError Failed(int number) { return HostError(HostError::kIoError, number); }

bool SameFile(const HostEntryInfo& a, const HostEntryInfo& b) { return a.device == b.device && a.inode == b.inode; }

// A hidden name for the entry's new bytes that changes with every call and with the time of day.
std::string HiddenName(const std::string& entry, int attempt) {
  // Seeded once from the host's clock (not the machine's: the name is no DOS affair).
  static const uint32_t seed =
      static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() % 4294967291u);
  static uint32_t counter = 0;
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08X", (seed + ++counter) * 2654435761u + static_cast<uint32_t>(attempt));
  return "." + entry.substr(0, kLongestNameKept) + suffix;
}

// Gives the new file a hidden name in `directory`, registered so that a signal that ends the
// program removes it: a new file of that name, or the unnamed file linked there.
HostError NameHidden(HostReplacement::State& s, int directory, bool linkUnnamed) {
  for (int attempt = 0; attempt < kHiddenNameTries; ++attempt) {
    std::string hidden = HiddenName(s.name, attempt);
    HostError error;
    if (linkUnnamed) {
      error = CurrentFiles().LinkAt(s.file.Get(), directory, hidden);
    } else {
      int file = -1;
      error = CurrentFiles().CreateAt(directory, hidden, file);
      if (error == HostError::kNone) s.file = HostFile(CurrentFiles(), file);
    }
    if (error == HostError::kExists) continue;
    if (error != HostError::kNone) return error;
    s.hiddenIn = directory;
    s.hiddenName = std::move(hidden);
    NoteUnfinishedFile(directory, s.hiddenName);
    return HostError::kNone;
  }
  return HostError(HostError::kExists, EEXIST);
}

void RemoveHidden(HostReplacement::State& s) {
  if (s.hiddenName.empty()) return;
  CurrentFiles().RemoveAt(s.hiddenIn, s.hiddenName);
  NoteFinishedFile(s.hiddenIn, s.hiddenName);
  s.hiddenName.clear();
}

// Makes the new file in `directory`: unnamed where the file system can, else under a hidden name.
HostError MakeFileIn(HostReplacement::State& s, int directory) {
  int file = -1;
  HostError error = CurrentFiles().CreateUnnamed(directory, file);
  if (error == HostError::kNone) {
    s.file = HostFile(CurrentFiles(), file);
    return error;
  }
  if (error != HostError::kUnsupported) return error;
  return NameHidden(s, directory, false);
}

// Whether a create's failure means that no new file can be made in the directory at all.
bool NoNewFileThere(HostError error) { return error == HostError::kAccessDenied || error == HostError::kNoSpace; }

// The temporary directory, where the bytes wait when none can be made beside the entry.
std::string TemporaryDirectory() {
  const char* setting = std::getenv("TMPDIR");
  return setting != nullptr && setting[0] == '/' ? setting : "/tmp";
}

// The new bytes wait in the temporary directory when it has room for them.
HostError MakeFileElsewhere(HostReplacement::State& s) {
  const std::string path = TemporaryDirectory();
  uint64_t available = 0, total = 0;
  if (HostError error = CurrentFiles().FreeSpace(path, available, total); error != HostError::kNone) return error;
  if (available < s.request.expectedSize) return HostError(HostError::kNoSpace, ENOSPC);
  int directory = -1;
  if (HostError error = CurrentFiles().OpenDirectory(path, directory); error != HostError::kNone) return error;
  s.elsewhere = HostFile(CurrentFiles(), directory);
  return MakeFileIn(s, directory);
}

// Opens the old file itself, checked to be the file examined at the start.
HostError OpenOld(HostReplacement::State& s, HostAccess access, HostFile& old) {
  int file = -1;
  if (HostError error = CurrentFiles().OpenAt(s.directory.Get(), s.name, access, file); error != HostError::kNone)
    return error;
  old = HostFile(CurrentFiles(), file);
  HostEntryInfo now;
  if (HostError error = CurrentFiles().StatOpen(file, now); error != HostError::kNone) return error;
  return SameFile(now, s.old) ? HostError::kNone : Failed(EIO);
}

// No new file can be made, and no room elsewhere: the old file is written itself from the
// start, as DOS's create empties it. A file already empty is left alone: emptying it would
// make ext4 write the whole new contents out at the close.
HostError EmptyOld(HostReplacement::State& s) {
  if (HostError error = OpenOld(s, HostAccess::kReadWrite, s.file); error != HostError::kNone) return error;
  s.way = ReplaceWay::kEmptied;
  return s.old.size > 0 ? CurrentFiles().Truncate(s.file.Get(), 0) : HostError::kNone;
}

// Reads what a file of the entry carries: its owner, group and mode, and the attributes a new
// file is to be given. A file that cannot be read for them is written in place at the end.
HostError ExamineOldFile(HostReplacement::State& s) {
  HostFile old;
  int file = -1;
  HostError error = CurrentFiles().OpenAt(s.directory.Get(), s.name, HostAccess::kRead, file);
  if (error == HostError::kAccessDenied) return HostError::kNone;  // attributes not known
  if (error != HostError::kNone) return error;
  old = HostFile(CurrentFiles(), file);
  // The file opened is the one replaced, should the entry have changed since it was looked at.
  if ((error = CurrentFiles().StatOpen(file, s.old)) != HostError::kNone) return error;
  // A file of several names is never written in place (its other names keep it): where no new
  // file may take its place (a sticky directory of another user), nothing can.
  if (s.old.links > 1 && (error = CurrentFiles().MayReplaceAt(s.directory.Get(), s.name)) != HostError::kNone)
    return error;
  bool locked = false;
  if ((error = CurrentFiles().WriteLocked(file, locked)) != HostError::kNone) return error;
  if (locked) return HostError(HostError::kAccessDenied, EPERM);
  s.attributesKnown = CurrentFiles().ListAttributes(file, s.oldAttributes) == HostError::kNone;
  return HostError::kNone;
}

// Examines the entry `s.name` of the open directory: what it is, whether it may be replaced,
// and what the new file is to carry. `linkedFile` is set, and nothing else, when the entry is
// a link whose file is the one to replace.
HostError ExamineEntry(HostReplacement::State& s, bool& linkedFile) {
  linkedFile = false;
  s.replacesOld = false;
  s.oldIsLink = false;
  s.attributesKnown = false;
  s.oldAttributes.clear();
  const int directory = s.directory.Get();
  HostEntryInfo entry;
  HostError error = CurrentFiles().StatAt(directory, s.name, false, entry);
  if (error == HostError::kNotFound) return HostError::kNone;  // a new name
  if (error != HostError::kNone) return error;
  HostEntryInfo target = entry;
  if (entry.link && (error = CurrentFiles().StatAt(directory, s.name, true, target)) != HostError::kNone) return error;
  if (target.kind == HostKind::kDirectory) return HostError(HostError::kIsDirectory, EISDIR);
  if (target.kind != HostKind::kRegular) return HostError::kNotRegular;
  if ((error = CurrentFiles().MayWriteAt(directory, s.name)) != HostError::kNone) return error;
  if (entry.link && s.request.rule == LinkRule::kReplaceLinkedFile) {
    linkedFile = true;
    return HostError::kNone;
  }
  s.replacesOld = true;
  s.old = entry;
  if (!entry.link) return ExamineOldFile(s);
  // A link replaced itself: the new file takes the mode of the file it led to, nothing more.
  // Where no new file may take its place (a sticky directory of another user), nothing can.
  if ((error = CurrentFiles().MayReplaceAt(directory, s.name)) != HostError::kNone) return error;
  s.oldIsLink = true;
  s.old.permissions = target.permissions & kPermissionBits;
  s.attributesKnown = true;
  return HostError::kNone;
}

// Whether the directory lets files be made but never renamed or removed (append-only, or
// immutable): a new file there could never take the entry's place, nor be taken away again.
bool DirectoryLocked(const HostReplacement::State& s) {
  bool locked = false;
  return CurrentFiles().WriteLocked(s.directory.Get(), locked) == HostError::kNone && locked;
}

// Opens the directory of `path` and examines the entry; a link to the file to replace leads to
// that file's own directory and entry.
HostError Examine(std::string path, HostReplacement::State& s) {
  for (int round = 0; round < 2; ++round) {
    s.directoryPath = HostDirectoryOf(path);
    s.name = std::string(HostNameOf(path));
    if (s.name.empty() || s.name == "." || s.name == "..") return HostError(HostError::kIsDirectory, EISDIR);
    int directory = -1;
    if (HostError error = CurrentFiles().OpenDirectory(s.directoryPath, directory); error != HostError::kNone)
      return error;
    s.directory = HostFile(CurrentFiles(), directory);
    HostEntryInfo stamp;
    if (HostError error = CurrentFiles().StatOpen(directory, stamp); error != HostError::kNone) return error;
    s.stamp = HostDirectoryStamp{stamp.device, stamp.inode};
    bool linkedFile = false;
    if (HostError error = ExamineEntry(s, linkedFile); error != HostError::kNone || !linkedFile) return error;
    if (round == 1) break;  // a canonical path holds no link
    if (HostError error = CurrentFiles().CanonicalPath(path, path); error != HostError::kNone) return error;
  }
  return HostError::kNotRegular;
}

// The directory's path still leads to the directory opened at the start: else whatever now
// stands there is not what the user named, and the new file goes.
HostError CheckDirectory(const HostReplacement::State& s) {
  HostDirectoryStamp now;
  if (CurrentFiles().StatDirectory(s.directoryPath, now) != HostError::kNone || now.device != s.stamp.device ||
      now.inode != s.stamp.inode)
    return Failed(EIO);
  return HostError::kNone;
}

// The process's umask, which nothing in the programs changes: asked once a run, at the first new
// file, by setting it and setting it back at once.
struct UmaskOfRun {
  bool asked = false;
  uint32_t mask = 0;
};
UmaskOfRun umaskOfRun;

uint32_t Umask() {
  if (!umaskOfRun.asked) {
    mode_t mask = ::umask(0);
    ::umask(mask);
    umaskOfRun = UmaskOfRun{true, mask};
  }
  return umaskOfRun.mask;
}

// The mode bits that a default ACL lets a new file keep, as the kernel masks a file made in
// its directory: the owner's entry, the mask (or the owning group's), and the others'.
// Pre: `acl` is a posix_acl xattr value (a 4-byte version, then 8-byte entries).
uint32_t DefaultAclMode(const std::string& acl) {
  constexpr uint16_t kUserObject = 0x01, kGroupObject = 0x04, kMask = 0x10, kOther = 0x20;
  uint32_t user = 0, group = 0, mask = 0, other = 0;
  bool masked = false;
  auto word = [&acl](std::size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(acl[at]) | static_cast<uint8_t>(acl[at + 1]) << 8);
  };
  for (std::size_t at = 4; at + 8 <= acl.size(); at += 8) {
    uint16_t tag = word(at), permissions = word(at + 2) & 07;
    if (tag == kUserObject) user = permissions;
    if (tag == kGroupObject) group = permissions;
    if (tag == kOther) other = permissions;
    if (tag == kMask) {
      mask = permissions;
      masked = true;
    }
  }
  return user << 6 | (masked ? mask : group) << 3 | other;
}

// A new file's mode bits: what the caller asked, less the umask, or as the directory's default
// ACL leaves them where it has one (which the kernel then takes instead of the umask).
uint32_t NewFileMode(const HostReplacement::State& s) {
  const uint32_t asked = s.request.newPermissions & kPermissionBits;
  std::string acl;
  if (CurrentFiles().GetAttribute(s.directory.Get(), kDefaultAcl, acl) == HostError::kNone)
    return asked & DefaultAclMode(acl);
  return asked & ~Umask();
}

// Whether the process keeps a file's set-ID bits when it writes the file (CAP_FSETID): without
// it the kernel clears them at the first write, as it does when cp writes into the old file.
bool WritesKeepSetId() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  return ::syscall(SYS_capget, &header, data) == 0 && (data[0].effective & (1u << CAP_FSETID)) != 0;
}

// The old file's mode bits as a write into it would leave them: set-user-ID goes, and
// set-group-ID where the group may execute, unless the process may keep them. Where the new
// file has not the old one's owner and group, both go; and without the old group, so do the
// group's permissions, which would otherwise pass to the members of another group.
uint32_t KeptMode(uint32_t permissions, bool owner, bool group) {
  uint32_t kill = S_ISUID | ((permissions & S_IXGRP) != 0 ? S_ISGID : 0);
  if (!group) return permissions & ~kSetIdBits & ~static_cast<uint32_t>(S_IRWXG);
  if (!owner) return permissions & ~kSetIdBits;
  return WritesKeepSetId() ? permissions : permissions & ~kill;
}

bool Holds(const std::vector<HostAttribute>& attributes, const HostAttribute& attribute, bool value) {
  return std::any_of(attributes.begin(), attributes.end(), [&](const HostAttribute& a) {
    return a.name == attribute.name && (!value || a.value == attribute.value);
  });
}

// Gives the new file the old one's extended attributes and no others (such as an ACL from the
// directory's default); false when one of them cannot be set or taken away.
bool CarryAttributes(HostReplacement::State& s) {
  if (!s.attributesKnown) return false;
  std::vector<HostAttribute> has;
  if (CurrentFiles().ListAttributes(s.file.Get(), has) != HostError::kNone) return false;
  bool all = true;
  for (const HostAttribute& attribute : has)
    if (!Holds(s.oldAttributes, attribute, false) &&
        CurrentFiles().RemoveAttribute(s.file.Get(), attribute.name) != HostError::kNone)
      all = false;
  for (const HostAttribute& attribute : s.oldAttributes)
    if (!Holds(has, attribute, true) && CurrentFiles().SetAttribute(s.file.Get(), attribute) != HostError::kNone)
      all = false;
  return all;
}

// Gives the new file what the old one carries: owner and group first (a change of owner
// clears set-ID bits and capabilities), then the attributes, then the mode with the set-ID
// bits that a write into the old file would leave. True when all of it was given. A file of
// several names that cannot carry all of it (its other names keep the old file, so it is never
// written in place) keeps what could be given, with no set-ID bit unless both owner and group
// are the old ones, and no group permission unless the group is.
bool CarryOldFile(HostReplacement::State& s, HostError& error) {
  HostEntryInfo mine;
  if ((error = CurrentFiles().StatOpen(s.file.Get(), mine)) != HostError::kNone) return false;
  bool owner = mine.owner == s.old.owner, group = mine.group == s.old.group;
  if ((!owner || !group) && CurrentFiles().SetOwner(s.file.Get(), s.old.owner, s.old.group) == HostError::kNone)
    owner = group = true;
  if (!group && CurrentFiles().SetOwner(s.file.Get(), kKeepSameOwner, s.old.group) == HostError::kNone) group = true;
  const bool allCarried = owner && group && CarryAttributes(s);
  if (!allCarried && s.old.links <= 1) return false;
  if ((error = CurrentFiles().SetMode(s.file.Get(), KeptMode(s.old.permissions, owner, group))) != HostError::kNone)
    return false;
  return allCarried || s.old.links > 1;
}

// The ending signals that can come from outside wait while the old file is being written, so
// that none of them leaves it part new and part old.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                       SIGPWR, SIGIO})
      sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// Copies `size` bytes of `from` into `to` from the start of both.
HostError CopyWhole(int from, int to, uint64_t size) {
  uint64_t position = 0;
  HostError error;
  if ((error = CurrentFiles().Seek(from, 0, HostOrigin::kStart, position)) != HostError::kNone) return error;
  if ((error = CurrentFiles().Seek(to, 0, HostOrigin::kStart, position)) != HostError::kNone) return error;
  std::vector<char> block(kCopyBlock);
  for (uint64_t done = 0; done < size;) {
    std::size_t got = 0, put = 0;
    std::size_t asked = static_cast<std::size_t>(std::min<uint64_t>(block.size(), size - done));
    if ((error = CurrentFiles().Read(from, block.data(), asked, got)) != HostError::kNone) return error;
    if (got < asked) return Failed(EIO);  // the new file is shorter than it was
    if ((error = CurrentFiles().Write(to, block.data(), got, put)) != HostError::kNone) return error;
    if (put < got) return HostError(HostError::kNoSpace, ENOSPC);
    done += got;
  }
  return HostError::kNone;
}

// Whether two files hold the same bytes from their start on.
HostError CompareWhole(int first, int second, bool& same) {
  uint64_t position = 0;
  HostError error;
  if ((error = CurrentFiles().Seek(first, 0, HostOrigin::kStart, position)) != HostError::kNone) return error;
  if ((error = CurrentFiles().Seek(second, 0, HostOrigin::kStart, position)) != HostError::kNone) return error;
  std::vector<char> a(kCopyBlock), b(kCopyBlock);
  for (;;) {
    std::size_t gotA = 0, gotB = 0;
    if ((error = CurrentFiles().Read(first, a.data(), a.size(), gotA)) != HostError::kNone) return error;
    if ((error = CurrentFiles().Read(second, b.data(), b.size(), gotB)) != HostError::kNone) return error;
    same = gotA == gotB && std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(gotA), b.begin());
    if (!same || gotA == 0) return HostError::kNone;
  }
}

// The finished new bytes written into the old file itself, as cp writes into it: the old file
// checked to be the one examined, its room taken first, then its bytes written whole, its size
// and time set. Until the first byte is written the old file is as it was.
HostError WriteIntoOld(HostReplacement::State& s, const HostEntryInfo& bytes, bool flush, bool readBack,
                       bool& differs) {
  HostError error = CheckDirectory(s);
  if (error != HostError::kNone) return error;
  HostFile old;
  error = OpenOld(s, HostAccess::kReadWrite, old);
  if (error == HostError::kAccessDenied && !readBack) error = OpenOld(s, HostAccess::kWrite, old);
  if (error != HostError::kNone) return error;
  error = CurrentFiles().Reserve(old.Get(), bytes.size);
  if (error != HostError::kNone && error != HostError::kUnsupported) return error;
  {
    EndingSignalsHeld held;
    if ((error = CopyWhole(s.file.Get(), old.Get(), bytes.size)) != HostError::kNone) return error;
    if ((error = CurrentFiles().Truncate(old.Get(), bytes.size)) != HostError::kNone) return error;
  }
  // A time the host does not let the user set (another user's file) is no reason to fail.
  CurrentFiles().SetModified(old.Get(), bytes.modified);
  if (flush && (error = CurrentFiles().Sync(old.Get())) != HostError::kNone) return error;
  if (readBack) {
    bool same = false;
    if ((error = CompareWhole(s.file.Get(), old.Get(), same)) != HostError::kNone) return error;
    if (!same) {
      differs = true;
      return Failed(EIO);
    }
  }
  return old.Close();
}

// A host name that the file system refuses, as a character or a length it does not take.
bool RefusedName(HostError error) { return error == HostError::kInvalid || error == HostError::kNameTooLong; }

// A name no entry held: the new file gets it, never replacing what another program made
// meanwhile (kExists).
HostError NameNewFile(HostReplacement::State& s) {
  HostError error = CurrentFiles().SetMode(s.file.Get(), NewFileMode(s));
  if (error == HostError::kNone) error = CheckDirectory(s);
  if (error != HostError::kNone) return error;
  if (s.hiddenName.empty()) return CurrentFiles().LinkAt(s.file.Get(), s.directory.Get(), s.name);
  error = CurrentFiles().RenameAt(s.directory.Get(), s.hiddenName, s.name, HostRename::kNoReplace);
  if (error == HostError::kNone) {
    NoteFinishedFile(s.hiddenIn, s.hiddenName);
    s.hiddenName.clear();
  }
  return error;
}

// The new file, named, takes the old entry's place in one exchange, and what comes back must
// be the file examined at the start; anything else (another file, a fifo, a directory put
// there meanwhile) goes back to its place and the new file goes. Where the file system cannot
// exchange, the entry is checked once more and the new file renamed over it.
HostError ExchangeWithOld(HostReplacement::State& s, bool& refused) {
  refused = false;
  HostError error;
  if (s.hiddenName.empty() && (error = NameHidden(s, s.directory.Get(), true)) != HostError::kNone) return error;
  if ((error = CheckDirectory(s)) != HostError::kNone) return error;
  const int directory = s.directory.Get();
  error = CurrentFiles().RenameAt(directory, s.hiddenName, s.name, HostRename::kExchange);
  if (error == HostError::kUnsupported) {
    HostEntryInfo now;
    if ((error = CurrentFiles().StatAt(directory, s.name, false, now)) != HostError::kNone) return error;
    if (!SameFile(now, s.old)) return Failed(EIO);
    if ((error = CurrentFiles().RenameAt(directory, s.hiddenName, s.name, HostRename::kReplace)) == HostError::kNone) {
      NoteFinishedFile(s.hiddenIn, s.hiddenName);
      s.hiddenName.clear();
    }
    refused = error == HostError::kAccessDenied;
    return error;
  }
  if (error != HostError::kNone) {
    refused = error == HostError::kAccessDenied;
    return error;
  }
  HostEntryInfo back;
  if (CurrentFiles().StatAt(directory, s.hiddenName, false, back) != HostError::kNone || !SameFile(back, s.old)) {
    // What was put there goes back; should even that fail, the hidden name is left to it.
    if (CurrentFiles().RenameAt(directory, s.hiddenName, s.name, HostRename::kExchange) != HostError::kNone) {
      NoteFinishedFile(s.hiddenIn, s.hiddenName);
      s.hiddenName.clear();
    }
    return Failed(EIO);
  }
  RemoveHidden(s);  // which now names the old file
  return HostError::kNone;
}

// Puts the new bytes in the old entry's place: a new file that can carry all the old one has
// takes its place; else they are written into the old file.
HostError ReplaceOld(HostReplacement::State& s, const HostEntryInfo& bytes, bool flush, bool readBack, bool& differs) {
  HostError error;
  bool carried = false;
  if (s.oldIsLink)
    carried = (error = CurrentFiles().SetMode(s.file.Get(), s.old.permissions)) == HostError::kNone;
  else
    carried = CarryOldFile(s, error);
  if (error != HostError::kNone) return error;
  if (carried) {
    bool refused = false;
    error = ExchangeWithOld(s, refused);
    if (!refused) return error;
    RemoveHidden(s);  // the new file, which cannot take the place of another user's entry
  }
  // A link is never written through, nor a file of several names, whose other names keep it.
  if (s.oldIsLink || s.old.links > 1) return HostError(HostError::kAccessDenied, EPERM);
  return WriteIntoOld(s, bytes, flush, readBack, differs);
}

// Every byte of the new file written, and on the disk where it is to be flushed.
HostError Settle(HostReplacement::State& s, bool flush, HostEntryInfo& bytes) {
  if (HostError error = CurrentFiles().StatOpen(s.file.Get(), bytes); error != HostError::kNone) return error;
  return flush ? CurrentFiles().Sync(s.file.Get()) : HostError::kNone;
}

// Closes what the replacement holds, and removes the new file if it still has a hidden name.
void Finish(HostReplacement::State& s) {
  RemoveHidden(s);
  s.file.Close();
  s.elsewhere.Close();
  s.directory.Close();
}

}  // namespace

HostReplacement::HostReplacement() = default;
HostReplacement::HostReplacement(HostReplacement&&) noexcept = default;
HostReplacement& HostReplacement::operator=(HostReplacement&& other) noexcept {
  if (this != &other) {
    AbandonHostReplacement(*this);
    state_ = std::move(other.state_);
    readBackDiffers_ = other.readBackDiffers_;
  }
  return *this;
}
HostReplacement::~HostReplacement() { AbandonHostReplacement(*this); }

int HostReplacement::File() const { return state_ ? state_->file.Get() : -1; }

bool HostReplacement::ReplacesOld() const { return state_ && state_->replacesOld; }

HostError BeginHostReplacement(const std::string& path, const ReplaceRequest& request, HostReplacement& replacement) {
  AbandonHostReplacement(replacement);
  replacement.readBackDiffers_ = false;
  if (path.empty()) return HostError(HostError::kNotFound, ENOENT);
  auto s = std::make_unique<HostReplacement::State>();
  s->request = request;
  HostError error = Examine(path, *s);
  if (error != HostError::kNone) return error;
  // A directory whose entries can be made but never renamed or removed takes no new file in
  // the place of one.
  error = s->replacesOld && DirectoryLocked(*s) ? HostError(HostError::kAccessDenied, EPERM)
                                                 : MakeFileIn(*s, s->directory.Get());
  if (error != HostError::kNone) {
    // No new file can be made beside the entry: a file may still be written itself.
    if (!NoNewFileThere(error) || !s->replacesOld || s->oldIsLink || s->old.links > 1) return error;
    if (MakeFileElsewhere(*s) == HostError::kNone)
      s->way = ReplaceWay::kIntoOld;
    else if ((error = EmptyOld(*s)) != HostError::kNone)
      return error;
  }
  replacement.state_ = std::move(s);
  return HostError::kNone;
}

HostError CommitHostReplacement(HostReplacement& replacement, bool flush, bool readBack) {
  replacement.readBackDiffers_ = false;
  if (!replacement.state_) return HostError(HostError::kInvalid, EBADF);
  HostReplacement::State& s = *replacement.state_;
  HostEntryInfo bytes;
  HostError error = Settle(s, flush, bytes);
  if (error == HostError::kNone) {
    switch (s.way) {
      case ReplaceWay::kEmptied: break;
      case ReplaceWay::kIntoOld: error = WriteIntoOld(s, bytes, flush, readBack, replacement.readBackDiffers_); break;
      case ReplaceWay::kNewFile:
        if (s.replacesOld) {
          error = ReplaceOld(s, bytes, flush, readBack, replacement.readBackDiffers_);
        } else if ((error = NameNewFile(s)) == HostError::kExists || RefusedName(error)) {
          return error;  // kept for another try, under that name or another
        }
        break;
    }
  }
  if (error == HostError::kNone && flush) error = CurrentFiles().SyncDirectory(s.directory.Get());
  if (error == HostError::kNone) error = s.file.Close();
  AbandonHostReplacement(replacement);
  return error;
}

HostError RetargetHostReplacement(HostReplacement& replacement, const std::string& name) {
  if (!replacement.state_ || replacement.state_->replacesOld) return HostError(HostError::kInvalid, EINVAL);
  HostReplacement::State& s = *replacement.state_;
  s.name = name;
  bool linkedFile = false;
  HostError error = ExamineEntry(s, linkedFile);
  // The file a link made meanwhile leads to lies elsewhere: it is not what the user named.
  if (error == HostError::kNone && (linkedFile || !s.replacesOld)) error = HostError(HostError::kAccessDenied, EACCES);
  if (error != HostError::kNone) AbandonHostReplacement(replacement);
  return error;
}

HostError RenameNewHostReplacement(HostReplacement& replacement, const std::string& name) {
  if (!replacement.state_ || replacement.state_->replacesOld) return HostError(HostError::kInvalid, EINVAL);
  replacement.state_->name = name;
  return HostError::kNone;
}

void AskUmaskAgain() { umaskOfRun = UmaskOfRun{}; }

void AbandonHostReplacement(HostReplacement& replacement) {
  if (!replacement.state_) return;
  Finish(*replacement.state_);
  replacement.state_.reset();
}

}  // namespace pc
