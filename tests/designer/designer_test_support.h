// What the designer's tests share: a scripted PC with the toolkit and the designer started,
// keys written as one string, the page read back, and the sounds heard.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "designer/menu.h"
#include "platform/pc/console.h"
#include "platform/pc/video.h"
#include "platform/testing/scripted_machine.h"
#include "tests/typed_keys.h"
#include "toolkit/windows.h"

namespace designer_test {

using namespace typed_keys;

// A scripted PC with the toolkit and the designer as at program start.
struct Designer {
  pc::ScriptedMachine machine;
  explicit Designer(pc::ScriptedOptions options = {}) : machine(options) {
    ToolkitInit();
    DesignerInit();
  }
};

// Ctrl+X empties a field, so that what follows is its whole new text.
inline constexpr char kClearField[] = "\x18";

// Runs an interactive routine until it asks for a key the test did not type, so that the
// page can be seen as the user sees it while the routine waits.
template <typename Routine>
void RunUntilWaiting(Routine routine) {
  EXPECT_THROW(routine(), pc::ScriptExhausted);
}

// The menu beeps (800 Hz, 125 ms) and the field editor's error beeps (800 Hz, 50 ms) heard.
inline int Tones(const pc::ScriptedMachine& machine, int hertz, int milliseconds) {
  return static_cast<int>(std::count_if(machine.tones.begin(), machine.tones.end(), [&](const pc::ToneEvent& t) {
    return t.hertz == hertz && t.milliseconds == milliseconds;
  }));
}
inline int MenuBeeps(const pc::ScriptedMachine& machine) { return Tones(machine, 800, 125); }
inline int ErrorBeeps(const pc::ScriptedMachine& machine) { return Tones(machine, 800, 50); }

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

}  // namespace designer_test
