// Whether two paths lead to one file, told by the file itself and not by the spelling of the
// paths (another letter case, an alias, a link, two drives over one directory).
#pragma once

#include <string_view>

// True when both paths name existing files or directories and they are one and the same.
bool SameFile(std::string_view first, std::string_view second);
