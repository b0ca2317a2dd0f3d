// The constant tables of Loxtrim's own screens: the colour chart, the main menu and the
// field-text prompt, in that order.
#include <string_view>

#include "designer/builtin/builtin_screens.h"

namespace {

constexpr uint8_t kMenuText = 0x1F;  // white on blue
constexpr uint8_t kField = 0x4E;     // yellow on red

// The length is stored as passed and not measured from txt, so editing a text does not change its
// Len.
constexpr FldTyp T(uint8_t col, uint8_t row, uint8_t len, std::string_view txt) {
  return FldTyp{'T', col, row, kMenuText, len, ToStr80(txt)};
}
constexpr FldTyp F(uint8_t col, uint8_t row, uint8_t len) {
  return FldTyp{'F', col, row, kField, len, Str80{}};
}

// The labels are lined up by their spaces; the assertion stops an edit that changes the total
// width.
constexpr std::string_view kPromptLabels =
    "  Obj Type  : Background : Foreground :  Blinking  :  Length     :           ";
static_assert(kPromptLabels.size() == 77);

// Chart cell k: background k mod 8 across, foreground k div 8 down.
constexpr FldTyp ChartCell(int k) {
  // Cell 10, for example, has background 2 and foreground 1: column 2 + 8 * 2 = 18, row 2 + 1 = 3,
  // attribute 16 * 2 + 1 = 33. The highest attribute is 127, for k = 127.
  return FldTyp{'T', static_cast<uint8_t>(2 + 8 * (k % 8)), static_cast<uint8_t>(2 + k / 8),
                static_cast<uint8_t>(16 * (k % 8) + k / 8), 8, ToStr80(" A1B2C3 ")};
}

constexpr BuiltinScreenTables MakeTables() {
  BuiltinScreenTables tables{};
  for (int k = 0; k < kColourChartCount; ++k) tables.ColourChart[k] = ChartCell(k);
  // One entry too many fails to compile, but one too few would leave a zeroed record at the end,
  // so kMainMenuCount has to change together with this list.
  const FldTyp menu[kMainMenuCount] = {
      T(1, 1, 31, "** Loxtrim V1.3 Vistaform Utility **"),
      T(1, 3, 21, "1) Load a screen   : "),
      F(22, 3, 14),
      T(1, 4, 21, "2) Save a screen   : "),
      F(22, 4, 14),
      T(1, 5, 20, "3) Define a screen :"),
      T(4, 6, 30, "Upper Left  Lower Right   Back"),
      T(5, 7, 30, "Row  Col     Row Col    Ground"),
      T(1, 9, 18, "4) Make procedures"),
      T(1, 10, 37, "5) Clear screen      7) Execute Turbo"),
      T(1, 11, 37, "6) Resume editing    8) Escape to DOS"),
      T(1, 12, 7, "Q) Exit              E) RAZevi"),
      T(1, 13, 21, "Select an option :< >"),
      F(5, 8, 2),
      F(10, 8, 2),
      F(18, 8, 2),
      F(22, 8, 2),
  };
  for (int i = 0; i < kMainMenuCount; ++i) tables.MainMenu[i] = menu[i];
  tables.FieldPrompt[0] = T(1, 1, 12, "Field Text :");
  tables.FieldPrompt[1] = F(1, 2, 78);
  tables.FieldPrompt[2] = T(1, 3, 78, kPromptLabels);
  return tables;
}

}  // namespace

// constinit demands that the tables are built at compile time, so they are complete before code
// that runs during start-up could read them. Whatever MakeTables calls must therefore stay
// constexpr.
constinit const BuiltinScreenTables BuiltinScreens = MakeTables();
