// DOS date and time words from host times and back, in local time.
#pragma once

#include <cstdint>

namespace dos {

struct DosStamp {
  uint16_t date = 0;  // bits 15-9 year - 1980, 8-5 month, 4-0 day
  uint16_t time = 0;  // bits 15-11 hour, 10-5 minute, 4-0 seconds / 2
  friend bool operator==(const DosStamp&, const DosStamp&) = default;
};

// The stamp of a host time (seconds since 1970, UTC), clamped to what the words hold:
// 1980-01-01 00:00:00 to 2107-12-31 23:59:58.
DosStamp DosStampOf(int64_t hostSeconds);

// The host time of a stamp, read as local time.
int64_t HostSecondsOf(DosStamp stamp);

}  // namespace dos
