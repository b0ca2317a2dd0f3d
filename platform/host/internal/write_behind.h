// Writing a file behind the program: the platform's writing thread (io_workers.h) writes the
// pieces the program has handed over while the program goes on, so that writing and reading
// the next bytes overlap. A write that fails is reported by the next call on the file (a write,
// a flush, a change of its time, its close), before the file can count as written.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

namespace pc {

class WriteBehind {
 public:
  // Writes to `fd` from its current position on.
  explicit WriteBehind(int fd) : fd_(fd) {}
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Hands the bytes over; 0, or the errno of an earlier write that failed (nothing is taken).
  int Put(const void* bytes, std::size_t count);
  // Waits until every byte handed over is written; 0 or the errno of the first write that
  // failed.
  int Finish();

 private:
  struct Piece {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
  };
  void HandOver();  // the current piece to the writing thread
  void WritePiece(Piece& piece);

  int fd_;
  Piece current_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int queued_ = 0;  // pieces handed over and not yet written
  int error_ = 0;
};

}  // namespace pc
