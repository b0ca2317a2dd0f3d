// A host directory tree made for one test, under $TMPDIR, removed with everything in it when
// the test ends; helpers that make its files and read them back, and the start of DOS with
// drives mapped into it. Failures of the helpers throw std::runtime_error naming the file.
//
// Faults of the host (a full disk, a failing create, a read that fails) are made through the
// ScriptedMachine's `files` (FaultyHostFiles, host_files_faulty.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/testing/faulty_host_files.h"

namespace pc {

class ScriptedDisk {
 public:
  ScriptedDisk();
  ~ScriptedDisk();
  ScriptedDisk(const ScriptedDisk&) = delete;
  ScriptedDisk& operator=(const ScriptedDisk&) = delete;

  // The tree's root, and a host path inside it ("" is the root; '/' separates).
  const std::string& Root() const { return root_; }
  std::string HostPath(std::string_view relative) const;

  // Each makes the directories on the way.
  void MakeDirectory(std::string_view relative) const;
  void MakeFile(std::string_view relative, std::string_view contents = {}) const;
  void MakeReadOnlyFile(std::string_view relative, std::string_view contents = {}) const;
  void MakeFifo(std::string_view relative) const;
  // A Unix socket bound and left there (the socket itself is closed).
  void MakeSocket(std::string_view relative) const;
  void MakeSymlink(std::string_view relative, std::string_view target) const;
  // Takes the user's write permission away.
  void MakeReadOnly(std::string_view relative) const;
  // Sets the modification time, read as local time.
  void SetTime(std::string_view relative, int year, int month, int day, int hour, int minute, int second) const;
  void SetTime(std::string_view relative, int64_t secondsSince1970) const;

  // Renames an entry, as another program would.
  void Rename(std::string_view from, std::string_view to) const;
  void Remove(std::string_view relative) const;

  // Whether an entry (a broken link included) is there.
  bool Exists(std::string_view relative) const;
  std::string ReadBack(std::string_view relative) const;
  // The host names in a directory, sorted.
  std::vector<std::string> Names(std::string_view relative = "") const;
  int64_t ModifiedTime(std::string_view relative) const;

  // Starts DOS with drives mapped into the tree: "C=;D=sub" maps C: to the root and D: to
  // "sub". `workingDirectory` is where the program started, inside the tree. `version` is the
  // DOS version the program is told.
  void StartDos(std::string_view drives = "C=", std::string_view workingDirectory = "",
                dos::Version version = {3, 30}) const;

 private:
  void MakeParents(std::string_view relative) const;
  std::string root_;
};

}  // namespace pc
