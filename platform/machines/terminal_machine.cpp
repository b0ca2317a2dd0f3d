// The terminal backend put together: settings, terminal modes, signal handlers, the machine's
// services and the start of DOS.
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <termios.h>
#include <unistd.h>

#include "platform/dos/dos.h"
#include "platform/host/display_settings.h"
#include "platform/host/host_clock.h"
#include "platform/host/printer.h"
#include "platform/host/write.h"
#include "platform/machines/internal/host_dos.h"
#include "platform/machines/terminal_machine.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"
#include "platform/terminal/display.h"
#include "platform/terminal/modes.h"
#include "platform/terminal/query.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_keys.h"

namespace pc {
namespace {

constexpr const char* kNeedsTerminal = "this program needs a terminal on its standard input and output";

TerminalDisplay* screenDisplay = nullptr;

// The terminal's answer that it shows 24-bit colour, which may come after the first screen:
// the page is drawn again in the VGA palette, at once, even while the program waits for a key.
void OnAnswersTold(const StartAnswers& answers) {
  if (answers.trueColour && screenDisplay != nullptr && screenDisplay->SetColourDepth(ColourDepth::kTrueColour))
    WakeKeyWait();
}

// The screen's colours at start, and what it asks the terminal without waiting: whether it
// shows 24-bit colour, where neither the settings nor the terminal's variables say, and its
// cursor style, to give back (the Linux console's has no style).
ColourDepth AskTerminalAtStart(TerminalKind kind, bool monochrome) {
  ColourPromise promise = monochrome ? ColourPromise::kAnsi16 : ColourPromiseOf(ColourVariablesChosen());
  StartQuestions questions;
  questions.trueColour = promise == ColourPromise::kAskTheTerminal;
  questions.cursorStyle = kind == TerminalKind::kXterm;
  if (questions.trueColour || questions.cursorStyle) AskTerminal(questions, 1, &OnAnswersTold);
  return promise == ColourPromise::kTrueColour ? ColourDepth::kTrueColour : ColourDepth::kAnsi16;
}

// What the terminal's two backspace bytes mean: its Backspace key sends the byte the tty's
// erase setting names. The screen's keyboard protocols make Ctrl+letters come in forms of
// their own, so that a BS there is Ctrl+Backspace; the teletype reads it as Ctrl+H.
BackspaceBytes BackspaceBytesOf(TerminalMode mode, TerminalKind kind) {
  BackspaceBytes bytes;
  termios normal{};
  if (tcgetattr(0, &normal) == 0 && normal.c_cc[VERASE] == 0x08) bytes.erase = 0x08;
  bytes.ctrlLettersTold = mode == TerminalMode::kScreen && kind == TerminalKind::kXterm;
  return bytes;
}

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
  // A drive mapping that cannot be used stops the program before the terminal changes.
  StopOnUnusableSettings(mode == TerminalMode::kTeletype);  // FENOX prints; Loxtrim never does
  bool inputIsTerminal = isatty(0) == 1;
  bool outputIsTerminal = isatty(1) == 1;
  if (mode == TerminalMode::kScreen && !(inputIsTerminal && outputIsTerminal)) {
    std::fprintf(stderr, "%s\n", ProgramMessage(kNeedsTerminal).c_str());
    std::exit(1);
  }
  TerminalKind kind = TerminalKindChosen();
  TerminalCharset charsetInUse = TerminalCharsetChosen();
  UseTerminalCharset(charsetInUse);
  bool monochrome = MonochromeChosen();

  InstallTerminalSignalHandlers();
  std::atexit(&RestoreAtExit);
  SetEndHandler(&EndTerminalProgram);
  // Started in the background (loxtrim &), the program touches the terminal once it is given it.
  WaitUntilForeground();
  BackspaceBytes backspace = BackspaceBytesOf(mode, kind);
  EnterProgramMode(mode, kind, charsetInUse, inputIsTerminal);

  ColourDepth depth = mode == TerminalMode::kScreen ? AskTerminalAtStart(kind, monochrome) : ColourDepth::kAnsi16;
  static TerminalDisplay display(mode, depth, kind, charsetInUse);
  if (mode == TerminalMode::kScreen) screenDisplay = &display;
  static TerminalKeys keys(inputIsTerminal, kind, &RedrawNow, backspace);
  static HostClock clock;
  static TerminalSpeaker speaker(display);
  InstallHostMachine(keys, clock, speaker, display, monochrome);
  StartHostDos();
}

}  // namespace pc
