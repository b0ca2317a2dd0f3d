// What the designer's tests share: the toolkit's support (toolkit/toolkit_test_support.h) with
// the designer started, the menu window's cells and the message line.
#pragma once

#include <string>
#include <string_view>

#include "designer/design/design_table.h"
#include "designer/menu/loxtrim_main.h"
#include "tests/toolkit/toolkit_test_support.h"

namespace loxtrim_test {
// The same PC with the designer's state reset as well, as at program start.
struct Designer : Toolkit {
  explicit Designer(pc::ScriptedOptions options = {}) : Toolkit(options) { DesignerInit(); }
  // The program from its start, with `keys` typed ahead, until it waits for a key the test did
  // not type.
  void RunLoxtrim(std::string_view keys = {}) {
    TypeKeys(machine, keys);
    RunUntilWaiting([] { LoxtrimMain(); });
  }
};

// The design's screen window and its background.
inline void SetScreenWindow(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t background) {
  TopRow = top;
  LeftCol = left;
  BottomRow = bottom;
  RightCol = right;
  Background = background;
}

// The menu window on the page: columns 21-60, rows 7-21; its interior starts at (22, 8).
inline constexpr int kMenuX1 = 21, kMenuY1 = 7, kMenuX2 = 60, kMenuY2 = 21;
// A cell of the menu's interior, counted from 1 as the menu's own rows are.
inline int MenuCol(int interiorCol) { return kMenuX1 + interiorCol; }
inline int MenuRow(int interiorRow) { return kMenuY1 + interiorRow; }

// The message line as the user reads it: row 2 of the menu, trailing blanks dropped.
inline std::string MessageLine(const pc::ScriptedMachine& machine) {
  std::string text = machine.RowText(MenuRow(2), MenuCol(1), kMenuX2 - kMenuX1 - 1);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The character the menu prompt shows between "<" and ">".
inline char PromptKey(const pc::ScriptedMachine& machine) {
  return static_cast<char>(machine.CharAt(MenuCol(20), MenuRow(13)));
}

}  // namespace loxtrim_test
