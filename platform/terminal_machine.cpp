// The terminal backend put together: settings, terminal modes, signal handlers, the machine's
// services and the start of DOS.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/heap.h"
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

// An empty value counts as unset: NO_COLOR= leaves colours on, while NO_COLOR=0 chooses
// monochrome.
bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

bool MonochromeChosen() {
  const char* display = std::getenv("DOS_DISPLAY");
  return (display != nullptr && std::string_view(display) == "mono") || Set("NO_COLOR");
}

std::string WorkingDirectory() {
  std::string path(4096, '\0');
  // Any failure doubles the buffer, from 4096 up to 2097152 bytes; after that tenth try "/" stands
  // in for the directory.
  while (getcwd(path.data(), path.size()) == nullptr) {
    if (path.size() > (1u << 20)) return "/";
    path.resize(path.size() * 2);
  }
  // Cuts the padding after the terminating null, which would otherwise stay part of the string.
  path.resize(std::char_traits<char>::length(path.c_str()));
  return path;
}

void RestoreAtExit() { LeaveProgramMode(); }

// The terminal is given back before the message is written, or the text would vanish with the
// alternate screen. std::exit then runs RestoreAtExit, which finds the mode already left and does
// nothing.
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
  // A drive mapping that cannot be used stops the program before the terminal changes.
  std::string workingDirectory = WorkingDirectory();
  const char* drives = std::getenv("DOS_DRIVES");
  dos::Settings settings{drives != nullptr ? drives : "", workingDirectory};
  if (std::string problem = dos::DriveSettingProblem(settings, PosixHostFiles()); !problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::exit(1);
  }
  bool inputIsTerminal = isatty(0) == 1;
  bool outputIsTerminal = isatty(1) == 1;
  // Only the screen mode insists on a terminal at both ends; the teletype goes on with pipes or
  // files.
  if (mode == TerminalMode::kScreen && !(inputIsTerminal && outputIsTerminal)) {
    std::fprintf(stderr, "%s\n", kNeedsTerminal);
    std::exit(1);
  }
  TerminalKind kind = TerminalKindFromTerm(std::getenv("TERM"));
  ColourDepth depth = ColourDepthFromColorterm(std::getenv("COLORTERM"));

  // Static, so that these outlive this call; the speaker refers to the display, which is therefore
  // built first. Being built before std::atexit is called, they are destroyed only after
  // RestoreAtExit has run.
  static TerminalDisplay display(mode, depth, kind);
  static TerminalKeys keys(inputIsTerminal, kind, &RedrawNow);
  static HostClock clock;
  static TerminalSpeaker speaker(display);

  // The signal handlers, exit hook and end handler are in place before EnterProgramMode changes
  // the terminal, so each way out can restore it.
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

  const char* printer = std::getenv("DOS_PRINTER");
  ConfigureHostPrinter(printer != nullptr ? printer : "", workingDirectory);
  // Comes last, with the machine installed and the same settings that passed the drive check
  // above.
  dos::Start(settings);
}

}  // namespace pc
