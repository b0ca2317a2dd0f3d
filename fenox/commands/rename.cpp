/*
 * Renames files on the disk and then their entries in the file table, an entry only after
 * RenameFile returned 0 for its file. A plain answer renames the one entry, while a lone '*'
 * switches to two patterns that run over the whole table. Both ways build the new name from a
 * pattern and the old name, and put the viewed path before both names. Entries change in place:
 * nothing here sorts, adds or removes them.
 */
#include "fenox/commands/rename.h"

#include <string>
#include <string_view>

#include "fenox/services/console_services.h"
#include "fenox/services/file_services.h"
#include "fenox/services/string_services.h"
#include "fenox/table/file_spec.h"
#include "fenox/table/file_table.h"
#include "fenox/table/sweep_state.h"
#include "fenox/table/tagging.h"

namespace {

constexpr std::string_view kRenamePrompt = "R]ename to or * -> ";
constexpr std::string_view kMatchingPrompt = "Rename files matching wildcard -> ";
constexpr std::string_view kRenamedToPrompt = "Rename files to                -> ";
constexpr std::string_view kIllegalName = "\aIllegal file name given: ";
constexpr std::string_view kNameUnprocessed = "Error in processing new name\n";
constexpr std::string_view kAbortRenaming = "ABORT <== Aborting renaming\n";
constexpr std::string_view kRenameFailed = "Error in renaming\n";

// Asks for a pattern until it normalises; false on an empty answer.
bool AskPattern(std::string_view prompt, Name12& pattern) {
  for (;;) {
    PutString(prompt);
    std::string line;
    ReadLine(line);
    UpperCase(line);
    if (line.empty()) return false;
    // An illegal pattern is shown as upper-cased and asked for again, so the loop ends only on a
    // legal pattern or an empty line.
    if (NormalizeName(line, pattern)) return true;
    PutString(kIllegalName);
    PutString(line);
    PutString("\n");
  }
}

void ReportRenameFailure(const std::string& oldPath, const std::string& newPath) {
  PutString("\aError renaming '");
  PutString(oldPath);
  PutString("' to '");
  PutString(newPath);
  PutString("'\n");
}

void ReportRenamed(const std::string& oldPath, const std::string& newPath) {
  PutString("File '");
  PutString(oldPath);
  PutString("' renamed to '");
  PutString(newPath);
  PutString("'\n");
}

// Asks whether to rename one entry and does it; false when the user aborted.
bool RenameMatchingEntry(DirEntry& entry, const Name12& newPattern) {
  Name12 oldName = entry.name;
  Name12 newName;
  ExpandWildcard(newPattern, oldName, newName);
  std::string prompt = "Rename '" + oldName + "' to '" + newName + "' (Y/N/A) -> ";
  char answer = AskChoice(prompt, "YNA");
  if (answer == 'A') {
    PutString(kAbortRenaming);
    return false;
  }
  if (answer == 'N') {
    PutString("No\n");
    return true;
  }
  PutString("Yes  ");
  // A failed rename leaves the entry as it was and still ends in true, so the run goes on to the
  // next match.
  if (RenameFile(SweepState.viewedPath + oldName, SweepState.viewedPath + newName) != 0) {
    PutString(kRenameFailed);
  } else {
    PutString("Done\n");
    SetEntryName(entry, newName);
  }
  return true;
}

}  // namespace

bool RenameOne(int index) {
  DirEntry& entry = *FileTable.entries[index];
  PutString(kRenamePrompt);
  std::string line;
  ReadLine(line);
  if (line.empty()) return false;
  // This test comes before NormalizeName, so a lone '*' is not taken as a pattern for this entry;
  // a longer answer such as '*.BAK' goes on to it.
  if (line == "*") return RenameWildcard();
  // Only the name counts: a drive or directory typed with it is dropped.
  Name12 pattern;
  if (!NormalizeName(line, pattern)) return false;
  Name12 newName;
  ExpandWildcard(pattern, entry.name, newName);
  std::string newPath = SweepState.viewedPath + newName;
  UpperCase(newPath);
  std::string oldPath = SweepState.viewedPath + entry.name;
  if (RenameFile(oldPath, newPath) != 0) {
    ReportRenameFailure(oldPath, newPath);
    return false;
  }
  ReportRenamed(oldPath, newPath);
  Name12 renamed;
  // NormalizeName takes the bare name back out of the full path for the table. The file has its
  // new name by now, so a failure here concerns only the entry.
  if (!NormalizeName(newPath, renamed)) {
    PutString(kNameUnprocessed);
    return false;
  }
  SetEntryName(entry, renamed);
  return true;
}

bool RenameWildcard() {
  Name12 oldPattern, newPattern;
  if (!AskPattern(kMatchingPrompt, oldPattern)) return false;
  if (!AskPattern(kRenamedToPrompt, newPattern)) return false;
  // The index moves on after each entry, so one whose new name matches the old pattern again is
  // not asked about twice.
  for (int i = 0; i < FileTable.count; ++i) {
    DirEntry& entry = *FileTable.entries[i];
    if (!MatchesWildcard(oldPattern, entry.name)) continue;
    // An abort also gives true; the renames made before it stay.
    if (!RenameMatchingEntry(entry, newPattern)) return true;
  }
  return true;
}
