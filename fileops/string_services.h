// The small string routines of FENOX's paths and names, in place.
#pragma once

#include <string>

// Appends '\' unless the path already ends with one.
void AddBackslash(std::string& path);
// Removes every blank.
void SqueezeBlanks(std::string& text);
// Converts the ASCII letters.
void UpperCase(std::string& text);
void LowerCase(std::string& text);
