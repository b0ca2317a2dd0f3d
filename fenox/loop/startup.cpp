/*
 * Brings the program from its argument list to its exit. FenoxMain sets up heap, state and table,
 * checks the DOS version, and learns drives and directory; then the command words change
 * SweepState and supply the spec. A spec that scans is sorted and handed to CommandLoop, while a
 * refused one ends the run with code 1. SweepStateInit has to come before the words are read,
 * because the switches toggle or replace what SweepState already holds.
 */
#include "fenox/loop/startup.h"

#include <string_view>

#include "fenox/loop/command_loop.h"
#include "fenox/services/console_services.h"
#include "fenox/services/disk_services.h"
#include "fenox/services/string_services.h"
#include "fenox/table/banner.h"
#include "fenox/table/directory_scan.h"
#include "fenox/table/file_spec.h"
#include "fenox/table/file_table.h"
#include "fenox/table/sort.h"
#include "fenox/table/sweep_state.h"
#include "platform/pc/ascii.h"
#include "platform/pc/heap.h"

namespace {

// The program's heap: its data segment stays below 64 kilobytes.
constexpr std::size_t kHeapBound = 60 * 1024;

constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;

void ToggleMenuPrinting(char) { SweepState.menuPrinting = !SweepState.menuPrinting; }
void TogglePathDisplay(char) { SweepState.pathDisplay = !SweepState.pathDisplay; }
void ToggleCtrlZ(char) { SweepState.ctrlZProcessing = !SweepState.ctrlZProcessing; }
void SortAscending(char letter) { SweepState.sortKey = letter; }
// The letter's case carries the direction: 's' stands for ascending, 'S' for the same key
// inverted.
void SortInverted(char letter) { SweepState.sortKey = pc::AsciiUpper(letter); }

struct Switch {
  char letter;  // after the '-', in lower case
  void (*apply)(char letter);
};

constexpr Switch kSwitches[] = {
    {'?', ToggleMenuPrinting}, {'/', ToggleMenuPrinting}, {'p', TogglePathDisplay},
    {'z', ToggleCtrlZ},        {'n', SortAscending},      {'e', SortAscending},
    {'s', SortAscending},      {'d', SortAscending},
};

// The letters that may follow "--".
constexpr std::string_view kInvertedSortLetters = "dens";

// Applies the word when it is a switch; false for a positional word.
bool ApplySwitch(const std::string& word) {
  // A lone "-" is too short to be a switch and stays a positional word.
  if (word.size() < 2 || word[0] != '-') return false;
  char letter = pc::AsciiLower(word[1]);
  if (letter == '-') {
    if (word.size() < 3) return false;
    char sortLetter = pc::AsciiLower(word[2]);
    // For "--S" the letter is lowered to 's', found here and stored as 'S'; "--x" is refused and
    // can become the spec.
    if (kInvertedSortLetters.find(sortLetter) == std::string_view::npos) return false;
    SortInverted(sortLetter);
    return true;
  }
  for (const Switch& entry : kSwitches) {
    if (entry.letter != letter) continue;
    entry.apply(letter);
    return true;
  }
  // An unknown letter, as in "-q", makes the word positional, so it becomes the spec if none came
  // before it.
  return false;
}

void RefuseOldDos() {
  // The top bit of the version is dropped. DOS 1 reports major 0, which is stored as 1, so 0 and 1
  // both lead to the refusal.
  int major = DosMajorVersion() & 0x7F;
  SweepState.dosMajor = static_cast<int16_t>(major == 0 ? 1 : major);
  if (SweepState.dosMajor != 1) return;
  PutString("Requires DOS 2.0 or greater\n");
  EndFenox(kExitRefused);
}

}  // namespace

std::vector<std::string> CommandWords(int argc, const char* const* argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    // One argument can hold several words: "-p *.c" gives "-p" and then "*.c", and an argument of
    // blanks gives none.
    while (!argument.empty()) {
      std::size_t start = argument.find_first_not_of(" \t");
      if (start == std::string_view::npos) break;
      argument.remove_prefix(start);
      std::size_t end = argument.find_first_of(" \t");
      words.emplace_back(argument.substr(0, end));
      argument.remove_prefix(end == std::string_view::npos ? argument.size() : end);
    }
  }
  return words;
}

void ReadCommandLine(const std::vector<std::string>& words, std::string& spec) {
  bool specSeen = false;
  spec.clear();
  for (const std::string& word : words) {
    // The switch test comes first, so switches after the spec still apply; a second positional
    // word is dropped.
    if (ApplySwitch(word) || specSeen) continue;
    spec = word;
    specSeen = true;
  }
}

void FenoxMain(int argc, const char* const* argv) {
  pc::ResetHeap(kHeapBound);
  SweepStateInit();
  FileTableInit();
  RefuseOldDos();
  // A ctrl/C stops long work between its blocks, as it stops FENOX at a prompt.
  SetBreakChecking(true);
  LearnDriveLetters();
  LearnViewedDirectory();
  ReadCommandLine(CommandWords(argc, argv), SweepState.fileSpec);
  CompleteSpec(SweepState.fileSpec);
  if (!ScanDirectory(SweepState.fileSpec)) {
    PutString("File name string '");
    PutString(SweepState.fileSpec);
    PutString("' is not a valid file string\n");
    EndFenox(kExitRefused);
  }
  SortTable();
  Banner(' ', SweepState.menuPrinting);
  CommandLoop(SweepState.fileSpec);
  FreeEntries();
  FileTable.count = 0;
  EndFenox(kExitDone);
}
