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

// Saves `bytes` as `path` the way a replacement replaces a file (replacement.h): an existing
// `path` must be a regular file the user may write; it keeps its owner, group, mode, ACLs and
// attributes, and a link keeps pointing at it, since the file it leads to is the one
// replaced. The new file is on the disk before it takes the old one's place, and the directory
// after. On any failure before that last step `path` is as it was and no temporary file is
// left; a directory that cannot be flushed after it is reported too, though the new file
// stands.
HostError SaveHostFile(const std::string& path, std::string_view bytes);

// Whether both paths exist and lead to one file (one device and inode).
bool SameHostFile(const std::string& first, const std::string& second);

}  // namespace pc
