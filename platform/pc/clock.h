// Time of day and pauses, for both programs (DOS function 2Ch reads the same clock).
#pragma once

#include "platform/pc/machine.h"

namespace pc {

TimeOfDay GetTimeOfDay();

// Waits the given milliseconds, showing the screen first.
void Pause(int milliseconds);

}  // namespace pc
