// Standard output and the printer of the real machine.
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "platform/host/display_settings.h"
#include "platform/host/printer.h"
#include "platform/host/services.h"
#include "platform/host/write.h"
#include "platform/pc/cp437.h"
#include "platform/pc/teletype_row.h"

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

// The terminal's row that standard output writes, as far as the bytes written tell: where its
// cursor stands, and what it shows to draw again after a stop. Kept as a signal handler may
// write too.
TeletypeRow row;
volatile sig_atomic_t statusShown = 0;
volatile sig_atomic_t retaken = 0;  // the row is to be shown again

int TerminalWidth() {
  winsize size{};
  return ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
}

// The sequence that erases from the cursor to the end of its row, where a status stood.
constexpr std::string_view kEraseToEnd = "\x1B[K";

// DOS's bytes as a terminal shows them, in the set the locale gives it: the codes from 0x80 up
// as their glyphs, piece by piece through a buffer of its own, so that no memory is taken. Safe
// in a signal handler.
// `onRow`: the bytes go on the row that standard output writes (not its drawing again).
int WriteGlyphs(std::string_view bytes, int width, bool onRow = true) {
  char piece[kGlyphPieceBytes + 2 * TeletypeGlyphs::kMostBytes];
  std::size_t filled = 0;
  if (statusShown) {
    statusShown = 0;
    std::memcpy(piece, kEraseToEnd.data(), kEraseToEnd.size());
    filled = kEraseToEnd.size();
  }
  TeletypeGlyphs glyphs(TerminalCharsetInUse());
  for (char c : bytes) {
    filled += glyphs.Append(static_cast<uint8_t>(c), piece + filled);
    if (onRow) row.Written(std::string_view(&c, 1), width);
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
    if (!stdoutIsTerminal_) return WriteWhole(bytes.data(), bytes.size());
    if (retaken) ShowRowAgain();
    return WriteGlyphs(bytes, width_);
  }

  void TerminalRetaken() override {
    if (stdoutIsTerminal_) retaken = 1;
  }

  void ShowRetakenLine() override {
    if (retaken) ShowRowAgain();
  }

  void ShowStatus(std::string_view text) override {
    if (!stdoutIsTerminal_) return;
    if (retaken) ShowRowAgain();  // the status stands after the row's text, on its row
    width_ = TerminalWidth();
    // Only on the row it starts in, before its last cell: it never wraps or scrolls.
    if (row.Column() + static_cast<int>(text.size()) + 1 >= width_) return;
    std::string shown = "\x1B" "7";
    shown += text;
    shown += kEraseToEnd;
    shown += "\x1B" "8";
    if (WriteWhole(shown.data(), shown.size()) == 0) statusShown = 1;
  }

  void ClearStatus() override {
    if (!statusShown) return;
    statusShown = 0;
    WriteWhole(kEraseToEnd.data(), kEraseToEnd.size());
  }

  bool WritePrinter(std::string_view bytes) override { return printer.Write(bytes); }

  bool StdinIsTerminal() override { return ::isatty(STDIN_FILENO) == 1; }

  HostPrinter printer;

 private:
  // The row again on a fresh line, in the terminal's width now; no status stands on that line
  // yet, and the next one starts there afresh. Safe in a signal handler.
  void ShowRowAgain() {
    retaken = 0;
    if (row.Empty()) return;
    statusShown = 0;
    width_ = TerminalWidth();
    char redraw[TeletypeRow::kMostRedrawBytes];
    WriteGlyphs(std::string_view(redraw, row.Redraw(width_, redraw)), width_, false);
  }

  bool stdoutIsTerminal_ = ::isatty(STDOUT_FILENO) == 1;
  int width_ = stdoutIsTerminal_ ? TerminalWidth() : 80;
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
