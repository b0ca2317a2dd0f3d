// The prompt window that F1 opens over the top of the canvas: where its messages and questions
// stand, and the key that ends a message.
#pragma once

#include <cstdint>

#include "platform/pc/console.h"

// Column 20, line 1 of the prompt window's interior (screen column 21, row 2).
inline void MoveToPromptMessage() { pc::MoveCursor(20, 1); }

// Waits for one key and reads all of it, so that no half of an extended key is left behind.
inline void WaitForAnyKey() {
  if (pc::ReadKey() == 0) pc::ReadKey();
}
