/*
 * Counts the bytes of a long job and turns them into a status text of share done and average
 * speed. BeginProgress notes the total and the start time, AdvanceProgress adds bytes and shows
 * the text when enough time has passed, and EndProgress clears it. They share one record, so a
 * second BeginProgress replaces the first job.
 */
#include "platform/pc/progress.h"

#include <cstdio>

#include "platform/pc/machine.h"
#include "platform/pc/standard_output.h"

namespace pc {
namespace {

constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
// The work must have run this long before it shows, and then shows again this often.
constexpr int64_t kFirstShowNs = kNanosecondsPerSecond / 2;
constexpr int64_t kRenewNs = kNanosecondsPerSecond / 5;
constexpr double kMiB = 1024.0 * 1024.0;

struct Progress {
  bool running = false;
  uint64_t total = 0;
  uint64_t done = 0;
  int64_t startNs = 0;
  int64_t shownNs = 0;
};

Progress progress;

}  // namespace

void BeginProgress(uint64_t total) {
  Clock* clock = CurrentMachine().clock;
  // Without a clock `running` stays false, and AdvanceProgress returns before it would use one.
  progress = Progress{clock != nullptr, total, 0, clock != nullptr ? clock->Nanoseconds() : 0, 0};
}

void AdvanceProgress(uint64_t bytes) {
  if (!progress.running) return;
  progress.done += bytes;
  const int64_t now = CurrentMachine().clock->Nanoseconds();
  const int64_t elapsed = now - progress.startNs;
  // A `shownNs` of 0 means not shown yet, so the first text waits only for kFirstShowNs.
  if (elapsed < kFirstShowNs || (progress.shownNs != 0 && now - progress.shownNs < kRenewNs)) return;
  progress.shownNs = now;
  // A total of 0 counts as 100 percent and is never divided by.
  const uint64_t share = progress.total == 0 ? 100 : progress.done * 100 / progress.total;
  char text[48];
  std::snprintf(text, sizeof text, " %3u%% %7.1f MiB/s", static_cast<unsigned>(share > 100 ? 100 : share),
                static_cast<double>(progress.done) / kMiB / (static_cast<double>(elapsed) / kNanosecondsPerSecond));
  // The status follows everything written before it.
  if (!FlushStandardOutput()) return;
  if (Streams* streams = CurrentMachine().streams) streams->ShowStatus(text);
}

void EndProgress() {
  if (!progress.running) return;
  progress.running = false;
  if (Streams* streams = CurrentMachine().streams) streams->ClearStatus();
}

}  // namespace pc
