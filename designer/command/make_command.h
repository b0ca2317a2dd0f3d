// loxtrim --make: the include file of a screen file, made by the generator of menu key 4.
#pragma once

#include <string>
#include <string_view>

#include "designer/command/command_line.h"
#include "designer/command/command_result.h"

// The include file of the screen file, as menu key 4 writes it after key 1 loaded it.
CommandResult MakeIncludeFile(const CommandLine& line);

// The include file's default path: the screen file's with the extension .INC.
std::string DefaultIncludePath(std::string_view screenPath);
// The procedure's default name: the screen file's base name as a Pascal identifier of at
// most 20 characters.
std::string DefaultProcedureName(std::string_view screenPath);
