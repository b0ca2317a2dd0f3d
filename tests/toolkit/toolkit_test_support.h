// What the toolkit's tests share: a fresh emulated PC with the toolkit started, the page read
// back, and screen objects appended as a generated procedure appends them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/heap.h"
#include "platform/pc/video.h"
#include "platform/testing/scripted_machine.h"
#include "toolkit/windows.h"

namespace toolkit_test {

// A scripted PC, and the toolkit started on it as at program start.
struct Toolkit {
  pc::ScriptedMachine machine;
  explicit Toolkit(pc::ScriptedOptions options = {}) : machine(options) { ToolkitInit(); }
};

// The 4000 bytes of the visible page.
inline std::vector<uint8_t> PageBytes() {
  pc::ScreenState screen = pc::CurrentScreen();
  return std::vector<uint8_t>(screen.page, screen.page + pc::kPageBytes);
}

// Fills the page with a pattern, so that what a window covers and restores can be told apart.
inline void PaintPattern() {
  for (int offset = 0; offset < static_cast<int>(pc::kPageBytes); offset += 2)
    CharOut(static_cast<uint16_t>(offset), static_cast<uint8_t>('A' + offset / 2 % 26),
            static_cast<uint8_t>(offset / 2 % 127 + 1));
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

// Runs an interactive routine until it asks for a key the test did not type, so that the
// page can be seen as the user sees it while the routine waits.
template <typename Routine>
void RunUntilWaiting(Routine routine) {
  EXPECT_THROW(routine(), pc::ScriptExhausted);
}

}  // namespace toolkit_test
