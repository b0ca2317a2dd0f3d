// The designer's eight toolkit windows by number, and their definition.
#pragma once

#include <cstdint>

namespace window {

inline constexpr uint8_t kMainMenu = 1;
inline constexpr uint8_t kBackgroundList = 2;   // "Define a screen"'s background pick list
inline constexpr uint8_t kFieldPrompt = 3;      // the canvas's prompt, over its top rows
inline constexpr uint8_t kObjectTypeList = 4;   // the store dialog's four pick lists
inline constexpr uint8_t kBackgroundColourList = 5;
inline constexpr uint8_t kForegroundColourList = 6;
inline constexpr uint8_t kBlinkList = 7;
inline constexpr uint8_t kColourChart = 8;

}  // namespace window

// Defines the eight windows for the current DisplayType.
void DefineDesignerWindows();
