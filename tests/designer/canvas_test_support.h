// What the canvas and store dialog tests share: the designer as the menu hands it to the
// canvas, a design made entry by entry, the keys of a whole store dialog, and the page kept
// to compare with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "designer/builtin_screens.h"
#include "designer/canvas.h"
#include "designer/design_table.h"
#include "designer/designer_windows.h"
#include "designer/menu.h"
#include "platform/pc/console.h"
#include "platform/pc/video.h"
#include "tests/designer/designer_test_support.h"
#include "toolkit/windows.h"

namespace canvas_test {

using namespace designer_test;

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

inline void SetScreenWindow(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t background) {
  TopRow = top;
  LeftCol = left;
  BottomRow = bottom;
  RightCol = right;
  Background = background;
}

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

inline std::string Repeat(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key;
  return keys;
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
         kClearField + std::to_string(o.length) + kEnter;
}

inline std::string TextKeys(const ObjectKeys& o) {
  if (o.type == 'F') return "";
  return o.text + (static_cast<int>(o.text.size()) < o.length ? kEnter : "");
}

inline std::string DialogKeys(const ObjectKeys& o) {
  return KeysToLength(o) + TextKeys(o) + std::string(1, o.answer);
}

// The visible page as it stands.
inline std::vector<uint8_t> Page() {
  const pc::ScreenState screen = pc::CurrentScreen();
  return std::vector<uint8_t>(screen.page, screen.page + pc::kPageBytes);
}

// The adapter's memory past the visible page, where no canvas write may land.
inline std::vector<uint8_t> BeyondThePage() {
  std::vector<uint8_t> bytes(0x4000 - pc::kPageBytes);
  pc::CopyFromMemory(bytes.data(), VideoPtr + static_cast<uint32_t>(pc::kPageBytes), bytes.size());
  return bytes;
}

inline std::pair<int, int> CursorAt(const pc::ScriptedMachine& machine) {
  const pc::ScreenState screen = machine.Screen();
  return {screen.cursorColumn, screen.cursorRow};
}

inline void ExpectSameEntry(const DesignRec& actual, const DesignRec& expected, std::string_view what) {
  EXPECT_EQ(actual.Typ, expected.Typ) << what;
  EXPECT_EQ(actual.Row, expected.Row) << what;
  EXPECT_EQ(actual.Col, expected.Col) << what;
  EXPECT_EQ(actual.Atr, expected.Atr) << what;
  EXPECT_EQ(actual.Len, expected.Len) << what;
  EXPECT_EQ(std::string(View(actual.Txt)), std::string(View(expected.Txt))) << what;
}

}  // namespace canvas_test
