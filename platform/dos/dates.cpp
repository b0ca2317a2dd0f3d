#include "platform/dos/internal/dates.h"

#include <ctime>

namespace dos {
namespace {

constexpr int kFirstYear = 1980;
// The seven year bits reach 1980 + 127.
constexpr int kLastYear = 2107;

// Nothing is masked, so callers must pass fields in range; 2024-03-15 packs as 44 << 9 | 3 << 5 |
// 15 = 0x586F.
DosStamp StampOf(int year, int month, int day, int hour, int minute, int second) {
  return DosStamp{static_cast<uint16_t>((year - kFirstYear) << 9 | month << 5 | day),
                  static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2)};
}

}  // namespace

DosStamp DosStampOf(int64_t hostSeconds) {
  auto seconds = static_cast<std::time_t>(hostSeconds);
  std::tm local{};
  // Fails when the year overflows tm_year; the sign then picks the end to clamp to.
  if (localtime_r(&seconds, &local) == nullptr)
    return hostSeconds < 0 ? StampOf(kFirstYear, 1, 1, 0, 0, 0) : StampOf(kLastYear, 12, 31, 23, 59, 58);
  int year = local.tm_year + 1900;
  if (year < kFirstYear) return StampOf(kFirstYear, 1, 1, 0, 0, 0);
  if (year > kLastYear) return StampOf(kLastYear, 12, 31, 23, 59, 58);
  // A leap second (60) is shown as the last even second of its minute.
  int second = local.tm_sec > 59 ? 58 : local.tm_sec;
  return StampOf(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, second);
}

int64_t HostSecondsOf(DosStamp stamp) {
  std::tm local{};
  local.tm_year = (stamp.date >> 9) + kFirstYear - 1900;
  local.tm_mon = (stamp.date >> 5 & 0x0F) - 1;
  local.tm_mday = stamp.date & 0x1F;
  local.tm_hour = stamp.time >> 11;
  local.tm_min = stamp.time >> 5 & 0x3F;
  local.tm_sec = (stamp.time & 0x1F) * 2;
  local.tm_isdst = -1;
  // The local time read as UTC, less the zone's offset from UTC at that moment: the offset
  // near it first, then the one at the moment that gives, across a change of offset. This asks
  // the zone as localtime_r has it, where mktime would look at the zone's file on every call.
  std::tm asUtc = local;
  const std::time_t utc = timegm(&asUtc);
  std::time_t seconds = utc;
  std::tm found{};
  for (int look = 0; look < 2; ++look) {
    if (localtime_r(&seconds, &found) == nullptr) return static_cast<int64_t>(std::mktime(&local));
    seconds = utc - found.tm_gmtoff;
  }
  // A time the clocks skip (or a stamp whose fields no clock shows) is mktime's to settle.
  if (localtime_r(&seconds, &found) == nullptr || found.tm_year != local.tm_year || found.tm_mon != local.tm_mon ||
      found.tm_mday != local.tm_mday || found.tm_hour != local.tm_hour || found.tm_min != local.tm_min ||
      found.tm_sec != local.tm_sec)
    return static_cast<int64_t>(std::mktime(&local));
  return static_cast<int64_t>(seconds);
}

}  // namespace dos
