// The small routines every dialog of the designer shares: the message line, reading one key
// from a set, the beep, and whether a file exists.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/char_set.h"

// Console attributes of the menu.
inline constexpr uint8_t kMenuTextAttr = 0x1F;  // menu and dialog text: white on blue
inline constexpr uint8_t kMessageAttr = 0x70;   // the message line: black on light grey

// The message line: row 2 of the current window, the blank line under the menu's title.
inline constexpr int kMessageRow = 2;
// Writes `text` on the message line in black on light grey, leaving that attribute in force
// (for a question whose answer is echoed there too).
void ShowOnMessageLine(std::string_view text);
// Shows `text` on the message line (row 2 of the current window) in black on light grey, then
// sets the console back to white on blue and beeps.
void MenuMessage(std::string_view text);
// Blanks the message line in white on blue, as it stands before any message, and leaves that
// attribute in force.
void ClearMenuMessage();

// Shows "?" at the cursor and waits for a key in `allowed` (an extended key counts by its scan
// code; with `foldUpper` a-z count as A-Z); writes that key over the "?" and returns it. Keys
// outside the set are ignored without a sound, and so is a pasted text.
char ReadKeyFrom(const CharSet& allowed, bool foldUpper);

// 800 Hz for 125 ms.
void Beep();

// True when `name` (a DOS path, any letter case) opens for reading.
bool FileExists(std::string_view name);
