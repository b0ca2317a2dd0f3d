// The fixed texts of the launches: the shell's notice and the outcomes on the message line.
#pragma once

#include <string_view>

inline constexpr std::string_view kTurboProgram = "TURBO.EXE";
inline constexpr std::string_view kShellProgram = "\\COMMAND.COM";
inline constexpr std::string_view kEditorProgram = "RAZEVI.COM";

// Written at the top of the cleared screen before the shell starts; its prompt follows on the
// fourth line.
inline constexpr std::string_view kShellNotice = "Type 'EXIT' to return to Loxtrim.\r\n\r\n\r\n";

inline constexpr std::string_view kSuccessText = "Success";
inline constexpr std::string_view kTurboNotFound = "TURBO.EXE not found";
inline constexpr std::string_view kEditorNotFound = "RAZEVI.COM not found";
inline constexpr std::string_view kInsufficientMemory = "Insufficient memory";
inline constexpr std::string_view kDosErrorIs = "DosError = ";
