// The fixed texts of the main menu, as the user sees them.
#pragma once

#include <string_view>

inline constexpr std::string_view kFileAlreadyLoaded = "File already loaded.";
inline constexpr std::string_view kFileNotLoaded = "File not loaded.";
inline constexpr std::string_view kEraseLoadedFile = "Erase loaded file? (Y/N) : ";

// The way out that a terminal too small for the page offers, on its notice line.
inline constexpr std::string_view kSmallTerminalWayOut = "Ctrl+Q ends Loxtrim.";
inline constexpr std::string_view kSmallTerminalQuestion = "End Loxtrim? A design not saved is lost. (Y/N)";
