#include "platform/terminal/signals.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "platform/host/unfinished_files.h"
#include "platform/terminal/modes.h"

namespace pc {
namespace {

// The catchable signals whose default action ends the program. The crashes are among them:
// the terminal is restored before the core is dumped. SIGPIPE is not: it is ignored, so that a
// write to a pipe whose reader has gone fails (EPIPE) and the program decides what follows.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,   SIGFPE,
                                  SIGUSR1, SIGSEGV, SIGUSR2,   SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ,
                                  SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS};
// Signals that a user sends from the keyboard, and that a program running in the
// foreground with us receives as well.
constexpr int kKeyboardSignals[] = {SIGINT, SIGQUIT};

struct SignalState {
  volatile sig_atomic_t otherProgramRunning = 0;
  volatile sig_atomic_t resizeRequested = 0;
  volatile sig_atomic_t redrawRequested = 0;
  int wakePipe[2] = {-1, -1};
};

SignalState signals;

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

void OnResize(int) {
  signals.resizeRequested = 1;
  Wake();
}

void OnContinue(int) {
  if (signals.otherProgramRunning) return;
  ReenterProgramMode();
  signals.redrawRequested = 1;
  Wake();
}

void Install(int signal, void (*handler)(int));

void OnStop(int signal) {
  LeaveProgramMode();
  SetDefault(signal);
  raise(signal);  // stops here until continued
  Install(signal, &OnStop);
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_NODEFER | SA_RESTART;
  sigaction(signal, &action, nullptr);
}

void Ignore(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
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
  Ignore(SIGPIPE);
  Install(SIGWINCH, &OnResize);
  Install(SIGCONT, &OnContinue);
  if (!StartedIgnored(SIGTSTP)) Install(SIGTSTP, &OnStop);
}

void SetOtherProgramRunning(bool running) { signals.otherProgramRunning = running ? 1 : 0; }

int SignalWakeDescriptor() { return signals.wakePipe[0]; }

void DrainSignalWakes() {
  char bytes[64];
  if (signals.wakePipe[0] < 0) return;
  while (read(signals.wakePipe[0], bytes, sizeof bytes) > 0) {
  }
}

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

void EndAsInterrupted() {
  RemoveUnfinishedFiles();
  LeaveProgramMode();
  SetDefault(SIGINT);
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
  raise(SIGINT);
  std::_Exit(128 + SIGINT);  // not reached unless the signal cannot end the program
}

}  // namespace pc
