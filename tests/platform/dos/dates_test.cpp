// DOS date and time words and host times, in a zone whose clocks go forward and back.
#include <gtest/gtest.h>

#include <ctime>
#include <optional>

#include "platform/dos/internal/dates.h"
#include "tests/platform/platform_test_support.h"

namespace {

using dos::DosStamp;

DosStamp Stamp(int year, int month, int day, int hour, int minute, int second) {
  return DosStamp{static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day),
                  static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2)};
}

// The local zone set for one test, and the one before it back afterwards.
class LocalZone {
 public:
  explicit LocalZone(const char* zone) : setting_(std::in_place, "TZ", zone) { tzset(); }
  ~LocalZone() {
    setting_.reset();
    tzset();
  }
  LocalZone(const LocalZone&) = delete;
  LocalZone& operator=(const LocalZone&) = delete;

 private:
  std::optional<platform_test::ScopedEnvironment> setting_;
};

// Central European time: the clocks go forward at 02:00 on the last Sunday of March and back
// at 03:00 on the last Sunday of October.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST(DosDates, AStampIsTheLocalTimeItNamesOnEitherSideOfAChangeOfTheClocks) {
  LocalZone zone(kCentralEurope);
  const struct {
    const char* what;
    DosStamp stamp;
    int64_t seconds;  // since 1970, UTC
  } cases[] = {
      {"winter", Stamp(1990, 1, 15, 12, 0, 0), 632401200},
      {"summer", Stamp(1990, 7, 15, 12, 0, 0), 648036000},
      {"the last even second before the clocks go forward", Stamp(2024, 3, 31, 1, 59, 58), 1711846798},
      {"the first second after", Stamp(2024, 3, 31, 3, 0, 0), 1711846800},
      {"the last even second of summer time", Stamp(2024, 10, 27, 1, 59, 58), 1729987198},
      {"the hour after the clocks went back", Stamp(2024, 10, 27, 3, 0, 0), 1729994400},
      {"the first moment a stamp holds", Stamp(1980, 1, 1, 0, 0, 0), 315529200},
      {"the last", Stamp(2107, 12, 31, 23, 59, 58), 4354815598},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dos::HostSecondsOf(c.stamp), c.seconds) << c.what;
    EXPECT_EQ(dos::DosStampOf(c.seconds), c.stamp) << c.what;
  }
}

TEST(DosDates, AnHourTheClocksShowTwiceOrSkipIsReadWithOneOfTheTwoOffsets) {
  LocalZone zone(kCentralEurope);
  // 02:30 on the day the clocks go back, shown first in summer time, then in winter time.
  const int64_t twice = dos::HostSecondsOf(Stamp(2024, 10, 27, 2, 30, 0));
  EXPECT_TRUE(twice == 1729989000 || twice == 1729992600) << twice;
  EXPECT_EQ(dos::DosStampOf(twice), Stamp(2024, 10, 27, 2, 30, 0));
  // 02:30 on the day they go forward, which no clock shows.
  const int64_t skipped = dos::HostSecondsOf(Stamp(2024, 3, 31, 2, 30, 0));
  EXPECT_TRUE(skipped == 1711845000 || skipped == 1711848600) << skipped;
}

}  // namespace
