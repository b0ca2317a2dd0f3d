// New files that are not finished yet (the hidden file of a replacement being written), so
// that a program ended by a signal leaves none of them behind: the handler removes them.
#pragma once

#include <string>

namespace pc {

// Remembers a file to remove if the program ends before it is finished; false when no place
// is left (the file is then only removed on the program's own ways out).
bool NoteUnfinishedFile(const std::string& path);
void NoteFinishedFile(const std::string& path);

// Removes every unfinished file. Safe in a signal handler.
void RemoveUnfinishedFiles();

}  // namespace pc
