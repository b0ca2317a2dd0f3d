// Loxtrim's own screens: constant tables of screen objects and the procedures that append
// them to the toolkit's object list for one window, exactly as a generated overlay procedure
// does.
#pragma once

#include <cstdint>

#include "toolkit/str80.h"

// One screen object of a constant table: positions relative to the window's frame corner,
// except for 'V', which is absolute.
struct FldTyp {
  char Typ;     // 'T' text, 'F' input field, 'H' horizontal text, 'V' vertical text
  uint8_t Col;
  uint8_t Row;
  uint8_t Atr;
  uint8_t Len;  // width of an input field
  Str80 Txt;    // empty for input fields
};
static_assert(sizeof(FldTyp) == 86);

inline constexpr int kColourChartCount = 128;
inline constexpr int kMainMenuCount = 17;
inline constexpr int kFieldPromptCount = 3;

// The three tables, one after another in this order.
struct BuiltinScreenTables {
  FldTyp ColourChart[kColourChartCount];
  FldTyp MainMenu[kMainMenuCount];
  FldTyp FieldPrompt[kFieldPromptCount];
};
extern const BuiltinScreenTables BuiltinScreens;

// Each sets LX_RiteFlag[winNum] and appends its table's objects for window `winNum`.
void MainMenuScreen(int16_t winNum);
void FieldPromptScreen(int16_t winNum);
void ColourChartScreen(int16_t winNum);
