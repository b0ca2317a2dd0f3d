// A screen file named on the command line: a host file loaded into the design.
#pragma once

#include <string>

// Loads the host file `path` into the design as key 1 loads a screen file, or says why not
// in `message` ("loxtrim: PATH: not a valid screen file").
bool LoadHostScreenFile(const std::string& path, std::string& message);
