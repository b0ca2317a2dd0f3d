// Reading a file ahead of the program: the platform's reading thread (io_workers.h) reads the
// next pieces of a file opened for reading while the program works on the last, so that
// reading and what the program does with the bytes (a checksum, a copy) overlap. The program
// sees the same bytes, in the same order, with the same errors, as plain reads give. When the
// thread or a piece cannot be had, the reading ahead gives up where it stands and the program
// reads on plainly from there.
//
// With a running digest (host_files.h, DigestReads), each piece is folded into it by the
// digest's own thread as soon as it is read, beside the reading and the program; a piece stays
// until it is both taken and folded in. Where that thread cannot be had, the bytes are folded
// in as the program takes them.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/host/internal/io_workers.h"
#include "platform/pc/host_files.h"

namespace pc {

class ReadAhead {
 public:
  // What Take answers when the reading ahead has given up: the caller stops it and reads on
  // plainly.
  static constexpr int kGaveUp = -1;

  // Starts reading `fd` from its current position. The caller reads only through Take until
  // Stop.
  explicit ReadAhead(int fd);
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Up to `count` bytes into `buffer`, waiting for them; `done` is what came (less only at the
  // end of the file). 0, the errno of a read that failed, or kGaveUp, each once every byte
  // before it is taken.
  int Take(void* buffer, std::size_t count, std::size_t& done);
  // From now on every byte taken is folded into a running digest that starts at `start`.
  // Pre: there is none yet.
  void DigestFromNow(RunningDigest update, uint16_t start);
  // The digest of the bytes taken since DigestFromNow, once they are all folded in.
  uint16_t Digest();
  // Waits for the reads and folds under way and puts the descriptor's position where the
  // caller's reading stands.
  void Stop();

 private:
  // How a piece's bytes go into the digest.
  enum class Fold : uint8_t {
    kAtTake,   // as they are taken, when there is a digest
    kBehind,   // by the digest's thread, the piece whole; asked and not begun
    kFolding,  // by the digest's thread, now
    kFolded,   // done: `digestBefore` is the digest before the piece's first byte
  };
  struct Piece {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t taken = 0;
    uint64_t at = 0;   // where the piece begins, counted from where reading began
    int error = 0;     // the read after these bytes failed
    bool end = false;  // the end of the file follows these bytes
    Fold fold = Fold::kAtTake;
    uint16_t digestBefore = 0;
  };
  // How many pieces may be under way, wait read ahead of the caller, or wait to be folded in:
  // enough that a digest that has run ahead of the caller still finds pieces to fold.
  static constexpr std::size_t kPiecesAhead = 8;

  // Pre: the mutex is held. Asks for more pieces while there is room.
  void AskForPieces();
  // Pre: the mutex is held. Gives back the pieces taken and folded in.
  void GiveBackPassed();
  static void ReadPieceJob(void* self) { static_cast<ReadAhead*>(self)->ReadPiece(); }
  void ReadPiece();
  static void FoldPieceJob(void* self) { static_cast<ReadAhead*>(self)->FoldPiece(); }
  // Folds the first piece asked of the digest's thread into the digest.
  void FoldPiece();
  // Pre: the mutex is held. The digest of every byte taken, once the folds before them are
  // done.
  uint16_t DigestOfTaken(std::unique_lock<std::mutex>& lock);

  int fd_;
  int64_t start_ = 0;
  uint64_t consumed_ = 0;  // bytes the caller took, from where reading began
  uint64_t read_ = 0;      // bytes read into pieces, from there
  std::size_t pieceSize_ = kFirstPieceBytes;  // of the next piece read
  std::mutex mutex_;
  std::condition_variable changed_;
  // Pieces from `first_` on: the first `passed_` taken whole and kept while one of them waits to
  // be folded in, then those read and not yet taken whole.
  std::array<Piece, kPiecesAhead> pieces_;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  std::size_t passed_ = 0;
  int asked_ = 0;          // pieces asked for and not yet read
  bool finished_ = false;  // a piece reached the end or an error
  bool gaveUp_ = false;    // no thread or no memory: nothing more is read ahead
  bool stopped_ = false;

  // The running digest, when there is one: `digest_` holds the bytes up to `foldedTo_`.
  RunningDigest update_ = nullptr;
  uint16_t digest_ = 0;
  uint64_t foldedTo_ = 0;
  int foldsAsked_ = 0;       // folds asked of the digest's thread and not yet done
  bool foldBehind_ = false;  // false once the digest's thread refused a piece
};

}  // namespace pc
