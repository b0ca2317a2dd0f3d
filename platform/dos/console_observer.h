// Where a test sees what the program reads from the console (platform/testing/hooks.h): each
// code that 08h returns (an extended key is two codes, 0 and its scan code) and each line that
// 0Ah returns. Empty functions in a program: nothing is observed.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace dos {

struct ConsoleInputObserver {
  std::function<void(uint8_t code)> key;
  std::function<void(std::string_view line)> line;
};
ConsoleInputObserver& ConsoleObserver();

}  // namespace dos
