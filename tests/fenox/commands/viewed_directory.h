// What the tests of FENOX's commands share: FENOX viewing C:\WORK\ with a few files, its table
// scanned and sorted by name as at start-up, and the table and the command's output read back.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "fenox/table/directory_scan.h"
#include "fenox/table/file_table.h"
#include "fenox/table/sort.h"
#include "fenox/table/sweep_state.h"
#include "fenox/table/tagging.h"
#include "tests/fenox/fenox_state.h"

namespace fenox_test {

// A file by its host path (inside WORK, or from the disk's root for the files elsewhere) and
// its contents; a path ending in '/' is a directory.
struct WorkFile {
  std::string path;
  std::string contents;
};

// FENOX started in C:\WORK\ (drives as `drives` maps them, C: the disk's root), the files of
// WORK and those `elsewhere` on the disk made with the fixture date, the table scanned from
// "*.*" and sorted by name. Nothing printed yet.
struct ViewedDirectory : FenoxState {
  explicit ViewedDirectory(std::initializer_list<WorkFile> files, std::string_view drives = "C=",
                           std::initializer_list<WorkFile> elsewhere = {}) {
    disk.MakeDirectory("work");
    for (const WorkFile& file : files) Make("work/" + file.path, file.contents);
    for (const WorkFile& file : elsewhere) Make(file.path, file.contents);
    StartDos(drives, "work");
    StartView();
    SweepState.fileSpec = "*.*";
    if (!ScanDirectory(SweepState.fileSpec)) ADD_FAILURE() << "C:\\WORK\\ could not be scanned";
    SortTable();
    machine.stdoutBytes.clear();
  }

  // Gives every entry the mark at its place in `marks`.
  void Marks(std::string_view marks) const {
    for (int i = 0; i < FileTable.count && i < static_cast<int>(marks.size()); ++i)
      SetMark(*FileTable.entries[i], marks[i]);
  }

 private:
  void Make(std::string path, const std::string& contents) const {
    if (path.back() == '/') {
      path.pop_back();
      disk.MakeDirectory(path);
    } else {
      disk.MakeFile(path, contents);
    }
    disk.SetTime(path, 1985, 3, 5, 14, 6, 0);
  }
};

// The Name12s of the table in its order.
inline std::vector<std::string> TableNames() {
  std::vector<std::string> names;
  for (int i = 0; i < FileTable.count; ++i) names.emplace_back(FileTable.entries[i]->name);
  return names;
}

// The marks of the table in its order, one character an entry.
inline std::string TableMarks() {
  std::string marks;
  for (int i = 0; i < FileTable.count; ++i) marks += FileTable.entries[i]->mark;
  return marks;
}

// The Name12s of the entry lines ("  3. C:README  .TXT ...") in `out`, in their order.
inline std::vector<std::string> ListedEntries(const std::string& out, std::string_view drive = "C:") {
  std::vector<std::string> names;
  const std::string start = ". " + std::string(drive);
  for (std::size_t at = out.find(start); at != std::string::npos; at = out.find(start, at + 1))
    names.push_back(out.substr(at + start.size(), kName12Length));
  return names;
}

// How often `text` (not empty) occurs in `out`.
inline int Occurrences(const std::string& out, std::string_view text) {
  int count = 0;
  if (text.empty()) return 0;
  for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + text.size())) ++count;
  return count;
}

}  // namespace fenox_test
