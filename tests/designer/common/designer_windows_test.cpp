// The designer's eight toolkit windows, for a colour and a monochrome display.
#include <gtest/gtest.h>

#include "designer/common/designer_windows.h"
#include "tests/loxtrim_test_support.h"
#include "toolkit/windows.h"

namespace {

using namespace loxtrim_test;

// One window number with the definition expected on each display. The first four numbers never
// differ between the two; the last changes from 0x4E to 0x70, and the fifth from 1 to 0 except in
// window 8, where it is 0 on both.
struct WindowCase {
  uint8_t num;
  WinDef colour;
  WinDef mono;
};

TEST(DesignerWindows, EightWindowsAreDefinedForEachDisplayType) {
  const WindowCase cases[] = {
      {1, {21, 7, 60, 21, 1, 2, 0x4E}, {21, 7, 60, 21, 0, 2, 0x70}},
      {2, {50, 15, 63, 24, 1, 1, 0x4E}, {50, 15, 63, 24, 0, 1, 0x70}},
      {3, {1, 1, 80, 5, 1, 3, 0x4E}, {1, 1, 80, 5, 0, 3, 0x70}},
      {4, {2, 5, 14, 10, 1, 7, 0x4E}, {2, 5, 14, 10, 0, 7, 0x70}},
      {5, {14, 5, 27, 14, 1, 6, 0x4E}, {14, 5, 27, 14, 0, 6, 0x70}},
      {6, {27, 5, 40, 22, 1, 7, 0x4E}, {27, 5, 40, 22, 0, 7, 0x70}},
      {7, {40, 5, 53, 8, 1, 6, 0x4E}, {40, 5, 53, 8, 0, 6, 0x70}},
      {8, {6, 4, 73, 23, 0, 2, 0x4E}, {6, 4, 73, 23, 0, 2, 0x70}},
  };
  for (bool mono : {false, true}) {
    // DefineDesignerWindows takes no argument, so the display type has to be in place before the
    // call.
    Designer d(pc::ScriptedOptions{.monochrome = mono});
    DefineDesignerWindows();
    // The number is widened to int because a uint8_t would be streamed as a character.
    for (const WindowCase& c : cases) EXPECT_EQ(WinTable[c.num], mono ? c.mono : c.colour) << int{c.num} << " mono " << mono;
    EXPECT_EQ(WinTable[9], WinDef{}) << "nine and up stay free";
  }
}

}  // namespace
