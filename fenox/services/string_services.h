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
// One character: an ASCII letter converted, any other as it is.
inline char UpperCaseOf(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline char LowerCaseOf(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// True when `set` holds the character, as a set of keys holds a key.
inline bool Holds(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }
