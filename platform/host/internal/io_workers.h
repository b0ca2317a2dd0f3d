// The platform's threads for file work behind the program: one reads ahead, one writes behind
// (read_ahead.h, write_behind.h), and two carry running digests (host_files.h, DigestReads),
// one of what is read ahead and one of what is read back, so that the two digests run side by
// side and beside the reading and writing. Each runs the jobs given to it one after the other,
// in the order given, and takes no signal, so that the program's handlers run on its own
// thread. They start with the first job and last until the program ends. Nothing here aborts:
// a thread that cannot be started (a process limit) or a piece that cannot be had (no memory)
// is told to the caller, who then does the work on a thread it has.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace pc {

// A job: a function and what it works on.
struct BackgroundJob {
  void (*run)(void* context);
  void* context;
};

// False when the job is not taken (its thread cannot be started, or too many jobs wait): the
// caller does the work itself.
bool ReadInBackground(BackgroundJob job);
bool WriteInBackground(BackgroundJob job);
bool DigestReadInBackground(BackgroundJob job);
bool DigestReadBackInBackground(BackgroundJob job);

// The pieces the two threads fill and empty, kPieceBytes each, kept for the next file rather
// than given back to the system and asked for again. nullptr when there is no memory for one.
inline constexpr std::size_t kPieceBytes = 256 << 10;
// A file read ahead or written behind from its first byte begins with a piece of this size, and
// each piece after holds twice as many bytes up to kPieceBytes, so that what follows the
// reading or writing (the program, a digest, the reading back) begins soon.
inline constexpr std::size_t kFirstPieceBytes = 64 << 10;
std::unique_ptr<char[]> TakePieceBuffer();
void GiveBackPieceBuffer(std::unique_ptr<char[]> buffer);

// What tests make go wrong: every job refused, as when no thread can be started, and the piece
// buffers that may still be had before there is no memory for one (-1: no limit).
struct BackgroundFaults {
  std::atomic<bool> refuseJobs{false};
  std::atomic<int> buffersLeft{-1};
};
BackgroundFaults& TheBackgroundFaults();

}  // namespace pc
