// Standard output and the printer of the real machine.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/cp437.h"
#include "platform/host/printer.h"
#include "platform/host/services.h"
#include "platform/host/write.h"

namespace pc {
namespace {

class HostStreamSet final : public Streams {
 public:
  int WriteStdout(std::string_view bytes) override {
    // A terminal shows the PC's characters from 0x80 up as their glyphs; a file or a pipe gets
    // DOS's bytes.
    std::string glyphs;
    if (stdoutIsTerminal_ && Cp437NeedsGlyphs(bytes)) {
      glyphs = Cp437TeletypeText(bytes, TerminalCharsetInUse());
      bytes = glyphs;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
      // A reader that has gone (fenox | head -1) makes the write fail, as a full disk does.
      ssize_t put = WriteWithoutSigpipe(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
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
