// What the canvas and store dialog tests share: the designer as the menu hands it to the
// canvas, a design made entry by entry, and the keys of a whole store dialog.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "designer/builtin/builtin_screens.h"
#include "designer/canvas/canvas.h"
#include "designer/common/designer_windows.h"
#include "designer/common/shared_routines.h"
#include "designer/design/design_table.h"
#include "platform/pc/console.h"
#include "tests/loxtrim_test_support.h"

namespace loxtrim_test {

inline constexpr char kCtrlK[] = "\x0b";
inline constexpr char kCode10[] = "\n";

// The designer's windows and built-in screens made, the console white on blue, no window
// open: the moment the menu closes its window to run the canvas.
struct Canvas : Designer {
  explicit Canvas(pc::ScriptedOptions options = {}) : Designer(options) {
    DefineDesignerWindows();
    MainMenuScreen(1);
    FieldPromptScreen(3);
    ColourChartScreen(8);
    pc::SetTextAttribute(kMenuTextAttr);
  }
};

// Appends an object after the last entry.
inline void AddObject(const DesignRec& rec) { DesignTable[++EntryCount] = rec; }

inline DesignRec Text(int16_t row, int16_t col, int16_t atr, std::string_view txt) {
  return DesignRec{'T', row, col, atr, static_cast<int16_t>(txt.size()), ToStr80(txt)};
}
inline DesignRec Field(int16_t row, int16_t col, int16_t atr, int16_t len) {
  return DesignRec{'F', row, col, atr, len, Str80{}};
}
inline DesignRec Vertical(int16_t row, int16_t col, int16_t atr, std::string_view txt) {
  return DesignRec{'V', row, col, atr, static_cast<int16_t>(txt.size()), ToStr80(txt)};
}

// Item `item` of a pick list chosen: the bar moved down to it, then Enter.
inline std::string Choose(int item) { return Repeat(kDown, item - 1) + kEnter; }

// A whole store dialog answered: the type ('T', 'F', 'H', 'V'), the colours and blinking,
// the length typed over the offered one, the text (ended with Enter unless it fills the
// field), and the answer to "Store field? (Y/N): ".
struct ObjectKeys {
  char type = 'T';
  int background = 0;
  int foreground = 15;
  bool blink = false;
  int length = 1;
  std::string text;
  char answer = 'Y';
};

inline std::string TypeItem(char type) { return Choose(static_cast<int>(std::string_view("TFHV").find(type)) + 1); }

// The keys up to and including the length step.
inline std::string KeysToLength(const ObjectKeys& o) {
  return TypeItem(o.type) + Choose(o.background + 1) + Choose(o.foreground + 1) + Choose(o.blink ? 2 : 1) +
         Retyped(std::to_string(o.length) + kEnter);
}

inline std::string TextKeys(const ObjectKeys& o) {
  if (o.type == 'F') return "";
  return o.text + (static_cast<int>(o.text.size()) < o.length ? kEnter : "");
}

inline std::string DialogKeys(const ObjectKeys& o) {
  return KeysToLength(o) + TextKeys(o) + std::string(1, o.answer);
}

inline void ExpectSameEntry(const DesignRec& actual, const DesignRec& expected, std::string_view what) {
  EXPECT_EQ(actual.Typ, expected.Typ) << what;
  EXPECT_EQ(actual.Row, expected.Row) << what;
  EXPECT_EQ(actual.Col, expected.Col) << what;
  EXPECT_EQ(actual.Atr, expected.Atr) << what;
  EXPECT_EQ(actual.Len, expected.Len) << what;
  EXPECT_EQ(std::string(View(actual.Txt)), std::string(View(expected.Txt))) << what;
}

}  // namespace loxtrim_test
