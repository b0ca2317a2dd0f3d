// The ASCII letters in the other case, as the PC's programs and DOS convert them: a to z and A
// to Z only; any other byte stays as it is.
#pragma once

namespace pc {

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace pc
