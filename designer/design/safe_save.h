// Saving a file without ever destroying the one it replaces: the bytes go to a temporary file
// in the target's directory, which takes the target's place only once it is complete.
#pragma once

#include <string_view>

// Writes `bytes` as file `name` (a DOS path). False when anything failed; then `name` is as
// it was and no temporary file is left.
bool WriteFileSafely(std::string_view name, std::string_view bytes);
