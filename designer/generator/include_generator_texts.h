// The fixed texts of "Make procedures": its prompts on the message line.
#pragma once

#include <string_view>

inline constexpr std::string_view kIncludeFilePrompt = "Include file name : ";
inline constexpr std::string_view kOverwriteFilePrompt = "Overwrite file? (Y/N)";
inline constexpr std::string_view kProcedureNamePrompt = "Procedure name : ";
inline constexpr std::string_view kOverlayPrompt = "Overlay? : ";
