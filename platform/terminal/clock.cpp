/*
 * Turns the host's real-time clock into a local time of day, and sleeps on through signal
 * interruptions.
 */
#include "platform/terminal/clock.h"

#include <cerrno>
#include <ctime>

#include "platform/terminal/keys.h"
#include "platform/video.h"

namespace pc {

TimeOfDay HostClock::Now() {
  NoteClockRead();
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  // Hundredths are cut, not rounded: 987,654,321 ns gives 98, so they stay within 0..99.
  return TimeOfDay{static_cast<uint8_t>(local.tm_hour), static_cast<uint8_t>(local.tm_min),
                   static_cast<uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec),  // a leap second
                   static_cast<uint8_t>(now.tv_nsec / 10'000'000)};
}

void HostClock::Sleep(int milliseconds) {
  FlushScreen();
  if (milliseconds <= 0) return;
  timespec left{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1'000'000};
  // An interrupted nanosleep stores the unslept time in left, so the pause resumes instead of
  // restarting.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    FlushScreen();  // a resize while sleeping redraws at once
  }
}

}  // namespace pc
