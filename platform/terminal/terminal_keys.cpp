#include "platform/terminal/terminal_keys.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <string_view>
#include <unistd.h>

#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/video.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/query.h"
#include "platform/terminal/signals.h"

namespace pc {
namespace {

constexpr int kInput = 0;

// A poll takes at most this many reads of what the terminal has sent, so that a flood of
// input cannot keep the program from running.
constexpr int kMostReadsPerPoll = 64;

// The terminal's bracketed paste: what it sends before and after a pasted text.
constexpr char kEscByte = '\x1B';
constexpr std::string_view kPasteStart = "\x1B[200~";
constexpr std::string_view kPasteEnd = "\x1B[201~";
// The longest paste taken: far more than any field or line holds.
constexpr std::size_t kLongestPaste = 4096;

using SteadyClock = std::chrono::steady_clock;

}  // namespace

TerminalKeys::TerminalKeys(bool fromTerminal, TerminalKind kind, void (*onWake)(), BackspaceBytes backspace)
    : fromTerminal_(fromTerminal), kind_(kind), backspace_(backspace), onWake_(onWake) {}

bool TerminalKeys::EscTimeoutPassed() const {
  return SteadyClock::now() - lastInput_ >= std::chrono::milliseconds(kEscTimeoutMilliseconds);
}

int TerminalKeys::EscTimeoutLeft() const {
  auto left = std::chrono::milliseconds(kEscTimeoutMilliseconds) - (SteadyClock::now() - lastInput_);
  auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return milliseconds > 0 ? static_cast<int>(milliseconds) : 0;
}

bool TerminalKeys::TakeRawKey() {
  if (pending_.empty()) return false;
  auto first = static_cast<uint8_t>(pending_[0]);
  if (first != 0) {
    KeyTyped(KeyEvent{first, 0, 0});
    pending_.erase(0, 1);
    return true;
  }
  // A 0 begins an extended key: the byte after it is the scan code, as DOS reads them.
  if (pending_.size() < 2 && !inputEnded_) return false;
  KeyTyped(KeyEvent{0, pending_.size() < 2 ? uint8_t{0} : static_cast<uint8_t>(pending_[1]), 0});
  pending_.erase(0, 2);
  return true;
}

bool TerminalKeys::TakePaste() {
  while (!pending_.empty()) {
    if (pending_[0] == kEscByte) {
      if (std::string_view(pending_).starts_with(kPasteEnd)) {
        pending_.erase(0, kPasteEnd.size());
        inPaste_ = false;
        TextPasted(pasted_);
        pasted_.clear();
        return true;
      }
      if (kPasteEnd.starts_with(pending_)) return false;  // the end is still coming
      pending_.erase(0, 1);  // an Esc inside a paste is no key
      continue;
    }
    // The characters up to the next Esc; one cut short by an Esc is complete as it is.
    std::string_view text(pending_);
    const std::size_t esc = text.find(kEscByte);
    text = text.substr(0, esc);
    DecodedKey decoded = DecodeKey(text, esc == std::string_view::npos && !inputEnded_, kind_, backspace_);
    if (decoded.outcome == DecodeOutcome::kNeedMore) return false;
    pending_.erase(0, decoded.length);
    const KeyEvent& key = decoded.key;
    const bool character = decoded.outcome == DecodeOutcome::kKey && key.scan == 0 &&
                           key.ascii >= 0x20 && key.ascii != key::kCtrlBackspace;
    if (character && pasted_.size() < kLongestPaste) pasted_.push_back(static_cast<char>(key.ascii));
  }
  return false;
}

bool TerminalKeys::TakeKey() {
  while (!pending_.empty()) {
    if (inPaste_) return TakePaste();
    if (std::string_view(pending_).starts_with(kPasteStart)) {
      pending_.erase(0, kPasteStart.size());
      inPaste_ = true;
      continue;
    }
    DecodedKey decoded = DecodeKey(pending_, !EscTimeoutPassed() && !inputEnded_, kind_, backspace_);
    if (decoded.outcome == DecodeOutcome::kNeedMore) return false;
    if (decoded.outcome == DecodeOutcome::kDropped) TakeTerminalAnswer(std::string_view(pending_).substr(0, decoded.length));
    pending_.erase(0, decoded.length);
    if (decoded.outcome == DecodeOutcome::kKey) {
      KeyTyped(decoded.key);
      return true;
    }
  }
  return false;
}

bool TerminalKeys::HandOver() {
  bool any = false;
  while (fromTerminal_ ? TakeKey() : TakeRawKey()) any = true;
  return any;
}

TerminalKeys::Input TerminalKeys::ReadInput(int milliseconds) {
  pollfd fds[2] = {{kInput, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
  int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, milliseconds);
  if (ready < 0 && errno != EINTR) return Input::kEnd;
  if (ready <= 0) return Input::kNothing;
  bool woken = false;
  if (fds[1].revents & POLLIN) {
    DrainSignalWakes();
    if (onWake_ != nullptr) onWake_();
    woken = true;
  }
  const Input nothing = woken ? Input::kWoken : Input::kNothing;
  if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return nothing;
  // From a pipe only the one byte asked for is taken, so that a program started later
  // reads the rest.
  char bytes[256];
  ssize_t n = read(kInput, bytes, fromTerminal_ ? sizeof bytes : 1);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return nothing;
  if (n <= 0) return Input::kEnd;
  pending_.append(bytes, static_cast<std::size_t>(n));
  lastInput_ = SteadyClock::now();
  return woken ? Input::kWoken : Input::kBytes;
}

TerminalKeys::Input TerminalKeys::ReadAllInput(int milliseconds) {
  Input first = ReadInput(milliseconds);
  for (int reads = 1; first != Input::kEnd && first != Input::kNothing && reads < kMostReadsPerPoll; ++reads) {
    Input more = ReadInput(0);
    if (more == Input::kEnd) return more;
    if (more == Input::kNothing) break;
  }
  return first;
}

void TerminalKeys::PollPipe() {
  if (EventsInBuffer() > 0) return;  // a key waits already: the rest stay in the pipe
  while (!TakeRawKey()) {
    if (inputEnded_) return;
    Input input = ReadInput(0);
    if (input == Input::kEnd) {
      inputEnded_ = true;  // no key: the program ends when it waits for one
    } else if (input != Input::kBytes) {
      return;
    }
  }
}

void TerminalKeys::Poll() {
  if (!fromTerminal_) {
    PollPipe();
    return;
  }
  HandOver();  // what an Esc timeout held back
  if (!inputEnded_ && ReadAllInput(0) == Input::kEnd) inputEnded_ = true;
  HandOver();
}

void TerminalKeys::WaitForKeys(int milliseconds) {
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (HandOver() || allTaken_) return;
    int wait = -1;
    if (milliseconds >= 0) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
      if (left <= 0) return;
      wait = static_cast<int>(left);
    }
    if (fromTerminal_ && !pending_.empty() && !inPaste_) wait = wait < 0 ? EscTimeoutLeft() : std::min(wait, EscTimeoutLeft());
    Input input = ReadInput(wait);
    if (input == Input::kWoken) {
      HandOver();
      return;
    }
    if (input != Input::kEnd) continue;
    if (pending_.empty() || inputEnded_) {
      allTaken_ = true;  // the bytes that complete no key are dropped
      pending_.clear();
      return;
    }
    inputEnded_ = true;  // what is left is read first
  }
}

bool TerminalKeys::InputEnded() { return allTaken_; }

void TerminalKeys::Wait() { WaitForKeys(-1); }

void TerminalKeys::WaitUpTo(int milliseconds) { WaitForKeys(milliseconds < 0 ? 0 : milliseconds); }

}  // namespace pc
