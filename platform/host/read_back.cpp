#include "platform/host/internal/read_back.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/host/descriptor.h"
#include "platform/host/internal/io_workers.h"

namespace pc {
namespace {

// Reads until `count` bytes or the end of the file; `done` is what came. 0 or the errno.
int ReadAt(int fd, char* buffer, std::size_t count, uint64_t at, std::size_t& done) {
  done = 0;
  while (done < count) {
    ssize_t got = ::pread(fd, buffer + done, count - done, static_cast<off_t>(at + done));
    if (got < 0 && (errno == EINTR || (errno == EAGAIN && WaitsFromNow(fd)))) continue;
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
  std::unique_lock<std::mutex> lock(mutex_);
  const auto* in = static_cast<const char*>(bytes);
  while (tracking_ && count > 0) {
    // The last span the program has yet to read back whole, which may take the bytes.
    Kept* last = count_ > passed_ ? &kept_[(first_ + count_ - 1) % kMostKept] : nullptr;
    if (last == nullptr || !last->growing || last->size == kPieceBytes) {
      Kept fresh;
      fresh.holds = Holds::kWritten;
      fresh.bytes = TakePieceBuffer();
      fresh.at = written_;
      fresh.growing = true;
      if (fresh.bytes && Append(fresh)) continue;
      GiveBackPieceBuffer(std::move(fresh.bytes));
      // No room to keep them: they are compared now, while they are at hand.
      char scratch[4096];
      if (!ReadAndCompare(in, count, written_, scratch, sizeof scratch)) asWritten_ = false;
      // Noted as compared, at the end of such a note when the last span is one.
      if (last != nullptr && last->holds == Holds::kNothing) {
        last->size += count;
        written_ += count;
        return;
      }
      Kept compared;
      compared.size = count;
      compared.at = written_;
      written_ += count;
      if (!Append(compared)) Lose(lock);  // not even a note of the span fits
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
  Kept kept;
  kept.size = size;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // The digest's thread sets the pace of the writing, so that what waits for it stays
    // bounded.
    changed_.wait(lock, [this] { return foldsAsked_ < kFoldsAhead || !tracking_; });
    if (!tracking_) {
      GiveBackPieceBuffer(std::move(piece));
      return;
    }
    // The program writes nothing itself while the writing thread has pieces of the file, so
    // the piece lands where the bytes written so far end.
    kept.at = written_;
  }
  bool same = true;
  if (std::unique_ptr<char[]> back = TakePieceBuffer()) {
    std::size_t got = 0;
    if (ReadAt(fd_, back.get(), size, kept.at, got) != 0 || got != size ||
        std::memcmp(back.get(), piece.get(), size) != 0)
      same = false;
    GiveBackPieceBuffer(std::move(piece));
    kept.holds = Holds::kReadBack;
    kept.bytes = std::move(back);
  } else {
    kept.holds = Holds::kWritten;
    kept.bytes = std::move(piece);
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (!same) asWritten_ = false;
  const bool readBack = kept.holds == Holds::kReadBack;
  if (!tracking_ || !Append(kept)) {
    GiveBackPieceBuffer(std::move(kept.bytes));
    Lose(lock);
    return;
  }
  written_ += size;
  // What was read back goes into the digest now, beside the writing and the program; where the
  // digest's thread cannot take it, as the program reads it back.
  if (readBack && update_ != nullptr && foldBehind_ && size > 0) {
    foldBehind_ = DigestReadBackInBackground({&ReadBack::FoldSpanJob, this});
    if (foldBehind_) {
      kept_[(first_ + count_ - 1) % kMostKept].fold = Fold::kBehind;
      ++foldsAsked_;
    }
  }
}

void ReadBack::FoldSpan() {
  std::unique_lock<std::mutex> lock(mutex_);
  Kept* span = nullptr;
  for (std::size_t i = 0; i < count_ && span == nullptr; ++i)
    if (Kept& candidate = kept_[(first_ + i) % kMostKept]; candidate.fold == Fold::kBehind) span = &candidate;
  if (span != nullptr && span->at != foldedTo_) {
    // A span before it is folded in as the program takes it: this one must be too, after it.
    span->fold = Fold::kAtTake;
    span = nullptr;
  }
  if (span == nullptr) {
    --foldsAsked_;
    changed_.notify_all();
    return;
  }
  // The span stays where it is while it is folded in: a span is given back only once it is.
  span->fold = Fold::kFolding;
  span->digestBefore = digest_;
  const RunningDigest update = update_;
  const auto* bytes = reinterpret_cast<const uint8_t*>(span->bytes.get());
  const int size = static_cast<int>(span->size);
  lock.unlock();
  const uint16_t after = update(bytes, size, span->digestBefore);
  lock.lock();
  digest_ = after;
  foldedTo_ = span->at + span->size;
  span->fold = Fold::kFolded;
  --foldsAsked_;
  GiveBackPassed();
  changed_.notify_all();
}

void ReadBack::LoseTrack() {
  std::unique_lock<std::mutex> lock(mutex_);
  Lose(lock);
}

void ReadBack::Lose(std::unique_lock<std::mutex>& lock) {
  // A span is given back only once no fold is under way on it; the digest then stands where
  // the program's reading does.
  changed_.wait(lock, [this] { return foldsAsked_ == 0; });
  if (update_ != nullptr) digest_ = DigestOfTaken(lock);
  foldedTo_ = position_;
  asWritten_ = false;
  tracking_ = false;
  for (; count_ > 0; --count_, first_ = (first_ + 1) % kMostKept) {
    GiveBackPieceBuffer(std::move(kept_[first_].bytes));
    kept_[first_] = Kept{};
  }
  passed_ = 0;
  currentRead_ = 0;
  changed_.notify_all();
}

void ReadBack::GiveBackPassed() {
  for (; passed_ > 0; --passed_, --count_, first_ = (first_ + 1) % kMostKept) {
    Kept& kept = kept_[first_];
    if (kept.fold == Fold::kBehind || kept.fold == Fold::kFolding) return;
    GiveBackPieceBuffer(std::move(kept.bytes));
    kept = Kept{};
  }
}

std::size_t ReadBack::TakeFromCurrent(char* out, std::size_t count, int& error) {
  Kept& kept = kept_[(first_ + passed_) % kMostKept];
  std::size_t part = std::min(count, kept.size - currentRead_), got = part;
  if (kept.holds == Holds::kReadBack) {
    std::memcpy(out, kept.bytes.get() + currentRead_, part);
  } else {
    if ((error = ReadAt(fd_, out, part, position_, got)) != 0) return 0;
    if (kept.holds == Holds::kWritten && std::memcmp(out, kept.bytes.get() + currentRead_, got) != 0)
      asWritten_ = false;
    if (got < part) asWritten_ = false;  // the file ends short of what was written
  }
  // Pre of the caller: a span folded in as it is taken begins its bytes where the digest stands.
  if (update_ != nullptr && kept.fold == Fold::kAtTake && got > 0) {
    digest_ = update_(reinterpret_cast<const uint8_t*>(out), static_cast<int>(got), digest_);
    foldedTo_ += got;
  }
  currentRead_ += got;
  position_ += got;
  return got;
}

int ReadBack::Read(void* buffer, std::size_t count, bool toEnd, std::size_t& done) {
  done = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  if (!toEnd) count = tracking_ ? static_cast<std::size_t>(std::min<uint64_t>(count, written_ - position_)) : 0;
  auto* out = static_cast<char*>(buffer);
  while (done < count && count_ > passed_) {
    Kept& kept = kept_[(first_ + passed_) % kMostKept];
    if (currentRead_ == kept.size) {
      // A copy that may still take bytes stays until they are read back too.
      if (kept.growing && count_ - passed_ == 1 && kept.size < kPieceBytes) break;
      ++passed_;
      currentRead_ = 0;
      GiveBackPassed();
      continue;
    }
    if (update_ != nullptr && kept.fold == Fold::kAtTake && foldedTo_ != position_ && foldsAsked_ > 0) {
      // The folds of the digest's thread before these bytes come first; the spans may have
      // changed meanwhile, so they are looked at again.
      changed_.wait(lock, [this] { return foldedTo_ == position_ || foldsAsked_ == 0; });
      continue;
    }
    int error = 0;
    std::size_t got = TakeFromCurrent(out + done, count - done, error);
    if (error != 0) return error;
    done += got;
    if (currentRead_ < kept.size) break;  // the file ended
  }
  if (!toEnd || done == count) return 0;
  // Past everything written: the file must end here.
  if (update_ != nullptr) changed_.wait(lock, [this] { return foldedTo_ >= position_ || foldsAsked_ == 0; });
  std::size_t more = 0;
  if (int error = ReadAt(fd_, out + done, count - done, position_, more); error != 0) return error;
  if (more > 0 || position_ < written_) asWritten_ = false;
  if (update_ != nullptr && more > 0 && foldedTo_ == position_) {
    digest_ = update_(reinterpret_cast<const uint8_t*>(out + done), static_cast<int>(more), digest_);
    foldedTo_ += more;
  }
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

void ReadBack::DigestFromNow(RunningDigest update, uint16_t start) {
  std::lock_guard<std::mutex> lock(mutex_);
  update_ = update;
  digest_ = start;
  foldedTo_ = position_;
  foldBehind_ = true;
}

uint16_t ReadBack::DigestOfTaken(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return foldedTo_ >= position_ || foldsAsked_ == 0; });
  if (foldedTo_ <= position_) return digest_;
  // The digest's thread has folded in spans the program has yet to read back whole: the
  // digest before the span the reading stands in, carried over what of it is taken.
  for (std::size_t i = 0; i < count_; ++i) {
    const Kept& kept = kept_[(first_ + i) % kMostKept];
    if (kept.at + kept.size <= position_) continue;
    if (kept.fold != Fold::kFolded) break;
    const auto taken = static_cast<int>(position_ - kept.at);
    const auto* bytes = reinterpret_cast<const uint8_t*>(kept.bytes.get());
    return taken > 0 ? update_(bytes, taken, kept.digestBefore) : kept.digestBefore;
  }
  return digest_;
}

uint16_t ReadBack::Digest() {
  std::unique_lock<std::mutex> lock(mutex_);
  return DigestOfTaken(lock);
}

}  // namespace pc
