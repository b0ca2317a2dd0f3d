// Power-on resets of the emulated state, called when a machine is installed. Each file that
// keeps state of the emulated PC offers one.
#pragma once

namespace pc {

void ResetVideo(bool monochrome);
void ResetConsole();
void ResetKeyboard();

}  // namespace pc
