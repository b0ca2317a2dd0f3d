// The host's clock as the PC's time of day: how long a key wait sleeps until the local time reads
// a given second of the hour.
#include <gtest/gtest.h>

#include "platform/host/host_clock.h"

namespace pc {
namespace {

TEST(HostClock, TheWaitUntilASecondOfTheHourIsMeasuredFromTheLocalTimeItReads) {
  HostClock clock;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const TimeOfDay before = clock.Now();
    const int reads = before.minute * 60 + before.second;
    auto until = [&](int secondsOn) {
      const int second = (reads + secondsOn + 3600) % 3600;
      return clock.MillisecondsUntil(second / 60, second % 60);
    };
    const int now = until(0), next = until(1), later = until(300), before1 = until(-1);
    const TimeOfDay after = clock.Now();
    if (after.minute != before.minute || after.second != before.second) continue;  // it ticked meanwhile
    EXPECT_EQ(now, 0) << "the second it reads needs no wait";
    EXPECT_GT(next, 0);
    EXPECT_LE(next, 1000);
    EXPECT_NEAR(later, next + 299'000, 1);
    EXPECT_NEAR(before1, next + 3'598'000, 1) << "a second just passed comes again in the next hour";
    return;
  }
  FAIL() << "the clock's second never stood still for a few calls";
}

}  // namespace
}  // namespace pc
