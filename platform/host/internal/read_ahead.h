// Reading a file ahead of the program: the platform's reading thread (io_workers.h) reads the
// next pieces of a file opened for reading while the program works on the last, so that
// reading and what the program does with the bytes (a checksum, a copy) overlap. The program
// sees the same bytes, in the same order, with the same errors, as plain reads give. When the
// thread or a piece cannot be had, the reading ahead gives up where it stands and the program
// reads on plainly from there.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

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
  // Waits for the reads under way and puts the descriptor's position where the caller's
  // reading stands.
  void Stop();

 private:
  struct Piece {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t taken = 0;
    int error = 0;     // the read after these bytes failed
    bool end = false;  // the end of the file follows these bytes
  };
  // How many pieces may be under way or wait read ahead of the caller.
  static constexpr std::size_t kPiecesAhead = 4;

  // Pre: the mutex is held. Asks for more pieces while there is room.
  void AskForPieces();
  static void ReadPieceJob(void* self) { static_cast<ReadAhead*>(self)->ReadPiece(); }
  void ReadPiece();

  int fd_;
  int64_t start_ = 0;
  uint64_t consumed_ = 0;  // bytes the caller took, from where reading began
  std::mutex mutex_;
  std::condition_variable changed_;
  std::array<Piece, kPiecesAhead> pieces_;  // read and not yet taken, from `first_` on
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  int asked_ = 0;          // pieces asked for and not yet read
  bool finished_ = false;  // a piece reached the end or an error
  bool gaveUp_ = false;    // no thread or no memory: nothing more is read ahead
  bool stopped_ = false;
};

}  // namespace pc
