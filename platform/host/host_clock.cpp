#include "platform/host/host_clock.h"

#include <cerrno>
#include <ctime>

#include "platform/pc/video.h"

namespace pc {

namespace {

// The real-time clock, and the local time it reads.
std::tm LocalNow(timespec& now) {
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  if (local.tm_sec > 59) local.tm_sec = 59;  // a leap second
  return local;
}

}  // namespace

TimeOfDay HostClock::Now() {
  timespec now{};
  const std::tm local = LocalNow(now);
  return TimeOfDay{static_cast<uint8_t>(local.tm_hour), static_cast<uint8_t>(local.tm_min),
                   static_cast<uint8_t>(local.tm_sec), static_cast<uint8_t>(now.tv_nsec / 10'000'000)};
}

void HostClock::Sleep(int milliseconds) {
  FlushScreen();
  if (milliseconds <= 0) return;
  timespec left{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1'000'000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    FlushScreen();  // a resize while sleeping redraws at once
  }
}

int64_t HostClock::Nanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

int HostClock::MillisecondsUntil(int minute, int second) {
  timespec now{};
  const std::tm local = LocalNow(now);
  int seconds = (minute * 60 + second - (local.tm_min * 60 + local.tm_sec)) % 3600;
  if (seconds < 0) seconds += 3600;
  if (seconds == 0) return 0;
  // Rounded up, so that the clock reads that second when the wait is over.
  return static_cast<int>((seconds * 1'000'000'000LL - now.tv_nsec + 999'999) / 1'000'000);
}

}  // namespace pc
