// Reading a new file back as it is written, to check it: each byte read back is compared with
// the byte written there. Bytes the program writes itself are kept until it reads them back;
// a piece the writing thread (write_behind.h) has written is read back by that thread at once,
// while the piece is at hand, and what it read is kept for the program. What is kept is what is
// written and not yet taken by the program, so its size follows how far the program lags.
//
// With a running digest (host_files.h, DigestReads), a piece the writing thread has read back
// is folded into it by the digest's own thread, beside the writing and the program, and stays
// until it is both taken and folded in; the writing waits while too many wait for that thread.
// Every other byte is folded in as the program takes it.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/pc/host_files.h"

namespace pc {

class ReadBack {
 public:
  // Reads through `fd`, a descriptor of its own on the file, from the file's start.
  explicit ReadBack(int fd) : fd_(fd) {}
  ~ReadBack() { Close(); }
  ReadBack(const ReadBack&) = delete;
  ReadBack& operator=(const ReadBack&) = delete;

  // `count` more bytes are written at the end of the file: a copy of them is kept. Without
  // room for one, they are read back and compared at once.
  void KeepCopy(const void* bytes, std::size_t count);
  // The writing thread has just written `piece` at the end of the file: it is read back and
  // compared now, and what was read is kept; without a buffer for that, the piece itself.
  void KeepWritten(std::unique_ptr<char[]> piece, std::size_t size);
  // The file was written elsewhere than at its end, or a write failed: what it holds can no
  // longer be told to be what was written.
  void LoseTrack();
  // The reader is closed: nothing more is kept, and no fold is under way.
  void Close() { LoseTrack(); }

  // Reads the next bytes back, at most `count`: with `toEnd` off only bytes written so far,
  // with it on what the file holds to its own end (Pre: everything written is handed over).
  // 0 or the errno of a read that failed.
  int Read(void* buffer, std::size_t count, bool toEnd, std::size_t& done);
  // Whether every byte read back so far was the byte written there, and, once the end has been
  // read, whether the file ended where the writing did.
  bool AsWritten();

  // From now on every byte read back is folded into a running digest that starts at `start`.
  // Pre: there is none yet.
  void DigestFromNow(RunningDigest update, uint16_t start);
  // The digest of the bytes read back since DigestFromNow, once they are all folded in.
  uint16_t Digest();

 private:
  // What a span of the file written and not yet read back by the program is kept as.
  enum class Holds {
    kWritten,   // the bytes written, compared with the file when the program reads them back
    kReadBack,  // the file's bytes, read back and compared when they were written
    kNothing,   // nothing: compared when written, read from the file again
  };
  // How a span's bytes go into the digest.
  enum class Fold : uint8_t {
    kAtTake,   // as the program takes them, when there is a digest
    kBehind,   // by the digest's thread, the span whole; asked and not begun
    kFolding,  // by the digest's thread, now
    kFolded,   // done: `digestBefore` is the digest before the span's first byte
  };
  struct Kept {
    Holds holds = Holds::kNothing;
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    uint64_t at = 0;       // where in the file the span begins
    bool growing = false;  // a copy made by KeepCopy, which may take more bytes
    Fold fold = Fold::kAtTake;
    uint16_t digestBefore = 0;
  };
  // Enough for what a program that reads back as it writes lags behind by; beyond it the track
  // is lost.
  static constexpr std::size_t kMostKept = 16;
  // Spans that may wait for the digest's thread before the writing waits for it.
  static constexpr int kFoldsAhead = 4;

  // Pre: the mutex is held. Moves a span to the end; false, leaving it, when there is no room.
  bool Append(Kept& kept);
  // Pre: the mutex is held. Reads the `count` bytes written at `at` and compares them with
  // `bytes`; false when they differ or cannot be read. `scratch` holds what was read.
  bool ReadAndCompare(const char* bytes, std::size_t count, uint64_t at, char* scratch, std::size_t scratchSize);
  // Pre: the mutex is held. Reads `count` bytes of the span being read back into `out`; the
  // count.
  std::size_t TakeFromCurrent(char* out, std::size_t count, int& error);
  // Pre: the mutex is held. Gives back the spans read back and folded in.
  void GiveBackPassed();
  // Pre: the mutex is held. Loses the track, once no fold is under way.
  void Lose(std::unique_lock<std::mutex>& lock);
  // Pre: the mutex is held, with a digest. Folds bytes the program takes at `position_`, once
  // the folds before them are done.
  void FoldAtTake(std::unique_lock<std::mutex>& lock, const char* bytes, std::size_t count);
  // Pre: the mutex is held. The digest of every byte taken, once the folds before them are
  // done.
  uint16_t DigestOfTaken(std::unique_lock<std::mutex>& lock);
  static void FoldSpanJob(void* self) { static_cast<ReadBack*>(self)->FoldSpan(); }
  // Folds the first span asked of the digest's thread into the digest.
  void FoldSpan();

  int fd_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Spans from `first_` on: the first `passed_` read back whole and kept while one of them waits
  // to be folded in, then those the program has yet to read back whole.
  std::array<Kept, kMostKept> kept_;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  std::size_t passed_ = 0;
  std::size_t currentRead_ = 0;  // bytes of the span being read back that the program took
  uint64_t position_ = 0;        // the next byte to read back
  uint64_t written_ = 0;         // bytes written, all of them in the file
  bool asWritten_ = true;
  bool tracking_ = true;

  // The running digest, when there is one: `digest_` holds the bytes up to `foldedTo_`.
  RunningDigest update_ = nullptr;
  uint16_t digest_ = 0;
  uint64_t foldedTo_ = 0;
  int foldsAsked_ = 0;       // folds asked of the digest's thread and not yet done
  bool foldBehind_ = false;  // false once the digest's thread refused a span
};

}  // namespace pc
