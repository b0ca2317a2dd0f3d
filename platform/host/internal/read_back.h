// Reading a new file back as it is written, to check it: each byte read back is compared with
// the byte written there. Bytes the program writes itself are kept until it reads them back;
// a piece the writing thread (write_behind.h) has written is read back by that thread at once,
// while the piece is at hand, and what it read is kept for the program. What is kept is what is
// written and not yet taken by the program, so its size follows how far the program lags.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace pc {

class ReadBack {
 public:
  // Reads through `fd`, a descriptor of its own on the file, from the file's start.
  explicit ReadBack(int fd) : fd_(fd) {}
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
  // The reader is closed: nothing more is kept.
  void Close() { LoseTrack(); }

  // Reads the next bytes back, at most `count`: with `toEnd` off only bytes written so far,
  // with it on what the file holds to its own end (Pre: everything written is handed over).
  // 0 or the errno of a read that failed.
  int Read(void* buffer, std::size_t count, bool toEnd, std::size_t& done);
  // Whether every byte read back so far was the byte written there, and, once the end has been
  // read, whether the file ended where the writing did.
  bool AsWritten();

 private:
  // What a span of the file written and not yet read back by the program is kept as.
  enum class Holds {
    kWritten,   // the bytes written, compared with the file when the program reads them back
    kReadBack,  // the file's bytes, read back and compared when they were written
    kNothing,   // nothing: compared when written, read from the file again
  };
  struct Kept {
    Holds holds = Holds::kNothing;
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    bool growing = false;  // a copy made by KeepCopy, which may take more bytes
  };
  // Enough for what a program that reads back as it writes lags behind by; beyond it the track
  // is lost.
  static constexpr std::size_t kMostKept = 16;

  // Pre: the mutex is held. Moves a span to the end; false, leaving it, when there is no room.
  bool Append(Kept& kept);
  // Pre: the mutex is held. Reads the `count` bytes written at `at` and compares them with
  // `bytes`; false when they differ or cannot be read. `scratch` holds what was read.
  bool ReadAndCompare(const char* bytes, std::size_t count, uint64_t at, char* scratch, std::size_t scratchSize);
  // Pre: the mutex is held. Reads `count` bytes of the first span kept into `out`; the count.
  std::size_t TakeFromFirst(char* out, std::size_t count, int& error);
  // Pre: the mutex is held.
  void Lose();

  int fd_;
  std::mutex mutex_;
  std::array<Kept, kMostKept> kept_;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  std::size_t firstRead_ = 0;  // bytes of the first span already read back
  uint64_t position_ = 0;      // the next byte to read back
  uint64_t written_ = 0;       // bytes written, all of them in the file
  bool asWritten_ = true;
  bool tracking_ = true;
};

}  // namespace pc
