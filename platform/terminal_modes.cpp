#include "platform/terminal_modes.h"

#include <csignal>
#include <cstring>
#include <termios.h>
#include <unistd.h>

#include "platform/terminal_write.h"

namespace pc {
namespace {

constexpr int kInput = 0;
constexpr int kOutput = 1;

// What the screen mode sends on taking the terminal, on giving it back, on handing it to
// another program (which sees the page as the program left it), and on giving back a terminal
// that was handed over.
struct ModeSequences {
  const char* enter;
  const char* leave;
  const char* handOver;
  const char* leaveHandedOver;
};

constexpr ModeSequences kScreenSequences{
    "\x1B[?1049h"   // the alternate screen, so that the shell's screen comes back intact
    "\x1B[?7l"      // no wrap at the last column
    "\x1B[>4;2m"    // xterm's modifyOtherKeys: Ctrl+Enter, Ctrl+Tab and Ctrl+letters tell apart
    "\x1B[>1u"      // the CSI u keyboard protocol, where the terminal has it
    "\x1B[?2004h",  // bracketed paste, so that a pasted text is told from typing
    "\x1B[?2004l"   // no bracketed paste
    "\x1B[<u"       // the keyboard protocol as it was
    "\x1B[>4m"      // modifyOtherKeys as it was
    "\x1B[0m\x1B[0 q\x1B[?25h"  // plain colours, the user's cursor
    "\x1B[?7h"      // wrap again
    "\x1B[?1049l",  // the shell's screen
    "\x1B[?2004l\x1B[<u\x1B[>4m\x1B[0m\x1B[0 q\x1B[?25h\x1B[?7h",  // as leave, on the program's page
    "\x1B[?1049l",
};
// The teletype writes only what the program writes, except for bracketed paste where the output
// is the terminal too.
constexpr ModeSequences kTeletypeSequences{"\x1B[?2004h", "\x1B[?2004l", "\x1B[?2004l", ""};
// The Linux console has neither the alternate screen, the keyboard protocols nor bracketed
// paste; its cursor shape has a sequence of its own. The program's page is cleared away instead.
constexpr ModeSequences kLinuxConsoleSequences{
    "\x1B[?7l",
    "\x1B[0m\x1B[?0c\x1B[?25h\x1B[?7h\x1B[H\x1B[2J",
    "\x1B[0m\x1B[?0c\x1B[?25h\x1B[?7h",
    "\x1B[H\x1B[2J",
};
constexpr ModeSequences kNoSequences{"", "", "", ""};

struct ModeState {
  volatile sig_atomic_t entered = 0;
  volatile sig_atomic_t on = 0;
  volatile sig_atomic_t handedOver = 0;  // another program has the terminal, on our page
  bool setLineDiscipline = false;
  termios normal{};
  termios program{};
  ModeSequences sequences = kNoSequences;
};

ModeState modes;

// Raw input: every byte as it comes, nothing echoed, no flow control, no signals from keys.
// The teletype keeps ctrl/C as the interrupt, since DOS's ctrl/C handler ends the program;
// ctrl/\ and ctrl/Z are keys there, as they are in DOS.
termios ProgramLineDiscipline(const termios& normal, TerminalMode mode) {
  termios t = normal;
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // the programs send their own CR LF
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
  t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (mode == TerminalMode::kTeletype) {
    t.c_lflag |= ISIG;
    t.c_cc[VQUIT] = _POSIX_VDISABLE;
    t.c_cc[VSUSP] = _POSIX_VDISABLE;
  }
  return t;
}

void Send(const char* sequence) { WriteAll(kOutput, sequence, std::strlen(sequence)); }

}  // namespace

void EnterProgramMode(TerminalMode mode, TerminalKind kind, bool inputIsTerminal) {
  if (modes.entered) return;
  if (mode == TerminalMode::kScreen) {
    modes.sequences = kind == TerminalKind::kLinuxConsole ? kLinuxConsoleSequences : kScreenSequences;
  } else if (inputIsTerminal && isatty(kOutput) == 1 && kind != TerminalKind::kLinuxConsole) {
    modes.sequences = kTeletypeSequences;
  }
  modes.setLineDiscipline = inputIsTerminal && tcgetattr(kInput, &modes.normal) == 0;
  if (modes.setLineDiscipline) modes.program = ProgramLineDiscipline(modes.normal, mode);
  modes.entered = 1;
  ReenterProgramMode();
}

void LeaveProgramMode() {
  if (modes.handedOver) {
    modes.handedOver = 0;
    Send(modes.sequences.leaveHandedOver);
    return;
  }
  if (!modes.on) return;
  modes.on = 0;
  Send(modes.sequences.leave);
  if (modes.setLineDiscipline) tcsetattr(kInput, TCSANOW, &modes.normal);
}

void HandOverTerminal() {
  if (!modes.on) return;
  modes.on = 0;
  modes.handedOver = 1;
  Send(modes.sequences.handOver);
  if (modes.setLineDiscipline) tcsetattr(kInput, TCSANOW, &modes.normal);
}

void ReenterProgramMode() {
  if (!modes.entered || modes.on) return;
  modes.handedOver = 0;
  if (modes.setLineDiscipline) tcsetattr(kInput, TCSANOW, &modes.program);
  Send(modes.sequences.enter);
  modes.on = 1;
}

bool ProgramModeIsOn() { return modes.on != 0; }

}  // namespace pc
