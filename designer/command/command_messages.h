// The fixed texts of the messages that Loxtrim's command line prints on standard error.
#pragma once

#include <string>
#include <string_view>

#include "platform/host/quoting.h"

inline constexpr std::string_view kProgramName = "loxtrim";
inline constexpr std::string_view kNotAValidScreenFileText = "not a valid screen file";
inline constexpr std::string_view kTooManyRecordsText = "more than 300 records, the most a screen file holds";
inline constexpr std::string_view kReplacesScreenFileText = "the include file would replace the screen file";
inline constexpr std::string_view kNotOnADriveText = "no DOS drive reaches it (see DOS_DRIVES)";
inline constexpr std::string_view kNameTooLongText =
    " is longer than the 14 characters of the Load field; start loxtrim in the file's directory";
inline constexpr std::string_view kNotWrittenText = "cannot be written";

// "loxtrim: NAME: TEXT", the name quoted as the shell would need it.
inline std::string FileMessage(std::string_view name, std::string_view text) {
  return std::string(kProgramName) + ": " + pc::ShellQuoted(name) + ": " + std::string(text);
}
