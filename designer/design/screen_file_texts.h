// The fixed texts of the Load and Save dialogs and of a file that cannot be written, as the
// user sees them on the message line.
#pragma once

#include <string_view>

inline constexpr std::string_view kFileDoesNotExist = "File does not exist.";
inline constexpr std::string_view kNotAValidScreenFile = "Not a valid screen file";
inline constexpr std::string_view kFileOver = "File over ";
inline constexpr std::string_view kElements = " elements";
inline constexpr std::string_view kFileNotWritten = "File not written.";
