#include "platform/host/internal/read_ahead.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/host/internal/io_workers.h"

namespace pc {

ReadAhead::ReadAhead(int fd) : fd_(fd) {
  start_ = ::lseek(fd_, 0, SEEK_CUR);
  std::lock_guard<std::mutex> lock(mutex_);
  AskForPieces();
}

ReadAhead::~ReadAhead() {
  Stop();
  for (Piece& piece : pieces_) GiveBackPieceBuffer(std::move(piece.bytes));
}

void ReadAhead::AskForPieces() {
  while (!finished_ && !gaveUp_ && !stopped_ && count_ + static_cast<std::size_t>(asked_) < kPiecesAhead) {
    if (!ReadInBackground({&ReadAhead::ReadPieceJob, this})) {
      gaveUp_ = true;
      changed_.notify_all();
      return;
    }
    ++asked_;
  }
}

void ReadAhead::ReadPiece() {
  Piece piece;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!finished_ && !gaveUp_ && !stopped_) piece.bytes = TakePieceBuffer();
    if (!piece.bytes) {
      // Stopped, at the end, or out of memory: nothing more is read, so the descriptor stays
      // where the pieces before end.
      if (!finished_ && !stopped_) gaveUp_ = true;
      --asked_;
      changed_.notify_all();
      return;
    }
  }
  // Pieces are read one after the other on the one thread, so they come in order.
  while (piece.size < kPieceBytes) {
    ssize_t got = ::read(fd_, piece.bytes.get() + piece.size, kPieceBytes - piece.size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      piece.error = errno;
      break;
    }
    if (got == 0) {
      piece.end = true;
      break;
    }
    piece.size += static_cast<std::size_t>(got);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  --asked_;
  finished_ = piece.end || piece.error != 0;
  pieces_[(first_ + count_) % kPiecesAhead] = std::move(piece);
  ++count_;
  changed_.notify_all();
}

int ReadAhead::Take(void* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  auto* out = static_cast<char*>(buffer);
  std::unique_lock<std::mutex> lock(mutex_);
  while (done < count) {
    changed_.wait(lock, [this] { return count_ > 0 || (gaveUp_ && asked_ == 0); });
    if (count_ == 0) return kGaveUp;
    Piece& piece = pieces_[first_];
    std::size_t part = std::min(count - done, piece.size - piece.taken);
    std::memcpy(out + done, piece.bytes.get() + piece.taken, part);
    piece.taken += part;
    done += part;
    consumed_ += part;
    if (piece.taken < piece.size) continue;
    if (piece.end) return 0;
    if (piece.error != 0) return piece.error;
    GiveBackPieceBuffer(std::move(piece.bytes));
    piece = Piece{};
    first_ = (first_ + 1) % kPiecesAhead;
    --count_;
    AskForPieces();
  }
  return 0;
}

void ReadAhead::Stop() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (stopped_) return;
  stopped_ = true;
  changed_.wait(lock, [this] { return asked_ == 0; });
  if (start_ >= 0) ::lseek(fd_, start_ + static_cast<int64_t>(consumed_), SEEK_SET);
}

}  // namespace pc
