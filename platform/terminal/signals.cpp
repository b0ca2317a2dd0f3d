#include "platform/terminal/signals.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/host/unfinished_files.h"
#include "platform/host/write.h"
#include "platform/pc/machine.h"
#include "platform/terminal/modes.h"

namespace pc {
namespace {

// The catchable signals whose default action ends the program, beside the real-time ones
// (SIGRTMIN to SIGRTMAX, numbered at run time). The crashes are among them: the terminal is
// restored before the core is dumped. SIGPIPE is not: it is ignored, so that a write to a
// pipe whose reader has gone fails (EPIPE) and the program decides what follows.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,   SIGFPE,
                                  SIGUSR1, SIGSEGV, SIGUSR2,   SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ,
                                  SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS};
// The catchable signals whose default action stops the program: from the keyboard or from
// outside (TSTP), and for reading or changing the terminal from the background (TTIN, TTOU).
constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
// Signals that a user sends from the keyboard, and that a program running in the
// foreground with us receives as well.
constexpr int kKeyboardSignals[] = {SIGINT, SIGQUIT};

struct SignalState {
  volatile sig_atomic_t otherProgramRunning = 0;
  volatile sig_atomic_t resizeRequested = 0;
  volatile sig_atomic_t redrawRequested = 0;
  volatile sig_atomic_t waitingForForeground = 0;
  volatile sig_atomic_t continues = 0;  // counts every continue
  volatile sig_atomic_t stopped = 0;    // a stop took the terminal from the program
  int wakePipe[2] = {-1, -1};
};

SignalState signals;

// What an ending signal writes to standard output before it ends a program that does not take
// the terminal over.
struct OutputRestore {
  char bytes[16];
  volatile sig_atomic_t length = 0;
};

OutputRestore outputRestore;

// A handler that returns leaves errno as the interrupted code had it.
struct KeptErrno {
  int saved = errno;
  ~KeptErrno() { errno = saved; }
};

void Wake() {
  if (signals.wakePipe[1] < 0) return;
  int savedErrno = errno;
  char byte = 1;
  // A full pipe wakes the reader already, so a write that fails loses nothing.
  [[maybe_unused]] ssize_t written = write(signals.wakePipe[1], &byte, 1);
  errno = savedErrno;
}

bool IsKeyboardSignal(int signal) {
  for (int s : kKeyboardSignals)
    if (s == signal) return true;
  return false;
}

void SetDefault(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void OnEndingSignal(int signal) {
  if (signals.otherProgramRunning && IsKeyboardSignal(signal)) return;
  RemoveUnfinishedFiles();  // a replacement cut short leaves no new file behind
  LeaveProgramMode();
  SetDefault(signal);
  raise(signal);  // not blocked (SA_NODEFER): the default action happens now
}

void OnEndingSignalAfterOutput(int signal) {
  WriteAll(STDOUT_FILENO, outputRestore.bytes, static_cast<std::size_t>(outputRestore.length));
  SetDefault(signal);
  raise(signal);
}

void OnResize(int) {
  signals.resizeRequested = 1;
  Wake();
}

// The terminal taken again and the whole page asked for.
void TakeTerminalBack() {
  RetakeTerminal();
  signals.redrawRequested = 1;
  Wake();
}

// After a stop, what the program's output left unfinished on its row shows again.
void ShowUnfinishedLineAgain() {
  if (!signals.stopped) return;
  signals.stopped = 0;
  if (Streams* streams = CurrentMachine().streams) streams->TerminalRetaken();
}

void OnContinue(int) {
  KeptErrno kept;
  signals.continues = signals.continues + 1;
  // A continue while the program already waits for the foreground only ends one wait.
  if (signals.otherProgramRunning || signals.waitingForForeground) return;
  WaitUntilForeground();
  TakeTerminalBack();
  ShowUnfinishedLineAgain();
}

void Install(int signal, void (*handler)(int));

// Stops the program by SIGTTOU's own action, whatever its handler, until it is continued.
void StopAsTheTerminalWould() {
  struct sigaction own {}, before {};
  own.sa_handler = SIG_DFL;
  sigemptyset(&own.sa_mask);
  sigaction(SIGTTOU, &own, &before);
  sigset_t stop, mask;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTTOU);
  sigprocmask(SIG_UNBLOCK, &stop, &mask);
  raise(SIGTTOU);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  sigaction(SIGTTOU, &before, nullptr);
}

void OnStop(int signal) {
  KeptErrno kept;
  if (!signals.otherProgramRunning) {
    signals.stopped = 1;
    // A status of long work is not left on the row while the shell has the terminal.
    if (Streams* streams = CurrentMachine().streams; streams != nullptr && InTerminalForeground()) streams->ClearStatus();
  }
  LeaveProgramMode();  // from the background, the terminal was given back before
  SetDefault(signal);
  const sig_atomic_t continues = signals.continues;
  raise(signal);  // stops here until continued
  Install(signal, &OnStop);
  // The process group of a program whose parent is in no shell's session is not stopped by
  // these signals: the program goes on, and needs its terminal, whose screen it never left.
  if (signals.continues == continues) signals.stopped = 0;
  if (!signals.otherProgramRunning && !ProgramModeIsOn()) TakeTerminalBack();
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_NODEFER | SA_RESTART;
  sigaction(signal, &action, nullptr);
}

// A signal that the program was started with ignored stays ignored, as the shell meant it.
bool StartedIgnored(int signal) {
  struct sigaction old {};
  return sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
}

void OpenWakePipe() {
  if (signals.wakePipe[0] >= 0) return;
  if (pipe(signals.wakePipe) != 0) return;
  for (int fd : signals.wakePipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
}

}  // namespace

void InstallTerminalSignalHandlers() {
  OpenWakePipe();
  for (int signal : kEndingSignals)
    if (!StartedIgnored(signal)) Install(signal, &OnEndingSignal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
    if (!StartedIgnored(signal)) Install(signal, &OnEndingSignal);
  IgnoreSigpipe();
  Install(SIGWINCH, &OnResize);
  Install(SIGCONT, &OnContinue);
  for (int signal : kStopSignals)
    if (!StartedIgnored(signal)) Install(signal, &OnStop);
}

void InstallOutputSignalHandlers(std::string_view restore) {
  const std::size_t length = std::min(restore.size(), sizeof outputRestore.bytes);
  outputRestore.length = 0;
  if (length > 0) std::memcpy(outputRestore.bytes, restore.data(), length);
  outputRestore.length = static_cast<sig_atomic_t>(length);
  auto handle = [&](int signal) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
    if (length == 0) {
      SetDefault(signal);
    } else {
      Install(signal, &OnEndingSignalAfterOutput);
    }
  };
  for (int signal : kEndingSignals) handle(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) handle(signal);
}

void WaitUntilForeground() {
  if (InTerminalForeground()) return;
  signals.waitingForForeground = 1;
  while (!InTerminalForeground()) {
    // Stopped as the terminal stops a program that touches it from the background: the shell
    // shows the job stopped, and its fg continues it, which it does not do for a running job.
    sig_atomic_t continues = signals.continues;
    StopAsTheTerminalWould();
    if (signals.continues != continues) continue;
    // Not stopped: a process group that no shell controls. Any signal is a reason to look again.
    sigset_t now;
    sigprocmask(SIG_BLOCK, nullptr, &now);
    sigdelset(&now, SIGCONT);
    sigsuspend(&now);
  }
  signals.waitingForForeground = 0;
}

void SetOtherProgramRunning(bool running) { signals.otherProgramRunning = running ? 1 : 0; }

int SignalWakeDescriptor() { return signals.wakePipe[0]; }

void DrainSignalWakes() {
  char bytes[64];
  if (signals.wakePipe[0] < 0) return;
  while (read(signals.wakePipe[0], bytes, sizeof bytes) > 0) {
  }
}

void WakeKeyWait() { Wake(); }

bool TakeResizeRequest() {
  if (!signals.resizeRequested) return false;
  signals.resizeRequested = 0;
  return true;
}

bool TakeRedrawRequest() {
  if (!signals.redrawRequested) return false;
  signals.redrawRequested = 0;
  return true;
}

}  // namespace pc
