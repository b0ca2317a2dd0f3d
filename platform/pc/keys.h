// The PC's keys by name, as the BIOS keyboard buffer hands them to a program: a key that types
// a character gives its character code (`pc::key`); an extended key gives 0 and then its BIOS
// scan code (`pc::scan`), a different one for each of Shift, Ctrl and Alt where the PC has it.
// The two kinds share one space of numbers (a set of key codes can hold both), so that a name
// tells which kind a number is.
#pragma once

#include <cstdint>

namespace pc {

// ---- Character codes of the control keys. Ctrl+H, Ctrl+I, Ctrl+J, Ctrl+M and Ctrl+[ type
// the codes of Backspace, Tab, line feed, Enter and Esc.
namespace key {

inline constexpr uint8_t kCtrlA = 1;
inline constexpr uint8_t kCtrlB = 2;
inline constexpr uint8_t kCtrlC = 3;
inline constexpr uint8_t kCtrlD = 4;
inline constexpr uint8_t kCtrlE = 5;
inline constexpr uint8_t kCtrlF = 6;
inline constexpr uint8_t kCtrlG = 7;
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kLineFeed = 10;  // Ctrl+Enter
inline constexpr uint8_t kCtrlK = 11;
inline constexpr uint8_t kCtrlL = 12;
inline constexpr uint8_t kEnter = 13;  // the carriage return
inline constexpr uint8_t kCtrlN = 14;
inline constexpr uint8_t kCtrlO = 15;
inline constexpr uint8_t kCtrlP = 16;
inline constexpr uint8_t kCtrlQ = 17;
inline constexpr uint8_t kCtrlR = 18;
inline constexpr uint8_t kCtrlS = 19;
inline constexpr uint8_t kCtrlT = 20;
inline constexpr uint8_t kCtrlU = 21;
inline constexpr uint8_t kCtrlV = 22;
inline constexpr uint8_t kCtrlW = 23;
inline constexpr uint8_t kCtrlX = 24;
inline constexpr uint8_t kCtrlY = 25;
inline constexpr uint8_t kCtrlZ = 26;
inline constexpr uint8_t kEsc = 27;
inline constexpr uint8_t kCtrlBackslash = 28;
inline constexpr uint8_t kCtrlRightBracket = 29;
inline constexpr uint8_t kCtrlCaret = 30;       // also Ctrl+6
inline constexpr uint8_t kCtrlUnderscore = 31;  // also Ctrl+-
inline constexpr uint8_t kCtrlBackspace = 127;  // the DEL character

}  // namespace key

// ---- BIOS scan codes of the extended keys.
namespace scan {

// The cursor pad; Shift leaves its scan codes as they are.
inline constexpr uint8_t kUp = 72, kCtrlUp = 141, kAltUp = 152;
inline constexpr uint8_t kDown = 80, kCtrlDown = 145, kAltDown = 160;
inline constexpr uint8_t kLeft = 75, kCtrlLeft = 115, kAltLeft = 155;
inline constexpr uint8_t kRight = 77, kCtrlRight = 116, kAltRight = 157;
inline constexpr uint8_t kHome = 71, kCtrlHome = 119, kAltHome = 151;
inline constexpr uint8_t kEnd = 79, kCtrlEnd = 117, kAltEnd = 159;
inline constexpr uint8_t kPgUp = 73, kCtrlPgUp = 132, kAltPgUp = 153;
inline constexpr uint8_t kPgDn = 81, kCtrlPgDn = 118, kAltPgDn = 161;
inline constexpr uint8_t kIns = 82, kCtrlIns = 146, kAltIns = 162;
inline constexpr uint8_t kDel = 83, kCtrlDel = 147, kAltDel = 163;
// Keypad 5 with Num Lock off; Alt with the keypad's digits types a character code instead.
inline constexpr uint8_t kKeypad5 = 76, kCtrlKeypad5 = 143;

// The function keys, plain and with Shift, Ctrl and Alt.
inline constexpr uint8_t kF1 = 59, kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104;
inline constexpr uint8_t kF2 = 60, kShiftF2 = 85, kCtrlF2 = 95, kAltF2 = 105;
inline constexpr uint8_t kF3 = 61, kShiftF3 = 86, kCtrlF3 = 96, kAltF3 = 106;
inline constexpr uint8_t kF4 = 62, kShiftF4 = 87, kCtrlF4 = 97, kAltF4 = 107;
inline constexpr uint8_t kF5 = 63, kShiftF5 = 88, kCtrlF5 = 98, kAltF5 = 108;
inline constexpr uint8_t kF6 = 64, kShiftF6 = 89, kCtrlF6 = 99, kAltF6 = 109;
inline constexpr uint8_t kF7 = 65, kShiftF7 = 90, kCtrlF7 = 100, kAltF7 = 110;
inline constexpr uint8_t kF8 = 66, kShiftF8 = 91, kCtrlF8 = 101, kAltF8 = 111;
inline constexpr uint8_t kF9 = 67, kShiftF9 = 92, kCtrlF9 = 102, kAltF9 = 112;
inline constexpr uint8_t kF10 = 68, kShiftF10 = 93, kCtrlF10 = 103, kAltF10 = 113;
inline constexpr uint8_t kF11 = 133, kShiftF11 = 135, kCtrlF11 = 137, kAltF11 = 139;
inline constexpr uint8_t kF12 = 134, kShiftF12 = 136, kCtrlF12 = 138, kAltF12 = 140;

// The keys that type a control code plain, in their other forms.
inline constexpr uint8_t kAltEsc = 1;
inline constexpr uint8_t kAltBackspace = 14;
inline constexpr uint8_t kShiftTab = 15;
inline constexpr uint8_t kAltTab = 165;
inline constexpr uint8_t kAltEnter = 28;
inline constexpr uint8_t kAltKeypadEnter = 166;
// Ctrl+2 (and Ctrl+@, on the same key): the key that types the NUL character.
inline constexpr uint8_t kCtrl2 = 3;
inline constexpr uint8_t kCtrlPrtSc = 114;

// Alt with a letter: the scan code of the letter's key.
inline constexpr uint8_t kAltQ = 16, kAltW = 17, kAltE = 18, kAltR = 19, kAltT = 20;
inline constexpr uint8_t kAltY = 21, kAltU = 22, kAltI = 23, kAltO = 24, kAltP = 25;
inline constexpr uint8_t kAltA = 30, kAltS = 31, kAltD = 32, kAltF = 33, kAltG = 34;
inline constexpr uint8_t kAltH = 35, kAltJ = 36, kAltK = 37, kAltL = 38;
inline constexpr uint8_t kAltZ = 44, kAltX = 45, kAltC = 46, kAltV = 47, kAltB = 48;
inline constexpr uint8_t kAltN = 49, kAltM = 50;

// Alt with a digit or a punctuation key.
inline constexpr uint8_t kAlt1 = 120, kAlt2 = 121, kAlt3 = 122, kAlt4 = 123, kAlt5 = 124;
inline constexpr uint8_t kAlt6 = 125, kAlt7 = 126, kAlt8 = 127, kAlt9 = 128, kAlt0 = 129;
inline constexpr uint8_t kAltMinus = 130, kAltEquals = 131;
inline constexpr uint8_t kAltLeftBracket = 26, kAltRightBracket = 27, kAltBackslash = 43;
inline constexpr uint8_t kAltSemicolon = 39, kAltApostrophe = 40, kAltBackquote = 41;
inline constexpr uint8_t kAltComma = 51, kAltPeriod = 52, kAltSlash = 53;

}  // namespace scan
}  // namespace pc
