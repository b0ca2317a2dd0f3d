#include "platform/host/internal/read_back.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/host/internal/io_workers.h"

namespace pc {
namespace {

// Reads until `count` bytes or the end of the file; `done` is what came. 0 or the errno.
int ReadAt(int fd, char* buffer, std::size_t count, uint64_t at, std::size_t& done) {
  done = 0;
  while (done < count) {
    ssize_t got = ::pread(fd, buffer + done, count - done, static_cast<off_t>(at + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return 0;
}

}  // namespace

bool ReadBack::Append(Kept& kept) {
  if (count_ == kMostKept) return false;
  kept_[(first_ + count_) % kMostKept] = std::move(kept);
  ++count_;
  return true;
}

bool ReadBack::ReadAndCompare(const char* bytes, std::size_t count, uint64_t at, char* scratch,
                              std::size_t scratchSize) {
  bool same = true;
  for (std::size_t done = 0; done < count;) {
    std::size_t part = std::min(count - done, scratchSize), got = 0;
    if (ReadAt(fd_, scratch, part, at + done, got) != 0 || got != part || std::memcmp(scratch, bytes + done, part) != 0)
      same = false;
    done += part;
  }
  return same;
}

void ReadBack::KeepCopy(const void* bytes, std::size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto* in = static_cast<const char*>(bytes);
  while (tracking_ && count > 0) {
    Kept* last = count_ > 0 ? &kept_[(first_ + count_ - 1) % kMostKept] : nullptr;
    if (last == nullptr || !last->growing || last->size == kPieceBytes) {
      Kept fresh;
      fresh.holds = Holds::kWritten;
      fresh.bytes = TakePieceBuffer();
      fresh.growing = true;
      if (fresh.bytes && Append(fresh)) continue;
      GiveBackPieceBuffer(std::move(fresh.bytes));
      // No room to keep them: they are compared now, while they are at hand.
      char scratch[4096];
      if (!ReadAndCompare(in, count, written_, scratch, sizeof scratch)) asWritten_ = false;
      written_ += count;
      // Noted as compared, at the end of such a note when the last span is one.
      if (last != nullptr && last->holds == Holds::kNothing) {
        last->size += count;
        return;
      }
      Kept compared;
      compared.size = count;
      if (!Append(compared)) Lose();  // not even a note of the span fits
      return;
    }
    std::size_t part = std::min(count, kPieceBytes - last->size);
    std::memcpy(last->bytes.get() + last->size, in, part);
    last->size += part;
    written_ += part;
    in += part;
    count -= part;
  }
}

void ReadBack::KeepWritten(std::unique_ptr<char[]> piece, std::size_t size) {
  uint64_t at = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!tracking_) {
      GiveBackPieceBuffer(std::move(piece));
      return;
    }
    // The program writes nothing itself while the writing thread has pieces of the file, so
    // the piece lands where the bytes written so far end.
    at = written_;
  }
  Kept kept;
  kept.size = size;
  bool same = true;
  if (std::unique_ptr<char[]> back = TakePieceBuffer()) {
    std::size_t got = 0;
    if (ReadAt(fd_, back.get(), size, at, got) != 0 || got != size || std::memcmp(back.get(), piece.get(), size) != 0)
      same = false;
    GiveBackPieceBuffer(std::move(piece));
    kept.holds = Holds::kReadBack;
    kept.bytes = std::move(back);
  } else {
    kept.holds = Holds::kWritten;
    kept.bytes = std::move(piece);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (!same) asWritten_ = false;
  if (!tracking_ || !Append(kept)) {
    GiveBackPieceBuffer(std::move(kept.bytes));
    Lose();
    return;
  }
  written_ += size;
}

void ReadBack::LoseTrack() {
  std::lock_guard<std::mutex> lock(mutex_);
  Lose();
}

void ReadBack::Lose() {
  asWritten_ = false;
  tracking_ = false;
  for (; count_ > 0; --count_, first_ = (first_ + 1) % kMostKept) {
    GiveBackPieceBuffer(std::move(kept_[first_].bytes));
    kept_[first_] = Kept{};
  }
  firstRead_ = 0;
}

std::size_t ReadBack::TakeFromFirst(char* out, std::size_t count, int& error) {
  Kept& kept = kept_[first_];
  std::size_t part = std::min(count, kept.size - firstRead_), got = part;
  if (kept.holds == Holds::kReadBack) {
    std::memcpy(out, kept.bytes.get() + firstRead_, part);
  } else {
    if ((error = ReadAt(fd_, out, part, position_, got)) != 0) return 0;
    if (kept.holds == Holds::kWritten && std::memcmp(out, kept.bytes.get() + firstRead_, got) != 0) asWritten_ = false;
    if (got < part) asWritten_ = false;  // the file ends short of what was written
  }
  firstRead_ += got;
  position_ += got;
  return got;
}

int ReadBack::Read(void* buffer, std::size_t count, bool toEnd, std::size_t& done) {
  done = 0;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!toEnd) count = tracking_ ? static_cast<std::size_t>(std::min<uint64_t>(count, written_ - position_)) : 0;
  auto* out = static_cast<char*>(buffer);
  while (done < count && count_ > 0) {
    Kept& kept = kept_[first_];
    if (firstRead_ == kept.size) {
      // A copy that may still take bytes stays until they are read back too.
      if (kept.growing && count_ == 1 && kept.size < kPieceBytes) break;
      GiveBackPieceBuffer(std::move(kept.bytes));
      kept = Kept{};
      first_ = (first_ + 1) % kMostKept;
      --count_;
      firstRead_ = 0;
      continue;
    }
    int error = 0;
    std::size_t got = TakeFromFirst(out + done, count - done, error);
    if (error != 0) return error;
    done += got;
    if (firstRead_ < kept.size) break;  // the file ended
  }
  if (!toEnd || done == count) return 0;
  // Past everything written: the file must end here.
  std::size_t more = 0;
  if (int error = ReadAt(fd_, out + done, count - done, position_, more); error != 0) return error;
  if (more > 0 || position_ < written_) asWritten_ = false;
  done += more;
  position_ += more;
  struct stat st;
  if (done < count && (::fstat(fd_, &st) != 0 || static_cast<uint64_t>(st.st_size) != position_)) asWritten_ = false;
  return 0;
}

bool ReadBack::AsWritten() {
  std::lock_guard<std::mutex> lock(mutex_);
  return asWritten_;
}

}  // namespace pc
