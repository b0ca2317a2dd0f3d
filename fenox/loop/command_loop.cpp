#include "fenox/loop/command_loop.h"

#include <string_view>

#include "fenox/commands/copy.h"
#include "fenox/commands/crc.h"
#include "fenox/commands/drive_commands.h"
#include "fenox/commands/erase.h"
#include "fenox/commands/output_list.h"
#include "fenox/commands/rename.h"
#include "fenox/commands/view.h"
#include "fenox/loop/settings_menu.h"
#include "fenox/services/console_services.h"
#include "fenox/services/formatting.h"
#include "fenox/services/string_services.h"
#include "fenox/table/banner.h"
#include "fenox/table/directory_scan.h"
#include "fenox/table/file_table.h"
#include "fenox/table/sort.h"
#include "fenox/table/sweep_state.h"
#include "fenox/table/tagging.h"
#include "platform/pc/ascii.h"
#include "platform/pc/keys.h"

namespace {

constexpr char kNoPrefix = ' ';

// Keys that a prefix lets through.
struct PrefixKeys {
  char prefix;
  std::string_view allowed;
};
// '@' stands in none of these lists, so it has to come before a prefix: '@', '-', V is accepted,
// while '-', '@' is refused.
constexpr PrefixKeys kPrefixKeys[] = {{'-', "?/chnoqvw"}, {'+', "?/noq"}, {'~', "?/"}};

// Commands that a directory as the current entry refuses.
constexpr std::string_view kFileOnlyKeys = "cdhnrtuv";
// Keys after which the loop reads the next key without showing the entry again.
constexpr char kReadOnKeys[] = {'-', '+', '~', '@', pc::key::kCtrlQ, pc::key::kCtrlS,
                                 pc::key::kCtrlBackspace};
// The length is given because the array has no closing zero to mark its end.
constexpr std::string_view kKeysThatReadOn{kReadOnKeys, std::size(kReadOnKeys)};
// Commands after which a following B announces its direction again.
constexpr std::string_view kKeysThatWalkForwards = "=/?acdehjlmpqvw";
// Keys after which a backwards walk turns forwards.
constexpr char kForwardKeyList[] = {' ', pc::key::kEnter, 't', 'u'};
constexpr std::string_view kForwardKeys{kForwardKeyList, std::size(kForwardKeyList)};

constexpr std::string_view kBackwardsBanner = "     -------------Backwards------------\n";
constexpr std::string_view kForewardsBanner = "     -------------Forewards------------\n";

// The state of one CommandLoop call. fileSpec points to the caller's string, so a spec logged with
// L reaches the caller as well.
struct Loop {
  int currentIndex = 0;
  char prefix = kNoPrefix;
  bool done = false;
  std::string* fileSpec = nullptr;
};

bool TableEmpty() { return FileTable.count == 0; }

// A key as the loop echoes it: a control code as a blank, any other in upper case.
void EchoKey(char key) { PutChar(static_cast<unsigned char>(key) < 0x20 ? ' ' : pc::AsciiUpper(key)); }

bool PrefixAllows(char prefix, char key) {
  for (const PrefixKeys& entry : kPrefixKeys)
    if (entry.prefix == prefix) return Holds(entry.allowed, key);
  return true;
}

// The scan comes first; the old index and tagged totals belonged to the table it replaces.
void Rescan(Loop& loop) {
  RescanDirectory(*loop.fileSpec);
  ResetWalk(loop.currentIndex);
}

// ---- The commands of the key map.

void DoNothing(Loop&) {}

// Relies on Dispatch having stored the key in lastKey. The two backspaces put the cursor on the
// blank, so '[ ]' becomes '[- ]' and the next key is echoed after the '-'.
void SetPrefix(Loop& loop) {
  loop.prefix = SweepState.lastKey;
  PutChar(loop.prefix);
  PutString(" ]\b\b");
}

void AdvanceCommand(Loop& loop) {
  PutString("\n");
  Advance(loop.currentIndex);
}

void SettingsCommand(Loop&) {
  PutString("=] Going to settings menu\n\n");
  SettingsMenu();
}

void HelpCommand(Loop& loop) {
  PutString("?\n");
  Banner(loop.prefix, true);
}

// The request holds for the rest of this pass; CommandLoop clears it before the next prompt.
void PrinterCommand(Loop&) {
  PutString("@ ]\b\b");
  SweepState.printerRequested = true;
}

void AgainCommand(Loop&) {
  PutString("A]gain\n");
  RetagCopied();
}

// Steps back and wraps round: from entry 0 of 5 the index goes to -1 and then to 4. An empty table
// gives 0.
void BackCommand(Loop& loop) {
  --loop.currentIndex;
  PutString("B]ack\n");
  if (loop.currentIndex < 0) {
    PutString("\n");
    loop.currentIndex = TableEmpty() ? 0 : FileTable.count - 1;
  }
}

void CopyCommand(Loop& loop) {
  PutString("C]opy ");
  CopyOne(loop.currentIndex, true, loop.prefix);
}

void DeleteCommand(Loop& loop) {
  PutString("D]elete file? ");
  DeleteOne(loop.currentIndex);
}

void EraseCommand(Loop& loop) {
  PutString("E]rase files\n");
  EraseFiles(loop.currentIndex);
}

void FreeSpaceCommand(Loop&) { FreeSpace(); }

void HexDumpCommand(Loop& loop) { HexDump(loop.currentIndex, loop.prefix); }

void InfoCommand(Loop& loop) {
  const DirEntry& entry = *FileTable.entries[loop.currentIndex];
  PutString("I]nfo: ");
  PrintNumber(entry.size, 7, ' ');
  PutString(" bytes  Time = ");
  PrintTime(entry.time);
  PutString("\n");
}

// JumpTo stops at the first entry that does not sort before the typed name, which finds a name
// only while names or extensions decide the order.
void JumpCommand(Loop& loop) {
  if (Holds("nNeE", SweepState.sortKey))
    JumpTo(loop.currentIndex);
  else
    PutString("J]ump only works in name, ext order\n");
}

// LogNew has already rebuilt the table, so going through Rescan would read the directory twice.
void LogCommand(Loop& loop) {
  if (LogNew(*loop.fileSpec)) ResetWalk(loop.currentIndex);
}

void MassCopyCommand(Loop&) {
  PutString("M]ass copy: ");
  MassCopy(false);
}

// The listings of the entries that a prefix selects (-N, -O, -Q and their '+' forms); the walk
// goes forwards after them.
void ListSelection(Loop& loop, void (*list)(char prefix)) {
  list(loop.prefix);
  SweepState.walkDirection = 'f';
}

// Without a prefix the walk moves on even when the file could not be read, as the result of
// CrcFile is not used.
void CrcCommand(Loop& loop) {
  if (loop.prefix == kNoPrefix) {
    PutString("N] CRC = ");
    CrcFile(loop.currentIndex);
    Advance(loop.currentIndex);
  } else {
    ListSelection(loop, CrcList);
  }
}

void OutputCommand(Loop& loop) {
  if (loop.prefix == kNoPrefix)
    PutString("O] Illegal command\n");
  else
    ListSelection(loop, OutputList);
}

void ProtectedCopyCommand(Loop&) {
  PutString("P]rotected mass copy: ");
  MassCopy(true);
}

void ListCommand(Loop& loop) {
  if (loop.prefix == kNoPrefix)
    PutString("Q] Illegal command\n");
  else
    ListSelection(loop, ListTagged);
}

void RenameCommand(Loop& loop) { RenameOne(loop.currentIndex); }

// Sorting keeps the same entries, so the tagged totals must stay; ResetWalk would clear them. A
// declined question changes neither position nor direction.
void SortCommand(Loop& loop) {
  if (!AskSortOrder()) return;
  SortTable();
  loop.currentIndex = 0;
  SweepState.walkDirection = 'f';
}

void TagCommand(Loop& loop) {
  TagEntry(kTagged, loop.currentIndex);
  Advance(loop.currentIndex);
}

void UntagCommand(Loop& loop) {
  TagEntry(kUntagged, loop.currentIndex);
  Advance(loop.currentIndex);
}

void ViewCommand(Loop& loop) { ViewFile(loop.currentIndex, loop.prefix); }

void WildcardCommand(Loop& loop) { WildcardTag(loop.prefix); }

void ExitCommand(Loop& loop) {
  PutString("X] eXit\n");
  loop.done = true;
}

void ChangeDirectoryCommand(Loop& loop) {
  if (ChangeDirectory()) Rescan(loop);
}

// Which commands need a current entry: with an empty table they answer "] No file".
enum class EntryUse {
  kNone,
  kAlways,
  kWithoutPrefix,  // N alone acts on the entry, -N and +N on the table
};

struct Command {
  char key;
  void (*action)(Loop&);
  EntryUse entryUse;
};

// Letters stand in lower case because RunKeys lowers each key first. Backspace has no row, since
// Dispatch turns it into 'b'. The DoNothing rows keep their keys from being answered as illegal
// commands.
constexpr Command kKeyMap[] = {
    {pc::key::kCtrlQ, DoNothing, EntryUse::kNone},
    {pc::key::kCtrlS, DoNothing, EntryUse::kNone},
    {pc::key::kCtrlBackspace, DoNothing, EntryUse::kNone},  // DEL
    {'-', SetPrefix, EntryUse::kNone},
    {'+', SetPrefix, EntryUse::kNone},
    {'~', SetPrefix, EntryUse::kNone},
    {' ', AdvanceCommand, EntryUse::kNone},
    {pc::key::kEnter, AdvanceCommand, EntryUse::kNone},
    {'=', SettingsCommand, EntryUse::kNone},
    {'?', HelpCommand, EntryUse::kNone},
    {'/', HelpCommand, EntryUse::kNone},
    {'@', PrinterCommand, EntryUse::kNone},
    {'a', AgainCommand, EntryUse::kNone},
    {'b', BackCommand, EntryUse::kNone},
    {'c', CopyCommand, EntryUse::kAlways},
    {'d', DeleteCommand, EntryUse::kAlways},
    {'e', EraseCommand, EntryUse::kNone},
    {'f', FreeSpaceCommand, EntryUse::kNone},
    {'h', HexDumpCommand, EntryUse::kAlways},
    {'i', InfoCommand, EntryUse::kAlways},
    {'j', JumpCommand, EntryUse::kNone},
    {'l', LogCommand, EntryUse::kNone},
    {'m', MassCopyCommand, EntryUse::kNone},
    {'n', CrcCommand, EntryUse::kWithoutPrefix},
    {'o', OutputCommand, EntryUse::kNone},
    {'p', ProtectedCopyCommand, EntryUse::kNone},
    {'q', ListCommand, EntryUse::kNone},
    {'r', RenameCommand, EntryUse::kAlways},
    {'s', SortCommand, EntryUse::kNone},
    {'t', TagCommand, EntryUse::kAlways},
    {'u', UntagCommand, EntryUse::kAlways},
    {'v', ViewCommand, EntryUse::kAlways},
    {'w', WildcardCommand, EntryUse::kNone},
    {'x', ExitCommand, EntryUse::kNone},
    {'z', ChangeDirectoryCommand, EntryUse::kNone},
};

const Command* CommandOf(char key) {
  for (const Command& command : kKeyMap)
    if (command.key == key) return &command;
  return nullptr;
}

bool NeedsMissingEntry(const Command& command, const Loop& loop) {
  if (!TableEmpty()) return false;
  return command.entryUse == EntryUse::kAlways ||
         (command.entryUse == EntryUse::kWithoutPrefix && loop.prefix == kNoPrefix);
}

// The key becomes lastKey (Backspace as 'b') and runs its command; a key without a command,
// or one whose command needs an entry while the table is empty, is refused.
void Dispatch(Loop& loop, char key) {
  if (key == pc::key::kBackspace) key = 'b';
  SweepState.lastKey = key;
  const Command* command = CommandOf(key);
  if (command == nullptr) {
    EchoKey(key);
    PutString("] Illegal command\n");
  } else if (NeedsMissingEntry(*command, loop)) {
    PutChar(pc::AsciiUpper(key));
    PutString("] No file\n");
  } else {
    command->action(loop);
  }
}

// The refusals of a prefix and of a directory; true when the key was refused.
bool Refused(Loop& loop, char key) {
  // A key refused here or below does not reach Dispatch, so lastKey still holds the key before it.
  if (loop.prefix != kNoPrefix && !PrefixAllows(loop.prefix, key)) {
    EchoKey(key);
    PutString("] \aIllegal option with switch\n");
    loop.prefix = kNoPrefix;
    return true;
  }
  // The test for an empty table must come first, as only then is there an entry at currentIndex to
  // look at.
  if (!TableEmpty() && IsDirectory(*FileTable.entries[loop.currentIndex]) && Holds(kFileOnlyKeys, key)) {
    EchoKey(key);
    PutString("] \aIllegal option for subdirectory\n");
    loop.prefix = kNoPrefix;
    return true;
  }
  return false;
}

// Whether a key read now starts a command afresh: no prefix and no '@' waits for its command.
bool AtACommand(const Loop& loop) { return loop.prefix == kNoPrefix && !SweepState.printerRequested; }

// The next key of the prompt. The end of piped input where a command starts ends FENOX as X
// does, with a line end so that the shell's prompt starts on a line of its own; after a prefix
// or '@' the script began a command it did not finish, and it ends as ctrl/C does (GetKey).
bool ReadCommandKey(Loop& loop, char& key) {
  if (!AtACommand(loop)) {
    key = GetKey();
    return true;
  }
  if (GetKeyUnlessEnded(key)) return true;
  PutString("\n");
  loop.done = true;
  return false;
}

// Reads and runs keys until one ends the pass; returns that key.
char RunKeys(Loop& loop) {
  for (;;) {
    char key = kNoPrefix;
    if (!ReadCommandKey(loop, key)) return key;
    key = pc::AsciiLower(key);
    if (Refused(loop, key)) return key;
    Dispatch(loop, key);
    if (!Holds(kKeysThatReadOn, SweepState.lastKey)) return key;
  }
}

void ShowPrompt(Loop& loop) {
  // A command that shrank the table never leaves the loop pointing past its end.
  if (loop.currentIndex < 0 || loop.currentIndex >= FileTable.count) loop.currentIndex = 0;
  if (TableEmpty())
    PutString("No files. ");
  else
    ShowEntry(loop.currentIndex);
  // The two backspaces leave the cursor on the blank between the brackets, where the key is
  // echoed.
  PutString("[ ]\b\b");
}

}  // namespace

// Clears the totals but not the marks of the entries, so it suits a newly built table, not a
// reordered one.
void ResetWalk(int& index) {
  SweepState.taggedBytes = 0;
  SweepState.taggedK = 0;
  index = 0;
  SweepState.walkDirection = 'f';
}

// With 5 entries, index 4 becomes 5 and wraps to 0; an empty table also ends at 0.
void Advance(int& index) {
  ++index;
  if (index >= FileTable.count) {
    PutString("\n");
    index = 0;
  }
}

// Acts only when the last key disagrees with the direction, so repeated B keys print the banner
// once. The index is moved by the commands, not here.
void DirectionBanner() {
  if (SweepState.walkDirection == 'f' && SweepState.lastKey == 'b') {
    SweepState.walkDirection = 'b';
    PutString(kBackwardsBanner);
  } else if (SweepState.walkDirection == 'b' && Holds(kForwardKeys, SweepState.lastKey)) {
    SweepState.walkDirection = 'f';
    PutString(kForewardsBanner);
  }
}

void CommandLoop(std::string& fileSpec) {
  Loop loop;
  loop.fileSpec = &fileSpec;
  ResetWalk(loop.currentIndex);
  SweepState.lastKey = ' ';
  while (!loop.done) {
    SweepState.printerRequested = false;
    SweepState.printerActive = false;
    // Judges the key of the pass before, so the banner stands above the next entry. On the first
    // pass lastKey is a blank and the direction 'f', so nothing is printed.
    DirectionBanner();
    ShowPrompt(loop);
    loop.prefix = kNoPrefix;
    char key = RunKeys(loop);
    // Turns forwards without a banner. After B and then V the direction is 'f' again, so another B
    // prints the Backwards banner once more.
    if (Holds(kKeysThatWalkForwards, key)) SweepState.walkDirection = 'f';
  }
}
