#include "platform/host/write_behind.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pc {
namespace {

// A piece the thread writes at a time, and how many may wait for it.
constexpr std::size_t kPieceBytes = 1 << 20;
constexpr std::size_t kPiecesQueued = 4;

}  // namespace

WriteBehind::WriteBehind(int fd) : fd_(fd) {
  // The thread takes no signal: the program's handlers run on its own thread.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  thread_ = std::thread(&WriteBehind::WritePieces, this);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

WriteBehind::~WriteBehind() { Finish(); }

void WriteBehind::WritePieces() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return finishing_ || !queued_.empty(); });
    if (queued_.empty()) return;  // finishing, with everything written
    Piece piece = std::move(queued_.front());
    queued_.pop_front();
    writing_ = true;
    bool failed = error_ != 0;
    lock.unlock();
    int error = 0;
    for (std::size_t done = 0; !failed && done < piece.size;) {
      ssize_t put = ::write(fd_, piece.bytes.get() + done, piece.size - done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        error = put < 0 ? errno : ENOSPC;
        break;
      }
      done += static_cast<std::size_t>(put);
    }
    lock.lock();
    writing_ = false;
    if (error_ == 0) error_ = error;
    changed_.notify_all();
  }
}

void WriteBehind::HandOver() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return queued_.size() < kPiecesQueued; });
  queued_.push_back(std::move(current_));
  current_ = Piece{};
  changed_.notify_all();
}

int WriteBehind::Put(const void* bytes, std::size_t count) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (error_ != 0) return error_;
  }
  const auto* in = static_cast<const char*>(bytes);
  while (count > 0) {
    if (!current_.bytes) current_.bytes = std::make_unique_for_overwrite<char[]>(kPieceBytes);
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
  if (!thread_.joinable()) return error_;
  if (current_.size > 0) HandOver();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finishing_ = true;
  }
  changed_.notify_all();
  thread_.join();
  return error_;
}

}  // namespace pc
