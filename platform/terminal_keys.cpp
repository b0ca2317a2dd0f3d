#include "platform/terminal_keys.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "platform/key_decoder.h"
#include "platform/terminal_signals.h"
#include "platform/video.h"

namespace pc {
namespace {

constexpr int kInput = 0;

// A program that polls again soon after an empty poll and read the clock in between is
// waiting for a key in a loop (the toolkit's key wait watches the clock to blank the screen):
// the poll then waits a little for input instead of spinning. Polls between the items of a
// listing or the bytes of a view never read the clock, so they stay cheap however little the
// program prints between them.
constexpr auto kRepeatedPollInterval = std::chrono::milliseconds(2);
constexpr int kRepeatedPollWaitMilliseconds = 4;

bool clockReadSinceLastPoll = false;

using SteadyClock = std::chrono::steady_clock;

}  // namespace

void NoteClockRead() { clockReadSinceLastPoll = true; }

TerminalKeys::TerminalKeys(bool fromTerminal, TerminalKind kind, void (*onWake)(), BackspaceBytes backspace)
    : fromTerminal_(fromTerminal), kind_(kind), backspace_(backspace), onWake_(onWake) {}

void TerminalKeys::Unread(std::string_view bytes) {
  if (bytes.empty()) return;
  pending_.insert(0, bytes);
  lastInput_ = SteadyClock::now();
}

bool TerminalKeys::EscTimeoutPassed() const {
  return SteadyClock::now() - lastInput_ >= std::chrono::milliseconds(kEscTimeoutMilliseconds);
}

int TerminalKeys::EscTimeoutLeft() const {
  auto left = std::chrono::milliseconds(kEscTimeoutMilliseconds) - (SteadyClock::now() - lastInput_);
  auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return milliseconds > 0 ? static_cast<int>(milliseconds) : 0;
}

bool TerminalKeys::TakeRawKey(KeyEvent& key) {
  if (pending_.empty()) return false;
  auto first = static_cast<uint8_t>(pending_[0]);
  if (first != 0) {
    key = KeyEvent{first, 0, 0};
    pending_.erase(0, 1);
    return true;
  }
  // A 0 begins an extended key: the byte after it is the scan code, as DOS reads them.
  if (pending_.size() < 2 && !inputEnded_) return false;
  key = KeyEvent{0, pending_.size() < 2 ? uint8_t{0} : static_cast<uint8_t>(pending_[1]), 0};
  pending_.erase(0, 2);
  return true;
}

bool TerminalKeys::TakeKey(KeyEvent& key) {
  if (!fromTerminal_) return TakeRawKey(key);
  while (!pending_.empty()) {
    DecodedKey decoded = DecodeKey(pending_, !EscTimeoutPassed(), kind_, backspace_);
    if (decoded.outcome == DecodeOutcome::kNeedMore) return false;
    pending_.erase(0, decoded.length);
    if (decoded.outcome == DecodeOutcome::kKey) {
      key = decoded.key;
      return true;
    }
  }
  return false;
}

TerminalKeys::Input TerminalKeys::ReadInput(int milliseconds) {
  pollfd fds[2] = {{kInput, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
  int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, milliseconds);
  if (ready < 0 && errno != EINTR) return Input::kEnd;
  if (ready <= 0) return Input::kNothing;
  if (fds[1].revents & POLLIN) {
    DrainSignalWakes();
    if (onWake_ != nullptr) onWake_();
  }
  if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return Input::kNothing;
  // From a pipe only the one byte asked for is taken, so that a program started later
  // reads the rest.
  char bytes[256];
  ssize_t n = read(kInput, bytes, fromTerminal_ ? sizeof bytes : 1);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return Input::kNothing;
  if (n <= 0) return Input::kEnd;
  pending_.append(bytes, static_cast<std::size_t>(n));
  lastInput_ = SteadyClock::now();
  return Input::kBytes;
}

bool TerminalKeys::PollingRepeatedly() {
  bool repeated = lastPollWasEmpty_ && clockReadSinceLastPoll &&
                  SteadyClock::now() - lastEmptyPoll_ < kRepeatedPollInterval;
  clockReadSinceLastPoll = false;
  // With the picture switched off the program only watches for the key that lights it again.
  bool dark = lastPollWasEmpty_ && !CurrentScreen().pictureOn;
  return repeated || dark;
}

bool TerminalKeys::Poll(KeyEvent& key) {
  if (fromTerminal_) {
    if (TakeKey(key)) {
      lastPollWasEmpty_ = false;
      return true;
    }
    int wait = PollingRepeatedly() ? kRepeatedPollWaitMilliseconds : 0;
    if (!pending_.empty()) wait = std::min(wait, EscTimeoutLeft());
    if (ReadInput(wait) == Input::kEnd) EndAsInterrupted();
    if (TakeKey(key)) {
      lastPollWasEmpty_ = false;
      return true;
    }
  } else if (PollingRepeatedly()) {
    // Piped keys are not seen here; a program that polls in a loop only waits a little.
    poll(nullptr, 0, kRepeatedPollWaitMilliseconds);
  }
  lastPollWasEmpty_ = true;
  lastEmptyPoll_ = SteadyClock::now();
  return false;
}

KeyEvent TerminalKeys::Wait() {
  KeyEvent key;
  for (;;) {
    if (TakeKey(key)) break;
    int wait = pending_.empty() || !fromTerminal_ ? -1 : EscTimeoutLeft();
    if (ReadInput(wait) != Input::kEnd) continue;
    if (pending_.empty() || inputEnded_) EndAsInterrupted();
    inputEnded_ = true;  // what is left is read first
  }
  lastPollWasEmpty_ = false;
  return key;
}

}  // namespace pc
