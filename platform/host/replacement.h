// A file replaced whole, as FENOX's copies and list files and Loxtrim's saves replace one: the
// new bytes go into a new file that no one else can read (unnamed where the file system allows,
// else hidden and of mode 0600) in the directory of the entry, which is opened once and reached
// through its descriptor from then on. The new file gets the old one's owner, group, mode, ACLs
// and extended attributes through its own descriptor, and then takes the entry's place in one
// exchange, checked to have replaced the very file that was examined. Until that last step,
// a failure, a key or a verification that fails leaves the old file as it was.
//
// Where the new file cannot carry what the old one has (another owner, a group the user is not
// in, an attribute that cannot be set), or cannot take its place (a sticky directory of
// another user), the finished new bytes are written into the old file itself, with the room
// taken first, as cp writes into it. Where no new file can be made in the directory at all, the
// bytes wait in an unnamed file in the temporary directory ($TMPDIR, else /tmp) when it has
// room for them, and are then written into the old file; without that room the old file is
// emptied and written at once, as DOS's create would.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/pc/host_files.h"

namespace pc {

enum class LinkRule {
  kReplaceLink,        // an entry that is a link is replaced itself; the file it led to stays
  kReplaceLinkedFile,  // the file a link leads to is replaced, and the link stays
};

// What the caller knows of the new file before its bytes come.
struct ReplaceRequest {
  LinkRule rule = LinkRule::kReplaceLinkedFile;
  // The mode bits of a file made under a name that no entry holds, before the umask or the
  // directory's default ACL takes its share; set-user-ID, set-group-ID and sticky are never
  // given.
  uint32_t newPermissions = 0666;
  // How many bytes are to come, as far as known: the room a file in the temporary directory
  // must find.
  uint64_t expectedSize = 0;
};

class HostReplacement {
 public:
  HostReplacement();
  HostReplacement(HostReplacement&&) noexcept;
  HostReplacement& operator=(HostReplacement&&) noexcept;
  ~HostReplacement();  // gives up what is not committed

  // The new file, open for reading and writing; -1 when nothing is under way.
  int File() const;
  bool Active() const { return state_ != nullptr; }
  // A file stood under the name when the replacement began (or was taken over since).
  bool ReplacesOld() const;
  // The last commit wrote the old file itself, and reading it back did not give the new bytes.
  bool ReadBackDiffers() const { return readBackDiffers_; }

  struct State;

 private:
  friend HostError BeginHostReplacement(const std::string&, const ReplaceRequest&, HostReplacement&);
  friend HostError CommitHostReplacement(HostReplacement&, bool, bool);
  friend HostError RetargetHostReplacement(HostReplacement&, const std::string&);
  friend HostError RenameNewHostReplacement(HostReplacement&, const std::string&);
  friend void AbandonHostReplacement(HostReplacement&);
  std::unique_ptr<State> state_;
  bool readBackDiffers_ = false;
};

// Begins replacing what `path` names, or making it when nothing does. An existing entry must
// lead to a regular file the user may write, not immutable nor append-only (kIsDirectory,
// kNotRegular, kAccessDenied otherwise): all of that is refused before any byte moves. An entry
// that is a link is replaced itself, or leads to the file replaced, as the rule says; a link is
// never written into.
HostError BeginHostReplacement(const std::string& path, const ReplaceRequest& request, HostReplacement& replacement);
// Pre: every byte is written to File(). Puts the new bytes in the entry's place as the header
// says, or under its name. A new name that another program made meanwhile gives kExists and
// leaves the replacement for another try (RetargetHostReplacement); so does a new name that the
// file system refuses (kInvalid, kNameTooLong: RenameNewHostReplacement). `flush` puts the new file
// on the disk before it takes the old one's place, and the directory after. `readBack` reads
// the old file back after the new bytes were written into it. The directory's path must still
// lead to the directory opened at the start, and the exchange must have taken out the file
// examined then: else the new file goes and the old one stays (kIoError). Any failure ends the
// replacement.
HostError CommitHostReplacement(HostReplacement& replacement, bool flush, bool readBack = false);
// After a commit gave kExists: the entry `name` of the same directory, which another program
// made, is the one the new file replaces, examined as Begin examines the entry.
HostError RetargetHostReplacement(HostReplacement& replacement, const std::string& name);
// After a commit found the new name refused: the new file is to have `name` instead.
HostError RenameNewHostReplacement(HostReplacement& replacement, const std::string& name);
// Gives the new file up; the old one is as it was, unless it was emptied to be written itself.
void AbandonHostReplacement(HostReplacement& replacement);

// The umask that new files are made with is asked once a run; a new run (a test's machine,
// which may come with a umask of its own) asks it again at its first new file.
void AskUmaskAgain();

}  // namespace pc
