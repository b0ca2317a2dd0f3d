// The small string routines of FENOX's paths and names, in place.
#pragma once

#include <string>
#include <string_view>

// Appends '\' unless the path already ends with one.
void AddBackslash(std::string& path);
// Removes every blank.
void SqueezeBlanks(std::string& text);
// Converts the ASCII letters.
void UpperCase(std::string& text);
void LowerCase(std::string& text);
// True when `set` holds the character, as a set of keys holds a key.
inline bool Holds(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }
