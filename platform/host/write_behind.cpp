#include "platform/host/internal/write_behind.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/host/internal/io_workers.h"

namespace pc {
namespace {

// How many pieces may wait for the thread.
constexpr int kPiecesQueued = 4;

}  // namespace

WriteBehind::~WriteBehind() {
  Finish();
  GiveBackPieceBuffer(std::move(current_.bytes));
}

void WriteBehind::WritePiece(Piece& piece) {
  int error = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    error = error_;
  }
  // Pieces are written one after the other on the one thread, so they land in order.
  for (std::size_t done = 0; error == 0 && done < piece.size;) {
    ssize_t put = ::write(fd_, piece.bytes.get() + done, piece.size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      error = put < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(put);
  }
  GiveBackPieceBuffer(std::move(piece.bytes));
  std::lock_guard<std::mutex> lock(mutex_);
  if (error_ == 0) error_ = error;
  --queued_;
  changed_.notify_all();
}

void WriteBehind::HandOver() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return queued_ < kPiecesQueued; });
    ++queued_;
  }
  auto piece = std::make_shared<Piece>(std::move(current_));
  current_ = Piece{};
  WriteInBackground([this, piece] { WritePiece(*piece); });
}

int WriteBehind::Put(const void* bytes, std::size_t count) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (error_ != 0) return error_;
  }
  const auto* in = static_cast<const char*>(bytes);
  while (count > 0) {
    if (!current_.bytes) current_.bytes = TakePieceBuffer();
    std::size_t part = std::min(count, kPieceBytes - current_.size);
    std::memcpy(current_.bytes.get() + current_.size, in, part);
    current_.size += part;
    in += part;
    count -= part;
    if (current_.size == kPieceBytes) HandOver();
  }
  return 0;
}

int WriteBehind::Finish() {
  if (current_.size > 0) HandOver();
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return queued_ == 0; });
  return error_;
}

}  // namespace pc
