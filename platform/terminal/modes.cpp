#include "platform/terminal/modes.h"

#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/host/write.h"
#include "platform/pc/cp437.h"
#include "platform/pc/standard_output.h"
#include "platform/terminal/query.h"

namespace pc {
namespace {

constexpr int kInput = 0;
constexpr int kOutput = 1;
constexpr int kErrorOutput = 2;

// What a mode sends on taking the terminal, on giving it back, on handing it to another
// program (which sees the page as the program left it), and on giving back a terminal that was
// handed over; and whether giving back or handing over puts back the terminal's cursor style.
struct ModeSequences {
  const char* enter;
  const char* leave;
  const char* handOver;
  const char* leaveHandedOver;
  bool restoresCursorStyle = false;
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
    "\x1B[0m\x1B[?25h"  // plain colours, the cursor shown (its style put back before)
    "\x1B[?7h"      // wrap again
    "\x1B[?1049l",  // the shell's screen
    "\x1B[?2004l\x1B[<u\x1B[>4m\x1B[0m\x1B[?25h\x1B[?7h",  // as leave, on the program's page
    "\x1B[?1049l",
    true,
};
// The Linux console has neither the alternate screen, the keyboard protocols nor bracketed
// paste; its cursor shape has a sequence of its own. The program's page is cleared away instead.
constexpr ModeSequences kLinuxConsoleSequences{
    "\x1B[?7l",
    "\x1B[0m\x1B[?0c\x1B[?25h\x1B[?7h\x1B[H\x1B[2J",
    "\x1B[0m\x1B[?0c\x1B[?25h\x1B[?7h",
    "\x1B[H\x1B[2J",
};
// The teletype writes only what the program writes, but for two modes: it asks xterm to send
// Alt and Meta keys as an Esc before the key, as the other terminals do, rather than as the
// key's character with the eighth bit set (the terminal's own setting is saved first and put
// back on the way out: XTSAVE, XTRESTORE), and it turns on bracketed paste.
constexpr ModeSequences kTeletypeSequences{
    "\x1B[?1036;1039s\x1B[?1036;1039h\x1B[?2004h",
    "\x1B[?2004l\x1B[?1036;1039r",
    "\x1B[?2004l\x1B[?1036;1039r",
    "",
};
constexpr ModeSequences kNoSequences{"", "", "", ""};

struct ModeState {
  volatile sig_atomic_t entered = 0;
  volatile sig_atomic_t on = 0;
  volatile sig_atomic_t handedOver = 0;  // another program has the terminal, on our page
  bool setLineDiscipline = false;
  int terminal = -1;  // where the mode sequences go: the terminal of standard input
  volatile sig_atomic_t cursorStyle = 0;  // the terminal's own (DECSCUSR), 0 its default
  volatile sig_atomic_t cursorStyleTold = 0;
  volatile sig_atomic_t cursorShaped = 0;  // the program has set a style of its own
  bool returnToAscii = false;  // the terminal may be left in the line-drawing set
  termios normal{};
  termios program{};
  ModeSequences sequences = kNoSequences;
};

ModeState modes;

// Raw input: every byte as it comes, nothing echoed, no flow control, no signals from keys, in
// both modes: ctrl/C, ctrl/\ and ctrl/Z are keys, as they are in DOS, and a paste that holds
// them is only text. Where DOS checks for ctrl/C, the platform sees the key itself.
termios ProgramLineDiscipline(const termios& normal) {
  termios t = normal;
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // the programs send their own CR LF
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
  t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

void Send(const char* sequence) {
  if (modes.terminal >= 0) WriteAll(modes.terminal, sequence, std::strlen(sequence));
}

// Puts back the cursor style the terminal had before the program, where the terminal told it
// or the program changed it. Safe in a signal handler.
void SendCursorStyle() {
  if (!modes.sequences.restoresCursorStyle) return;
  if (!modes.cursorStyleTold && !modes.cursorShaped) return;
  char sequence[] = "\x1B[0 q";
  sequence[2] = static_cast<char>('0' + modes.cursorStyle);
  Send(sequence);
}

// Leaves the terminal in ASCII, wherever a glyph of the line-drawing set was cut short.
void SendAscii() {
  if (modes.returnToAscii && modes.terminal >= 0) WriteAll(modes.terminal, kSelectAscii);
}

// The first of standard output and standard error that is the terminal standard input reads
// from, or -1: mode sequences never go into a file or a pipe.
int OutputToInputTerminal() {
  struct stat input {};
  if (isatty(kInput) != 1 || fstat(kInput, &input) != 0) return -1;
  for (int fd : {kOutput, kErrorOutput}) {
    struct stat output {};
    if (isatty(fd) == 1 && fstat(fd, &output) == 0 && output.st_rdev == input.st_rdev) return fd;
  }
  return -1;
}

}  // namespace

void EnterProgramMode(TerminalMode mode, TerminalKind kind, TerminalCharset charset, bool inputIsTerminal) {
  if (modes.entered) return;
  modes.returnToAscii = charset == TerminalCharset::kAscii;
  if (mode == TerminalMode::kScreen) {
    modes.sequences = kind == TerminalKind::kLinuxConsole ? kLinuxConsoleSequences : kScreenSequences;
    modes.terminal = kOutput;
  } else if (inputIsTerminal && (kind == TerminalKind::kXterm || modes.returnToAscii)) {
    // The Linux console sends Alt as an Esc prefix already.
    if (kind == TerminalKind::kXterm) modes.sequences = kTeletypeSequences;
    modes.terminal = OutputToInputTerminal();
  }
  modes.setLineDiscipline = inputIsTerminal && tcgetattr(kInput, &modes.normal) == 0;
  if (modes.setLineDiscipline) modes.program = ProgramLineDiscipline(modes.normal);
  modes.entered = 1;
  ReenterProgramMode();
}

bool InTerminalForeground() {
  pid_t foreground = tcgetpgrp(kInput);
  return foreground < 0 || foreground == getpgrp();  // no terminal of its own: nothing to wait for
}

void LeaveProgramMode() {
  // What the program wrote comes before the terminal is given back; from the background only
  // where it goes to a file or a pipe.
  bool foreground = InTerminalForeground();
  if (foreground || isatty(1) != 1) FlushStandardOutputInSignalHandler();
  // From the background a write or a change of mode would stop the program or draw on the
  // shell's screen: the terminal is the shell's.
  if (!foreground) return;
  if (modes.handedOver) {
    modes.handedOver = 0;
    Send(modes.sequences.leaveHandedOver);
    return;
  }
  if (!modes.on) return;
  // The answers still on their way would reach the shell, echoed; they are read first.
  if (modes.setLineDiscipline) AwaitLastAnswers(kInput);
  modes.on = 0;
  SendCursorStyle();
  SendAscii();
  Send(modes.sequences.leave);
  if (modes.setLineDiscipline) tcsetattr(kInput, TCSANOW, &modes.normal);
}

void HandOverTerminal() {
  if (!modes.on || !InTerminalForeground()) return;
  if (modes.setLineDiscipline) AwaitLastAnswers(kInput);
  modes.on = 0;
  modes.handedOver = 1;
  SendCursorStyle();
  SendAscii();
  Send(modes.sequences.handOver);
  if (modes.setLineDiscipline) tcsetattr(kInput, TCSANOW, &modes.normal);
}

void ReenterProgramMode() {
  if (!modes.entered || modes.on || !InTerminalForeground()) return;
  modes.handedOver = 0;
  if (modes.setLineDiscipline) tcsetattr(kInput, TCSANOW, &modes.program);
  Send(modes.sequences.enter);
  modes.on = 1;
}

void RetakeTerminal() {
  if (!modes.entered || !InTerminalForeground()) return;
  if (!modes.on) {
    ReenterProgramMode();
    return;
  }
  if (modes.setLineDiscipline) tcsetattr(kInput, TCSANOW, &modes.program);
}

bool ProgramModeIsOn() { return modes.on != 0; }

void SetNormalCursorStyle(int style) {
  if (style < 0 || style > 6) return;
  modes.cursorStyle = style;
  modes.cursorStyleTold = 1;
}

void NoteCursorShaped() { modes.cursorShaped = 1; }

}  // namespace pc
