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

// The dialog of menu key 4; sets IncludeMade when a file was written.
void MakeProcedures();
// Sorts entries 2..count of the design table in place by row and column.
void SortDesign(int16_t count);
// Writes the include file; false when it could not be written.
bool WriteIncludeFile(std::string_view fileName, std::string_view procName, bool overlay);
