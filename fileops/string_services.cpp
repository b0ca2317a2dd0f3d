/*
 * Edits paths and names in place; case changes touch ASCII letters only, whatever the locale.
 */
#include "fileops/string_services.h"

#include <algorithm>

void AddBackslash(std::string& path) {
  // An empty path becomes a lone backslash.
  if (path.empty() || path.back() != '\\') path.push_back('\\');
}

void SqueezeBlanks(std::string& text) { std::erase(text, ' '); }

void UpperCase(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

void LowerCase(std::string& text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}
