// "Make procedures": the design written as a Pascal include file for programs built on the
// screen toolkit.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/str80.h"

// The include file's name (at most 14 characters); after every written file, that file's.
extern Str80 IncludeFileName;
inline constexpr std::string_view kDefaultIncludeFileName = "SCREEN.INC";

// IncludeFileName back to its default (part of DesignerInit).
void IncludeGeneratorInit();

// The dialog of menu key 4, on the message line: the file name, the procedure name and the
// overlay choice; then the design is sorted and the file written. A written file sets
// IncludeMade and IncludeFileName; one that could not be written shows "File not written."
// and changes neither.
void MakeProcedures();
// Sorts entries 2..count of the design table in place by row, then column (a quicksort around
// the middle entry); entry 1 stays, and deleted entries are sorted with the others.
void SortDesign(int16_t count);
// Writes the include file for the design in memory. The text goes to a temporary file beside
// `fileName` that takes its place only when complete; false when it could not be written,
// and then an existing file of that name is as it was.
bool WriteIncludeFile(std::string_view fileName, std::string_view procName, bool overlay);
