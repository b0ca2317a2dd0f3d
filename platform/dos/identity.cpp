// The identity of the file or directory behind a DOS path, so that a program can tell that two
// different paths lead to one file before it destroys one of them.
#include "platform/dos/dos.h"
#include "platform/dos/dos_paths.h"
#include "platform/host/file_io.h"

namespace dos {
namespace {

// The host path of the existing file or directory that a DOS path names; a path that ends in
// '\' or names only a drive is its directory. A name is looked up as a new one is: the
// directory is read again only when the host has one of its spellings, so that the check
// before every file of a mass copy costs no reading of a large target directory.
ErrorCode HostPathNamed(std::string_view path, std::string& hostPath) {
  ResolvedPath resolved;
  if (ErrorCode error = ResolvePath(path, NameUse::kCheck, resolved)) return error;
  if (!resolved.hasName) {
    hostPath = resolved.hostDirectory;
    return kSuccess;
  }
  if (!resolved.Exists()) return kFileNotFound;
  hostPath = resolved.HostPath();
  return kSuccess;
}

}  // namespace

ErrorCode SameFile(std::string_view first, std::string_view second, bool& same) {
  same = false;
  std::string firstHost, secondHost;
  if (ErrorCode error = HostPathNamed(first, firstHost)) return error;
  if (ErrorCode error = HostPathNamed(second, secondHost)) return error;
  same = pc::SameHostFile(firstHost, secondHost);
  return kSuccess;
}

}  // namespace dos
