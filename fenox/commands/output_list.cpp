#include "fenox/commands/output_list.h"

#include <string>
#include <string_view>

#include "fenox/services/console_services.h"
#include "fenox/services/file_services.h"
#include "fenox/services/string_services.h"
#include "fenox/table/banner.h"
#include "fenox/table/file_table.h"
#include "fenox/table/listing_pages.h"
#include "fenox/table/sweep_state.h"

namespace {

constexpr std::string_view kExists = "\aOutput file '";
constexpr std::string_view kReplacePrompt = "' exists.  Delete (Y/N) --> ";
constexpr std::string_view kOmitted = "No - omitted\n";
constexpr std::string_view kCreateError = "Error opening output file '";
constexpr std::string_view kWriteError = "\aError writing output file '";
constexpr std::string_view kNameEnd = "'\n\n";
// The line end of a list file, whatever the console writes.
constexpr std::string_view kListLineEnd = "\r\n";

void PrintNameMessage(std::string_view message, const std::string& name) {
  PutString(message);
  PutString(name);
  PutString(kNameEnd);
}

// Asks before an existing list file is replaced; false when the user keeps it.
bool MayReplace(const std::string& name) {
  int existing = OpenFile(name, "r");
  if (existing < 0) return true;
  PutString(kExists);
  PutString(name);
  bool replace = AskChoice(kReplacePrompt, "YN") == 'Y';
  PutString(replace ? "Yes\n" : kOmitted);
  CloseFile(existing);
  return replace;
}

// One line per selected entry: its name without blanks and CR LF; false when a write failed.
bool WriteNames(int handle, char prefix) {
  for (int i = 0; i < FileTable.count; ++i) {
    const DirEntry& entry = *FileTable.entries[i];
    if (!InSelection(prefix, entry)) continue;
    std::string line = entry.name;
    SqueezeBlanks(line);
    line.append(kListLineEnd);
    int length = static_cast<int>(line.size());
    if (WriteFile(handle, line.data(), length) != length) return false;
  }
  return true;
}

}  // namespace

void ListTagged(char prefix) {
  PrintSelectionTitle("Q] List ", prefix, "tagged files\n\n");
  ListSelectedEntries(prefix, [](int index) {
    ShowEntry(index);
    PutString("\n");
  });
}

void OutputList(char prefix) {
  PrintSelectionTitle("O]utput ", prefix, "tagged to -> ");
  std::string name;
  ReadLine(name);
  SqueezeBlanks(name);
  UpperCase(name);
  if (name.empty() || !MayReplace(name)) return;
  // An old list stays as it was until the new one is complete.
  bool replacesFile = false;
  int handle = CreateReplacement(name, replacesFile);
  if (handle < 0) {
    PrintNameMessage(kCreateError, name);
    return;
  }
  // The list is on the disk, not only in the host's cache, before FENOX goes on. A list cut
  // short by a full disk, or that the disk could not take, is given up: it is worse than none.
  if (WriteNames(handle, prefix)) {
    if (CommitReplacement(handle, true) == 0) return;
  } else {
    CloseFile(handle);
  }
  PrintNameMessage(kWriteError, name);
}
