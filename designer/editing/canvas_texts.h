// The canvas's messages and its question, as the user sees them.
#pragma once

#include <string_view>

inline constexpr std::string_view kTableSizeReached = "Table size reached. Save and re-load.";
inline constexpr std::string_view kReplaceCurrentField = "Fields overlap. Replace current field? (Y/N/O/R): ";
