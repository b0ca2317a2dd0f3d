// The host's clock as the PC's time of day, and pauses that sleep on the host.
#pragma once

#include "platform/pc/machine.h"

namespace pc {

class HostClock final : public Clock {
 public:
  // The host's local time.
  TimeOfDay Now() override;
  // Shows the screen first, then sleeps.
  void Sleep(int milliseconds) override;
  // The host's monotonic clock.
  int64_t Nanoseconds() override;
  // Until the host's local time reads that minute and second.
  int MillisecondsUntil(int minute, int second) override;
};

}  // namespace pc
