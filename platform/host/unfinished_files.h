// New files that are not finished yet (the hidden file of a replacement being written), so
// that a program ended by a signal leaves none of them behind: the handler removes them. Each
// is an entry of a directory the program holds open, so that the removal reaches that
// directory whatever has become of its path.
#pragma once

#include <string>

namespace pc {

// Remembers the entry `name` of the open directory `directory` to remove if the program ends
// before it is finished; false when no place is left (it is then only removed on the
// program's own ways out).
bool NoteUnfinishedFile(int directory, const std::string& name);
void NoteFinishedFile(int directory, const std::string& name);

// Removes every unfinished file. Safe in a signal handler.
void RemoveUnfinishedFiles();

}  // namespace pc
