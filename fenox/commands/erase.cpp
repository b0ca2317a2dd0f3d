#include "fenox/commands/erase.h"

#include <string>
#include <string_view>

#include "fenox/services/console_services.h"
#include "fenox/services/file_services.h"
#include "fenox/services/string_services.h"
#include "fenox/table/banner.h"
#include "fenox/table/file_table.h"
#include "fenox/table/sweep_state.h"

namespace {

constexpr std::string_view kDeleteDeclined = "No  -- deletion aborted\n";
constexpr std::string_view kDeleting = "YES - Deleting file-";
constexpr std::string_view kDeleteDone = "done\n";
constexpr std::string_view kDeleteFailed = "\afailed\n";
constexpr std::string_view kSelectionPrompt = "Erase Tagged or Untagged files --> ";
constexpr std::string_view kQueryPrompt = "              Query for delete --> ";
constexpr std::string_view kFilePrompt = " (Y/N/A/R) --> ";
constexpr std::string_view kAbortBeforeRun = "ABORT  <== Aborting erase function\n";
constexpr std::string_view kAbortAtQuery = "ABORT  <== Abort erase function\n";
constexpr std::string_view kAbortRun = "ABORT <== Aborting\n";
constexpr std::string_view kErased = "Deleted";
constexpr std::string_view kNotErased = "\aNot deleted";

// Deletes the file of the entry at `index`; true when DOS removed it.
bool DeleteEntryFile(int index) {
  std::string path = FileTable.entries[index]->name;
  SqueezeBlanks(path);
  return DeleteFile(SweepState.viewedPath + path) == 0;
}

// One E run: which entries it takes and whether it still asks for each.
struct EraseRun {
  bool tagged = true;
  bool asking = true;
};

bool Selected(const EraseRun& run, const DirEntry& entry) { return (entry.mark == kTagged) == run.tagged; }

// The answer for the entry at `position`: 'Y', 'N' or 'A'. Without questions a key typed
// meanwhile stops the run.
char AnswerFor(EraseRun& run, int position) {
  if (!run.asking) {
    if (KeyWaiting()) {
      GetKey();
      return 'A';
    }
    ShowEntry(position);
    PutString(" -- ");
    return 'Y';
  }
  PutString("Erase ");
  ShowEntry(position);
  char answer = AskChoice(kFilePrompt, "YNAR");
  static constexpr struct {
    char answer;
    std::string_view word;
  } kAnswerWords[] = {{'Y', "Yes  "}, {'N', "No   "}, {'R', "Rest "}, {'A', ""}};
  for (const auto& entry : kAnswerWords)
    if (entry.answer == answer) PutString(entry.word);
  if (answer == 'R') {
    run.asking = false;
    answer = 'Y';
  }
  return answer;
}

// Deletes the entry at `position` and keeps `index` on the entry it showed; false when the
// file stayed.
bool EraseAt(int position, int& index) {
  if (!DeleteEntryFile(position)) {
    PutString(kNotErased);
    return false;
  }
  int removed = position;
  RemoveEntry(removed);
  PutString(kErased);
  if (index > position) --index;
  if (index >= FileTable.count) index = 0;
  return true;
}

}  // namespace

bool DeleteOne(int& index) {
  if (AskChoice("", "YN") == 'N') {
    PutString(kDeleteDeclined);
    return false;
  }
  PutString(kDeleting);
  if (!DeleteEntryFile(index)) {
    PutString(kDeleteFailed);
    return false;
  }
  PutString(kDeleteDone);
  RemoveEntry(index);
  if (index == 0) PutString("\n");
  return true;
}

bool EraseFiles(int& index) {
  PutString("\n");
  EraseRun run;
  char selection = AskChoice(kSelectionPrompt, "TUA");
  if (selection == 'A') {
    PutString(kAbortBeforeRun);
    return false;
  }
  run.tagged = selection == 'T';
  PutString(run.tagged ? "Tagged\n" : "Untagged\n");
  char query = AskChoice(kQueryPrompt, "YNA");
  if (query == 'A') {
    PutString(kAbortAtQuery);
    return false;
  }
  run.asking = query == 'Y';
  PutString(run.asking ? "Yes\n" : "No\n");
  PutString("\n");
  int position = 0;
  while (position < FileTable.count) {
    if (!Selected(run, *FileTable.entries[position])) {
      ++position;
      continue;
    }
    char answer = AnswerFor(run, position);
    if (answer == 'A') {
      PutString(kAbortRun);
      return true;
    }
    // A deleted entry's place now holds the next one; a kept one is passed.
    if (answer != 'Y' || !EraseAt(position, index)) ++position;
    PutString("\n");
  }
  return true;
}
