// The terminal backend put together: settings, terminal modes, signal handlers, the machine's
// services and the start of DOS.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/display_settings.h"
#include "platform/dos.h"
#include "platform/heap.h"
#include "platform/host_dos.h"
#include "platform/host_services.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/terminal.h"
#include "platform/terminal_clock.h"
#include "platform/terminal_display.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_modes.h"
#include "platform/terminal_signals.h"
#include "platform/terminal_speaker.h"
#include "platform/terminal_write.h"
#include "platform/video.h"

namespace pc {
namespace {

constexpr std::size_t kHeapBound = 32768;
constexpr const char* kNeedsTerminal = "This program needs a terminal on its standard input and output.";

void RestoreAtExit() { LeaveProgramMode(); }

[[noreturn]] void EndTerminalProgram(int code, std::string_view message) {
  dos::Stop();  // files still open get their times, as DOS closes them at the end
  LeaveProgramMode();
  if (!message.empty()) {
    WriteAll(2, message);
    WriteAll(2, "\n");
  }
  std::exit(code);
}

// A signal asked for a redraw while the program waits for a key.
void RedrawNow() { FlushScreen(); }

}  // namespace

void StartTerminalMachine(TerminalMode mode) {
  bool inputIsTerminal = isatty(0) == 1;
  bool outputIsTerminal = isatty(1) == 1;
  if (mode == TerminalMode::kScreen && !(inputIsTerminal && outputIsTerminal)) {
    std::fprintf(stderr, "%s\n", kNeedsTerminal);
    std::exit(1);
  }
  TerminalKind kind = TerminalKindChosen();
  ColourDepth depth = ColourDepthChosen();

  static TerminalDisplay display(mode, depth, kind);
  static TerminalKeys keys(inputIsTerminal, kind, &RedrawNow);
  static HostClock clock;
  static TerminalSpeaker speaker(display);

  InstallTerminalSignalHandlers();
  std::atexit(&RestoreAtExit);
  SetEndHandler(&EndTerminalProgram);
  EnterProgramMode(mode, kind, inputIsTerminal);

  Machine machine;
  machine.keys = &keys;
  machine.clock = &clock;
  machine.speaker = &speaker;
  machine.display = &display;
  machine.streams = &HostStreams();
  machine.programs = &HostPrograms();
  machine.files = &PosixHostFiles();
  InstallMachine(machine, MonochromeChosen());
  ResetHeap(kHeapBound);
  StartHostDos();
}

}  // namespace pc
