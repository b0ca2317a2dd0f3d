// Standard output and the printer of the real machine.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/host/printer.h"
#include "platform/host/services.h"
#include "platform/host/write.h"

namespace pc {
namespace {

// The glyphs of one block of DOS's bytes are written in pieces of this size at most.
constexpr std::size_t kGlyphPieceBytes = 16 * 1024;

// Every byte to standard output; 0, or the host's error number. Safe in a signal handler.
int WriteWhole(const char* bytes, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    // A reader that has gone (fenox | head -1) makes the write fail, as a full disk does.
    ssize_t put = WriteWithoutSigpipe(STDOUT_FILENO, bytes + done, count - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
    } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Standard output left non-blocking by another program: wait until it takes more.
      struct pollfd out = {STDOUT_FILENO, POLLOUT, 0};
      ::poll(&out, 1, -1);
    } else {
      return put < 0 ? errno : EIO;  // standard output is gone; nothing more can be shown
    }
  }
  return 0;
}

// DOS's bytes as a terminal shows them, in the set the locale gives it: the codes from 0x80 up
// as their glyphs, piece by piece through a buffer of its own, so that no memory is taken. Safe
// in a signal handler.
int WriteGlyphs(std::string_view bytes) {
  char piece[kGlyphPieceBytes + 2 * TeletypeGlyphs::kMostBytes];
  std::size_t filled = 0;
  TeletypeGlyphs glyphs(TerminalCharsetInUse());
  for (char c : bytes) {
    filled += glyphs.Append(static_cast<uint8_t>(c), piece + filled);
    if (filled >= kGlyphPieceBytes) {
      if (int error = WriteWhole(piece, filled)) return error;
      filled = 0;
    }
  }
  filled += glyphs.End(piece + filled);
  return filled > 0 ? WriteWhole(piece, filled) : 0;
}

class HostStreamSet final : public Streams {
 public:
  // Safe in a signal handler.
  int WriteStdout(std::string_view bytes) override {
    // A terminal shows the PC's characters from 0x80 up as their glyphs; a file or a pipe gets
    // DOS's bytes.
    if (stdoutIsTerminal_) return WriteGlyphs(bytes);
    return WriteWhole(bytes.data(), bytes.size());
  }

  bool WritePrinter(std::string_view bytes) override { return printer.Write(bytes); }

  bool StdinIsTerminal() override { return ::isatty(STDIN_FILENO) == 1; }

  HostPrinter printer;

 private:
  bool stdoutIsTerminal_ = ::isatty(STDOUT_FILENO) == 1;
};

HostStreamSet& TheStreams() {
  static HostStreamSet streams;
  return streams;
}

}  // namespace

pc::Streams& HostStreams() { return TheStreams(); }

void ConfigureHostPrinter(std::string_view setting, std::string_view startDirectory) {
  TheStreams().printer.Configure(setting, startDirectory);
}

}  // namespace pc
