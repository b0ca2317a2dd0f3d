#include "platform/host/internal/read_ahead.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/host/descriptor.h"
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

void ReadAhead::GiveBackPassed() {
  for (; passed_ > 0; --passed_, --count_, first_ = (first_ + 1) % kPiecesAhead) {
    Piece& piece = pieces_[first_];
    if (piece.fold == Fold::kBehind || piece.fold == Fold::kFolding) return;
    GiveBackPieceBuffer(std::move(piece.bytes));
    piece = Piece{};
  }
}

void ReadAhead::ReadPiece() {
  Piece piece;
  std::size_t size = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    size = pieceSize_;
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
  while (piece.size < size) {
    ssize_t got = ::read(fd_, piece.bytes.get() + piece.size, size - piece.size);
    if (got < 0 && (errno == EINTR || (errno == EAGAIN && WaitsFromNow(fd_)))) continue;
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
  piece.at = read_;
  read_ += piece.size;
  pieceSize_ = std::min(pieceSize_ * 2, kPieceBytes);
  // With a digest, the digest's thread folds the piece in now, beside the reading and the
  // program; where it cannot, the program's taking does.
  if (update_ != nullptr && foldBehind_ && piece.size > 0) {
    foldBehind_ = DigestReadInBackground({&ReadAhead::FoldPieceJob, this});
    if (foldBehind_) {
      piece.fold = Fold::kBehind;
      ++foldsAsked_;
    }
  }
  pieces_[(first_ + count_) % kPiecesAhead] = std::move(piece);
  ++count_;
  changed_.notify_all();
}

void ReadAhead::FoldPiece() {
  std::unique_lock<std::mutex> lock(mutex_);
  Piece* piece = nullptr;
  for (std::size_t i = 0; i < count_ && piece == nullptr; ++i)
    if (Piece& candidate = pieces_[(first_ + i) % kPiecesAhead]; candidate.fold == Fold::kBehind) piece = &candidate;
  if (piece != nullptr && piece->at != foldedTo_) {
    // A piece before it is folded in as it is taken: this one must be too, after it.
    piece->fold = Fold::kAtTake;
    piece = nullptr;
  }
  if (piece == nullptr) {
    --foldsAsked_;
    changed_.notify_all();
    return;
  }
  // The piece stays where it is while it is folded in: a piece is given back only once it is.
  piece->fold = Fold::kFolding;
  piece->digestBefore = digest_;
  const RunningDigest update = update_;
  const auto* bytes = reinterpret_cast<const uint8_t*>(piece->bytes.get());
  const int size = static_cast<int>(piece->size);
  lock.unlock();
  const uint16_t after = update(bytes, size, piece->digestBefore);
  lock.lock();
  digest_ = after;
  foldedTo_ = piece->at + piece->size;
  piece->fold = Fold::kFolded;
  --foldsAsked_;
  GiveBackPassed();
  AskForPieces();
  changed_.notify_all();
}

int ReadAhead::Take(void* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  auto* out = static_cast<char*>(buffer);
  std::unique_lock<std::mutex> lock(mutex_);
  while (done < count) {
    changed_.wait(lock, [this] { return count_ > passed_ || (gaveUp_ && asked_ == 0); });
    if (count_ == passed_) return kGaveUp;
    Piece& piece = pieces_[(first_ + passed_) % kPiecesAhead];
    std::size_t part = std::min(count - done, piece.size - piece.taken);
    if (update_ != nullptr && piece.fold == Fold::kAtTake && part > 0) {
      // After every byte before it, the folds of the digest's thread among them.
      changed_.wait(lock, [this] { return foldedTo_ == consumed_ || foldsAsked_ == 0; });
      digest_ = update_(reinterpret_cast<const uint8_t*>(piece.bytes.get() + piece.taken), static_cast<int>(part),
                        digest_);
      foldedTo_ += part;
    }
    std::memcpy(out + done, piece.bytes.get() + piece.taken, part);
    piece.taken += part;
    done += part;
    consumed_ += part;
    if (piece.taken < piece.size) continue;
    if (piece.end) return 0;
    if (piece.error != 0) return piece.error;
    ++passed_;
    GiveBackPassed();
    AskForPieces();
  }
  return 0;
}

void ReadAhead::DigestFromNow(RunningDigest update, uint16_t start) {
  std::lock_guard<std::mutex> lock(mutex_);
  update_ = update;
  digest_ = start;
  foldedTo_ = consumed_;
  foldBehind_ = true;
}

uint16_t ReadAhead::DigestOfTaken(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return foldedTo_ >= consumed_ || foldsAsked_ == 0; });
  if (foldedTo_ <= consumed_) return digest_;
  // The digest's thread has folded in pieces not yet taken whole: the digest before the piece
  // the taking stands in, carried over what of it is taken.
  for (std::size_t i = 0; i < count_; ++i) {
    const Piece& piece = pieces_[(first_ + i) % kPiecesAhead];
    if (piece.at + piece.size <= consumed_) continue;
    if (piece.fold != Fold::kFolded) break;
    const auto taken = static_cast<int>(consumed_ - piece.at);
    const auto* bytes = reinterpret_cast<const uint8_t*>(piece.bytes.get());
    return taken > 0 ? update_(bytes, taken, piece.digestBefore) : piece.digestBefore;
  }
  return digest_;
}

uint16_t ReadAhead::Digest() {
  std::unique_lock<std::mutex> lock(mutex_);
  return DigestOfTaken(lock);
}

void ReadAhead::Stop() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (stopped_) return;
  stopped_ = true;
  changed_.wait(lock, [this] { return asked_ == 0 && foldsAsked_ == 0; });
  if (start_ >= 0) ::lseek(fd_, start_ + static_cast<int64_t>(consumed_), SEEK_SET);
}

}  // namespace pc
