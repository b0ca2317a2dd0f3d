// Whole host files by host path, for commands that take Linux paths as Linux tools do (no
// drive letters, no 8.3 names): read one, save one the safe way, tell two apart. Every call
// goes through the installed machine's HostFiles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/host_files.h"

namespace pc {

// Reads the first `limit` bytes of the regular file `path` into `bytes` (all of it when it is
// shorter); `size` receives its whole length.
HostError ReadHostFile(const std::string& path, std::size_t limit, std::string& bytes, uint64_t& size);

// A file replaced whole, never written into: the new contents go into a hidden new file beside
// the entry replaced, which takes the entry's place with one rename once it is complete, so
// that a replace that fails or is given up leaves the old file as it was.
enum class LinkRule {
  kReplaceLink,        // an entry that is a link is replaced itself; the file it led to stays
  kReplaceLinkedFile,  // the file a link leads to is replaced, and the link stays
};
struct HostReplacement {
  std::string entry;    // the host path whose place the new file takes
  std::string newFile;  // the hidden new file; equal to `entry` when the file is written in place
  int file = -1;        // the new file, open for reading and writing until the caller closes it
  bool replacesOld = false;  // a file stood at `entry` when the replacement began
  uint32_t permissions = 0;  // the old file's, which the new one takes
  bool InPlace() const { return newFile == entry; }
};
// Begins replacing what `path` names, or making it when nothing does. An existing entry must be
// a regular file the user may write (kIsDirectory, kNotRegular, kAccessDenied otherwise). When no
// new file can be made beside it, or the rename could not replace it (a sticky directory of
// another user), a regular file that is no link is written in place if `inPlace` allows, emptied
// as a create empties it; anything else is refused with kAccessDenied and nothing changes.
HostError BeginHostReplacement(const std::string& path, LinkRule rule, bool inPlace, HostReplacement& replacement);
// Pre: the caller has closed `file`. Puts the new file in the entry's place with one rename
// (a new name is made without replacing anything: kExists when another program made it
// meanwhile, and the new file stays for another try with `replacesOld` set). With `flush` the
// directory is put on the disk after. Any other failure removes the new file.
HostError CommitHostReplacement(HostReplacement& replacement, bool flush);
// Pre: the caller has closed `file`. Removes the new file; the old one is as it was (unless it
// was written in place).
void AbandonHostReplacement(HostReplacement& replacement);

// Saves `bytes` as `path` without ever destroying the file it replaces: they go to a new
// temporary file beside it, which takes its place in one step once complete. An existing
// `path` must be a regular file the user may write; it keeps its permissions, and a link
// keeps pointing at it, since the file it leads to is the one replaced. The new file is on the
// disk before it takes the old one's place, and the directory after. On any failure before the
// replace `path` is as it was and no temporary file is left; a directory that cannot be flushed
// after it is reported too, though the new file stands.
HostError SaveHostFile(const std::string& path, std::string_view bytes);

// Whether both paths exist and lead to one file (one device and inode).
bool SameHostFile(const std::string& first, const std::string& second);

}  // namespace pc
