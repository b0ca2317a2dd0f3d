// The fixed texts of the main menu and its Load and Save dialogs, as the user sees them.
#pragma once

#include <string_view>

inline constexpr std::string_view kFileAlreadyLoaded = "File already loaded.";
inline constexpr std::string_view kFileNotLoaded = "File not loaded.";
inline constexpr std::string_view kEraseLoadedFile = "Erase loaded file? (Y/N) : ";
inline constexpr std::string_view kFileDoesNotExist = "File does not exist.";
inline constexpr std::string_view kNotAValidScreenFile = "Not a valid screen file";
inline constexpr std::string_view kFileOver = "File over ";
inline constexpr std::string_view kElements = " elements";
inline constexpr std::string_view kFileNotWritten = "File not written.";

// The way out that a terminal too small for the page offers, on its notice line.
inline constexpr std::string_view kSmallTerminalWayOut = "Ctrl+Q ends Loxtrim.";
inline constexpr std::string_view kSmallTerminalQuestion = "End Loxtrim? A design not saved is lost. (Y/N)";
