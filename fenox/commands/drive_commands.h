// The commands on drives, directories and positions: free space, change directory, log a new
// file spec, jump to a name.
#pragma once

#include <string>

void FreeSpace();
// True when the change concerns the viewed drive, so that the table is rebuilt.
bool ChangeDirectory();
// True when a new table was built or tried.
bool LogNew(std::string& fileSpec);
// Makes the first entry that does not come before the typed name current.
bool JumpTo(int& index);
