// The store dialog's lists, questions and samples, as the user sees them.
#pragma once

#include <string_view>

// Each item is followed by a backslash.
inline constexpr std::string_view kTypeItems = "  Text     \\  Field    \\  Horiz    \\  Vert     \\";
// The order is the colour number, starting at 0 for Black, since TakeBackground works from the
// position alone.
inline constexpr std::string_view kBackgroundItems =
    "  Black     \\  Blue      \\  Green     \\  Cyan      \\"
    "  Red       \\  Magenta   \\  Brown     \\  Lt. Gray  \\";
// Sixteen entries in colour number order, 0 to 15; a moved entry would store another colour than
// the one shown.
inline constexpr std::string_view kForegroundItems =
    " Black      \\ Blue       \\ Green      \\ Cyan       \\ Red        \\ Magenta    \\ Brown      \\ Lt. Gray   \\"
    " Dk. Gray   \\ Lt. Blue   \\ Lt. Green  \\ Lt. Cyan   \\ Lt. Red    \\ Lt.Magena  \\ Yellow     \\ White      \\";
// No comes first to match the "NY" lookup in TakeBlink.
inline constexpr std::string_view kBlinkItems = "     No     \\     Yes    \\";

inline constexpr std::string_view kReplaceNextField = "Fields overlap. Replace Next field?: (Y/N/O) : ";
inline constexpr std::string_view kStoreField = "Store field? (Y/N): ";

inline constexpr std::string_view kTextSample = " ABCD 1234 ";
// Blank cells let only the background colour show.
inline constexpr std::string_view kFieldSample = "           ";
