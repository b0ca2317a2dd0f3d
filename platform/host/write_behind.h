// Writing a large file behind the program: a thread of the platform writes the pieces the
// program has handed over while the program goes on, so that writing and reading the next
// bytes overlap. A write that fails is reported by the next call on the file (a write, a flush,
// a change of its time, its close), before the file can count as written.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace pc {

class WriteBehind {
 public:
  // Starts writing to `fd` at its current position.
  explicit WriteBehind(int fd);
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Hands the bytes over; 0, or the errno of an earlier write that failed (nothing is taken).
  int Put(const void* bytes, std::size_t count);
  // Waits until every byte handed over is written, and stops the thread; 0 or the errno of the
  // first write that failed.
  int Finish();

 private:
  struct Piece {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
  };
  void WritePieces();
  void HandOver();  // the current piece to the thread

  int fd_;
  Piece current_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Piece> queued_;
  bool writing_ = false;  // the thread holds a piece
  bool finishing_ = false;
  int error_ = 0;
  std::thread thread_;
};

}  // namespace pc
