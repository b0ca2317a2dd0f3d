/*
 * Runs the emulated PC with devices that do nothing, apart from the clock and the host's services
 * that InstallHostMachine adds. StartBatchMachine settles SIGPIPE and the settings first, then
 * sets the end handler and installs the devices, and starts DOS last. WriteStandardOutput stands
 * apart from that machine and writes straight to the descriptor.
 */
#include "platform/machines/batch_machine.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/dos/dos.h"
#include "platform/host/display_settings.h"
#include "platform/host/host_clock.h"
#include "platform/host/write.h"
#include "platform/machines/internal/host_dos.h"
#include "platform/pc/cp437.h"
#include "platform/pc/machine.h"
#include "platform/terminal/signals.h"

namespace pc {
namespace {

constexpr std::string_view kNoKeys = "no key can come: the program runs without a terminal";

class NoKeys final : public KeySource {
 public:
  void Poll() override {}
  // A wait could never be over, so it ends the program with status 1 instead of hanging.
  void Wait() override { EndProgramWithMessage(1, ProgramMessage(kNoKeys)); }
  void WaitUpTo(int) override { Wait(); }
};

class SilentSpeaker final : public Speaker {
 public:
  void Tone(int) override {}
  void Silence() override {}
};

// The page stays in memory; nothing is shown and no program gets a terminal.
class MemoryDisplay final : public Display {
 public:
  void Flush(const ScreenState&) override {}
  void Suspend() override {}
  void Resume() override {}
};

[[noreturn]] void EndBatchProgram(int code, std::string_view message) {
  // DOS is stopped before the message and the exit, while the machine it runs on is still there.
  dos::Stop();
  if (!message.empty()) {
    WriteAll(2, message);
    WriteAll(2, "\n");
  }
  std::exit(code);
}

}  // namespace

void StartBatchMachine(bool startDos) {
  IgnoreSigpipe();
  if (startDos) StopOnUnusableSettings(false);  // Loxtrim never prints
  // Static, because the machine holds the addresses of these devices after this function has
  // returned.
  static NoKeys keys;
  static HostClock clock;
  static SilentSpeaker speaker;
  static MemoryDisplay display;
  SetEndHandler(&EndBatchProgram);
  InstallHostMachine(keys, clock, speaker, display, MonochromeChosen());
  if (startDos) StartHostDos();
}

int WriteStandardOutput(std::string_view bytes) {
  if (bytes.empty()) return 0;
  // What a terminal needs after these bytes were cut off anywhere.
  std::string restore;
  if (StandardOutputIsTerminal()) {
    // A text with colours gets the reset, one with line drawing the return to ASCII, one with both
    // gets both; a plain text, a file or a pipe gets nothing.
    if (bytes.find("\x1B[") != std::string_view::npos) restore += "\x1B[0m";
    if (bytes.find(kSelectLineDrawing) != std::string_view::npos) restore += kSelectAscii;
  }
  InstallOutputSignalHandlers(restore);
  const int error = WriteWhole(STDOUT_FILENO, bytes.data(), bytes.size());
  if (error != 0) WriteAll(STDOUT_FILENO, restore);
  // The bytes are out or the terminal is already restored, so a later signal has nothing to put
  // back.
  InstallOutputSignalHandlers({});
  return error;
}

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace pc
