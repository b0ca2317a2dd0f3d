#include "platform/host/read_ahead.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pc {
namespace {

// A piece a read takes, and how many may wait read ahead of the caller.
constexpr std::size_t kPieceBytes = 1 << 20;
constexpr std::size_t kPiecesAhead = 4;

}  // namespace

ReadAhead::ReadAhead(int fd) : fd_(fd) {
  start_ = ::lseek(fd_, 0, SEEK_CUR);
  // The thread takes no signal: the program's handlers run on its own thread.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  thread_ = std::thread(&ReadAhead::ReadPieces, this);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

ReadAhead::~ReadAhead() { Stop(); }

void ReadAhead::ReadPieces() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || pieces_.size() < kPiecesAhead; });
      if (stopping_) return;
    }
    Piece piece;
    piece.bytes = std::make_unique_for_overwrite<char[]>(kPieceBytes);
    std::size_t filled = 0;
    while (filled < kPieceBytes) {
      ssize_t got = ::read(fd_, piece.bytes.get() + filled, kPieceBytes - filled);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        piece.error = errno;
        break;
      }
      if (got == 0) {
        piece.end = true;
        break;
      }
      filled += static_cast<std::size_t>(got);
    }
    piece.size = filled;
    bool last = piece.end || piece.error != 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pieces_.push_back(std::move(piece));
      finished_ = last;
    }
    changed_.notify_all();
    if (last) return;
  }
}

int ReadAhead::Take(void* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  auto* out = static_cast<char*>(buffer);
  std::unique_lock<std::mutex> lock(mutex_);
  while (done < count) {
    changed_.wait(lock, [this] { return !pieces_.empty(); });
    Piece& piece = pieces_.front();
    std::size_t part = std::min(count - done, piece.size - piece.taken);
    std::memcpy(out + done, piece.bytes.get() + piece.taken, part);
    piece.taken += part;
    done += part;
    consumed_ += part;
    if (piece.taken < piece.size) continue;
    if (piece.end) return 0;
    if (piece.error != 0) return piece.error;
    pieces_.pop_front();
    changed_.notify_all();
  }
  return 0;
}

void ReadAhead::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
  if (start_ >= 0) ::lseek(fd_, start_ + static_cast<int64_t>(consumed_), SEEK_SET);
}

}  // namespace pc
