/*
 * Small in-place edits; the caller's own string changes.
 */
#include "fenox/services/string_services.h"
#include "platform/pc/ascii.h"

#include <algorithm>

void AddBackslash(std::string& path) {
  // The empty test comes first because back() is undefined on an empty string.
  if (path.empty() || path.back() != '\\') path.push_back('\\');
}

void SqueezeBlanks(std::string& text) { std::erase(text, ' '); }

void UpperCase(std::string& text) {
  for (char& c : text) c = pc::AsciiUpper(c);
}

void LowerCase(std::string& text) {
  for (char& c : text) c = pc::AsciiLower(c);
}
