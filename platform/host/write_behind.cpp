/*
 * Bytes given to Put gather in current_, and each full piece goes into a ring of kPiecesQueued
 * slots, which background jobs empty into fd_ from the front. The caller's thread alone adds
 * pieces; mutex_ guards first_, queued_ and error_, which both sides use. Once a write has failed,
 * its error stays in error_: later pieces are dropped unwritten, and Put and Finish return it.
 */
#include "platform/host/internal/write_behind.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/host/descriptor.h"
#include "platform/host/internal/io_workers.h"
#include "platform/host/internal/read_back.h"

namespace pc {

WriteBehind::~WriteBehind() {
  Finish();
  GiveBackPieceBuffer(std::move(current_.bytes));
}

void WriteBehind::WriteFirstPiece() {
  int error = 0;
  Piece* piece = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    error = error_;
    piece = &queue_[static_cast<std::size_t>(first_)];
  }
  // Pieces are written one after the other, in the order handed over, so they land in order.
  // The caller fills only slots past the last one handed over, so this one is left alone.
  for (std::size_t done = 0; error == 0 && done < piece->size;) {
    ssize_t put = ::write(fd_, piece->bytes.get() + done, piece->size - done);
    if (put < 0 && (errno == EINTR || (errno == EAGAIN && WaitsFromNow(fd_)))) continue;
    if (put <= 0) {
      // A write that takes nothing sets no errno, so it is reported as a full disk.
      error = put < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(put);
  }
  if (readBack_ && error == 0)
    readBack_->KeepWritten(std::move(piece->bytes), piece->size);
  else if (readBack_)
    readBack_->LoseTrack();
  GiveBackPieceBuffer(std::move(piece->bytes));
  std::lock_guard<std::mutex> lock(mutex_);
  *piece = Piece{};
  first_ = (first_ + 1) % kPiecesQueued;
  if (error_ == 0) error_ = error;
  --queued_;
  // Notified with the mutex still held, so that a Finish in the destructor cannot return before
  // this call is done with changed_.
  changed_.notify_all();
}

void WriteBehind::HandOver() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return queued_ < kPiecesQueued; });
    // The first free slot, counted round the ring: with 4 slots, first_ 3 and queued_ 2 it is slot
    // 1.
    queue_[static_cast<std::size_t>((first_ + queued_) % kPiecesQueued)] = std::move(current_);
    ++queued_;
  }
  current_ = Piece{};
  if (WriteInBackground({&WriteBehind::WritePieceJob, this})) return;
  // Refused: once the pieces before it are written, the caller's thread writes it itself.
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Nobody else adds pieces, so a count of 1 means that only the piece just added is left, and
    // first_ points at it.
    changed_.wait(lock, [this] { return queued_ == 1; });
  }
  WriteFirstPiece();
}

int WriteBehind::Put(const void* bytes, std::size_t count, std::size_t& taken) {
  taken = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (error_ != 0) return error_;
  }
  const auto* in = static_cast<const char*>(bytes);
  while (taken < count) {
    // Without a buffer the call ends early; `taken` then tells how many bytes were accepted
    // before.
    if (!current_.bytes && !(current_.bytes = TakePieceBuffer())) return kGaveUp;
    std::size_t part = std::min(count - taken, pieceSize_ - current_.size);
    std::memcpy(current_.bytes.get() + current_.size, in + taken, part);
    current_.size += part;
    taken += part;
    if (current_.size < pieceSize_) continue;
    HandOver();
    // Sizes run s, 2s, 4s and so on up to kPieceBytes, so a short file never fills a large piece.
    pieceSize_ = std::min(pieceSize_ * 2, kPieceBytes);
  }
  return 0;
}

int WriteBehind::Finish() {
  // A part-filled piece is handed over only here.
  if (current_.size > 0) HandOver();
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return queued_ == 0; });
  return error_;
}

}  // namespace pc
