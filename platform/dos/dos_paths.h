// DOS paths to host paths: drive, current directory, "." and "..", and each component matched
// without regard to case against the 8.3 names of its directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/internal/directory.h"

namespace dos {

// What the last component of a path is for; it decides what a wildcard there answers.
enum class NameUse {
  kExisting,  // an entry that must be there (open, delete, the old name of a rename)
  kCheck,     // the same, looked up as a new name is: a check that must not read a large
              // directory again for a name that is not there
  kNew,       // a name that may be made (create, the new name of a rename)
  kPattern,   // a search pattern
};

struct ResolvedPath {
  uint8_t drive = 0;                   // 0 = A
  std::vector<std::string> directory;  // DOS names from the root to the directory of the name
  std::string hostDirectory;
  bool hasName = false;                // false for "C:\SUB\" or "C:"
  DosName name;
  bool exists = false;                 // an entry of the directory holds the name
  DirectoryEntry entry;                // that entry
  // For a name no present entry holds: the host names it may be made under, in the order to
  // try. A name that was given to a host name in the run has that one alone; any other has
  // the spellings as the program gave it, then upper case, then lower case, none of them a
  // host name of another entry, so that making it never opens, empties or replaces another
  // host file.
  std::vector<std::string> newHostNames;

  bool Exists() const { return exists; }
  const DirectoryEntry& Entry() const { return entry; }
  // The host path of the entry named, or of the first host name a new one may be made under.
  std::string HostPath() const;
  // The host has no file of the entry's host name, though the directory's table had it: another
  // program deleted or renamed it since the directory was read. Its DOS name is no entry's now,
  // and still means that host name alone, which a create makes again.
  void TakeAsGone();
};

// Resolves a path to the directory that holds its last component, and that component.
// 0, or 3 (path not found: no disk, a missing directory, a character DOS forbids), or 2 for a
// wildcard in the name of an existing entry. A name that matches nothing is not an error here:
// no entry holds it, whatever host files its spelling might find in another letter case.
ErrorCode ResolvePath(std::string_view path, NameUse use, ResolvedPath& resolved);

// Resolves a path that names a directory, such as "C:\SUB\..\OTHER". 0 or 3.
ErrorCode ResolveDirectory(std::string_view path, uint8_t& drive, std::vector<std::string>& components,
                          std::string& hostPath);

// The host directory of a path that names a directory and ends in it ("C:\SUB\"); the host is
// asked nothing about it once the run has its table. 0 or 3.
ErrorCode ResolveKnownDirectory(std::string_view path, std::string& hostDirectory);

// The host path of a drive's directory given by its DOS components. 0 or 3.
ErrorCode HostDirectoryOf(uint8_t drive, const std::vector<std::string>& components, std::string& hostPath);

}  // namespace dos
