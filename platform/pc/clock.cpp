/*
 * Forwards time requests to the machine's clock, flushing the screen before it sleeps.
 */
#include "platform/pc/clock.h"

#include "platform/pc/video.h"

namespace pc {

TimeOfDay GetTimeOfDay() { return CurrentMachine().clock->Now(); }

void Pause(int milliseconds) {
  if (milliseconds <= 0) return;
  FlushScreen();
  CurrentMachine().clock->Sleep(milliseconds);
}

}  // namespace pc
