// The host's clock as the PC's time of day, and pauses that sleep on the host.
#pragma once

#include "platform/machine.h"

namespace pc {

class HostClock final : public Clock {
 public:
  // The host's local time.
  TimeOfDay Now() override;
  // Shows the screen first, then sleeps.
  void Sleep(int milliseconds) override;
};

}  // namespace pc
