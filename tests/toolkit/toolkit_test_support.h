// What the toolkit's tests share, and the designer's build on: a scripted PC with the toolkit
// started, keys written as one string, routines run until they wait for a key, the page read
// back, the sounds heard.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pc/heap.h"
#include "platform/pc/video.h"
#include "platform/testing/scripted_machine.h"
#include "tests/page_guard.h"
#include "tests/typed_keys.h"
#include "toolkit/windows.h"

namespace loxtrim_test {


using namespace typed_keys;
using page_guard::BeyondThePage;

// Runs an interactive routine until it asks for a key the test did not type, so that the
// page can be seen as the user sees it while the routine waits.
template <typename Routine>
void RunUntilWaiting(Routine routine) {
  EXPECT_THROW(routine(), pc::ScriptExhausted);
}

// A scripted PC, and the toolkit started on it as at program start.
struct Toolkit {
  pc::ScriptedMachine machine;
  explicit Toolkit(pc::ScriptedOptions options = {}) : machine(options) { ToolkitInit(); }
};

// `key` typed `times` times over.
inline std::string Repeat(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key;
  return keys;
}

// Ctrl+X empties a field, so that what follows is its whole new text.
inline constexpr char kClearField[] = "\x18";
// A field's text typed anew: the field emptied, then `value`.
inline std::string Retyped(std::string_view value) { return kClearField + std::string(value); }

// The menu beeps (800 Hz, 125 ms) and the field editor's error beeps (800 Hz, 50 ms) heard.
inline int Tones(const pc::ScriptedMachine& machine, int hertz, int milliseconds) {
  return static_cast<int>(std::count_if(machine.tones.begin(), machine.tones.end(), [&](const pc::ToneEvent& t) {
    return t.hertz == hertz && t.milliseconds == milliseconds;
  }));
}
inline int MenuBeeps(const pc::ScriptedMachine& machine) { return Tones(machine, 800, 125); }
inline int ErrorBeeps(const pc::ScriptedMachine& machine) { return Tones(machine, 800, 50); }

// The 4000 bytes of the visible page.
inline std::vector<uint8_t> PageBytes() {
  const pc::ScreenState screen = pc::CurrentScreen();
  return std::vector<uint8_t>(screen.page, screen.page + pc::kPageBytes);
}

// Fills the page with a pattern, so that what a window covers and restores can be told apart.
inline void PaintPattern() {
  for (int offset = 0; offset < static_cast<int>(pc::kPageBytes); offset += 2)
    CharOut(static_cast<uint16_t>(offset), static_cast<uint8_t>('A' + offset / 2 % 26),
            static_cast<uint8_t>(offset / 2 % 127 + 1));
}

// The hardware cursor's column and row.
inline std::pair<int, int> CursorAt(const pc::ScriptedMachine& machine) {
  const pc::ScreenState screen = machine.Screen();
  return {screen.cursorColumn, screen.cursorRow};
}

// Appends one element for window `win`, as a generated procedure does.
inline void AppendObject(uint8_t win, char typ, int16_t col, int16_t row, int16_t atr,
                         std::string_view txt, int16_t len = 0) {
  LX_RiteFlag[win] = true;
  auto* e = static_cast<LX_ScreenObjLLPtr>(pc::HeapAllocate(sizeof(ScreenObjLL)));
  ASSERT_NE(e, nullptr);
  e->LLForward = nullptr;
  e->LLWindow = win;
  e->LLTyp = typ;
  e->LLCol = col;
  e->LLRow = row;
  e->LLAtr = atr;
  e->LLlen = len;
  e->LLTxt = ToStr80(txt);
  if (LX_ScreenLLBase == nullptr) {
    LX_ScreenLLBase = e;
    LX_ScreenObjLL = e;
  } else {
    LX_ScreenObjLL->LLForward = e;
    LX_ScreenObjLL = e;
  }
}

}  // namespace loxtrim_test
