// `loxtrim SCREEN.DAT`: the screen file the designer starts on, checked before the terminal is
// taken over.
#pragma once

#include <string>

// With DOS started: the DOS path that the Load field takes for the host file `path`, once the
// file is known to load; false with a message when it does not, or when no drive reaches it
// within the 14 characters of the field.
bool PrepareStartFile(const std::string& path, std::string& dosPath, std::string& message);
