// Writing a file behind the program: the platform's writing thread (io_workers.h) writes the
// pieces the program has handed over while the program goes on, so that writing and reading
// the next bytes overlap. A write that fails is reported by the next call on the file (a write,
// a flush, a change of its time, its close), before the file can count as written. When the
// thread or a piece cannot be had, the pieces handed over are written first and the caller
// writes on plainly.
#pragma once

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

#include "platform/host/internal/io_workers.h"

namespace pc {

class ReadBack;

class WriteBehind {
 public:
  // What Put answers when no piece can be had for the bytes: the caller finishes the writing
  // behind and writes the rest plainly.
  static constexpr int kGaveUp = -1;

  // Writes to `fd` from its current position on; the pieces written go to `readBack`, when
  // there is one, to be read back. The first piece handed over holds `firstPiece` bytes, and
  // each after it twice as many, up to kPieceBytes.
  WriteBehind(int fd, std::shared_ptr<ReadBack> readBack, std::size_t firstPiece = kPieceBytes)
      : fd_(fd), readBack_(std::move(readBack)), pieceSize_(std::min(firstPiece, kPieceBytes)) {}
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Hands the bytes over; `taken` is how many were. 0, the errno of an earlier write that failed
  // (nothing is taken), or kGaveUp.
  int Put(const void* bytes, std::size_t count, std::size_t& taken);
  // Waits until every byte handed over is written; 0 or the errno of the first write that
  // failed.
  int Finish();

 private:
  struct Piece {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
  };
  // How many pieces may wait for the thread.
  static constexpr int kPiecesQueued = 4;

  void HandOver();  // the current piece to the writing thread
  static void WritePieceJob(void* self) { static_cast<WriteBehind*>(self)->WriteFirstPiece(); }
  // Writes the first piece handed over and not yet written.
  void WriteFirstPiece();

  int fd_;
  std::shared_ptr<ReadBack> readBack_;
  std::size_t pieceSize_;  // of the piece being filled
  Piece current_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::array<Piece, kPiecesQueued> queue_;  // handed over and not yet written, from `first_` on
  int first_ = 0;
  int queued_ = 0;
  int error_ = 0;
};

}  // namespace pc
