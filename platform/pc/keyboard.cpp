#include "platform/pc/keyboard.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "platform/pc/internal/emulated_state.h"
#include "platform/pc/keys.h"
#include "platform/pc/small_terminal.h"
#include "platform/pc/video.h"

namespace pc {
namespace {

// The checks of long work ask the host for keys at most this often.
constexpr int64_t kAskIntervalNanoseconds = 2'000'000;
// Checks granted as quiet to a command that checks after every byte last about this long, at
// the rate it has been checking.
constexpr int64_t kQuietSpanNanoseconds = 250'000;
// A grant at most doubles from one to the next (and this many more), so that a command that
// suddenly checks much less often still sees a key soon; and it never passes the most.
constexpr long kQuietGrowth = 64;
constexpr long kMostQuietChecks = 1L << 20;

struct KeyboardState {
  std::deque<KeyStreamEvent> buffer;
  std::size_t typedKeys = 0;
  bool scanPending = false;  // the 0 of an extended key was read; its scan code comes next
  uint8_t pendingScan = 0;
  uint8_t shift = 0;
  bool breakLost = false;  // a ctrl/C came while the buffer was full
};

// When the host was asked for keys, and how often the program checks for them.
struct Asking {
  bool asked = false;  // lastAsk holds a time; false after a read, so that the next check asks
  int64_t lastAsk = 0;
  long lastGrant = 0;         // the quiet checks last granted
  bool looked = false;        // lastLook holds a time
  int64_t lastLook = 0;       // when the last grant was made
  long checksSinceLook = 0;   // the checks made since, the granted ones counted as made
  bool lookedSinceBreakCheck = false;  // the program checked for a key itself meanwhile
};

KeyboardState keyboard;
Asking asking;

// Mirrors the state into the BIOS data area, where a program may peek at it.
void RecordShift(uint8_t shift) {
  keyboard.shift = shift;
  Poke({kBiosDataSegment, 0x17}, shift);
}

bool PageFits() {
  Display* display = CurrentMachine().display;
  // Without a display the page counts as fitting. A check that succeeds also withdraws the
  // notice's open question.
  if (display == nullptr || display->PageFits()) {
    SmallTerminalPageFits();
    return true;
  }
  return false;
}

// The program is about to read what the buffer holds: its next check asks the host again, and
// the rate of its checks is measured afresh.
void KeyFound() {
  asking.asked = false;
  asking.looked = false;
  asking.lastGrant = 0;
}

// Something is in the buffer and the program may have it; a paste at its head is dropped
// first unless `pastesToo`.
bool Readable(bool pastesToo) {
  if (!PageFits()) return false;
  if (!pastesToo)
    while (!keyboard.buffer.empty() && keyboard.buffer.front().pasted) keyboard.buffer.pop_front();
  return !keyboard.buffer.empty();
}

bool IsBreak(const KeyStreamEvent& event) { return !event.pasted && event.key.ascii == key::kCtrlC; }

// The end of input where the program waits for a key: it ends as an interrupted program does.
[[noreturn]] void EndAtEndOfInput() { EndProgram(kEndOfInputStatus); }

// Whether the host is due to be asked for keys by a check between the items of long work.
bool AskDue(Clock* clock, int64_t now) {
  return clock == nullptr || !asking.asked || now - asking.lastAsk >= kAskIntervalNanoseconds;
}

// The host was just asked for keys: the buffer tells whether any came.
bool Asked(bool pastesToo) {
  Clock* clock = CurrentMachine().clock;
  asking.asked = true;
  asking.lastAsk = clock != nullptr ? clock->Nanoseconds() : 0;
  if (Readable(pastesToo)) {
    KeyFound();
    return true;
  }
  FlushScreen();  // the program is waiting for a key: show what it made
  return false;
}

// A check for a key: the buffer, then the host when it is due.
bool LookForKey(bool pastesToo) {
  ++asking.checksSinceLook;
  asking.lookedSinceBreakCheck = true;
  if (Readable(pastesToo)) {
    KeyFound();
    return true;
  }
  Clock* clock = CurrentMachine().clock;
  KeySource* source = CurrentMachine().keys;
  if (source == nullptr) return false;
  if (!AskDue(clock, clock != nullptr ? clock->Nanoseconds() : 0))
    return false;  // asked a moment ago: the buffer tells
  source->Poll();
  return Asked(pastesToo);
}

// Waits until an event can be read; false at the end of input.
bool AwaitEvent(bool pastesToo) {
  KeySource* source = CurrentMachine().keys;
  while (!Readable(pastesToo)) {
    if (source->InputEnded()) return false;
    FlushScreen();
    source->Wait();
  }
  return true;
}

// The next event for a read, waiting for one; pastes are passed over unless `pastesToo`.
KeyStreamEvent NextEvent(bool pastesToo) {
  if (!AwaitEvent(pastesToo)) EndAtEndOfInput();
  KeyStreamEvent next = std::move(keyboard.buffer.front());
  keyboard.buffer.pop_front();
  if (!next.pasted) {
    --keyboard.typedKeys;
    RecordShift(next.key.shift);
  }
  KeyFound();
  return next;
}

}  // namespace

void ResetKeyboard() {
  keyboard = KeyboardState{};
  asking = Asking{};
}

bool KeyTyped(const KeyEvent& key) {
  if (!PageFits() && SmallTerminalTakesKey(key)) return false;
  if (keyboard.typedKeys >= kKeyBufferKeys) {
    if (key.ascii == key::kCtrlC) keyboard.breakLost = true;
    return false;
  }
  keyboard.buffer.push_back(KeyStreamEvent{false, key, {}});
  ++keyboard.typedKeys;
  return true;
}

void TextPasted(std::string_view text) {
  keyboard.buffer.push_back(KeyStreamEvent{true, {}, std::string(text)});
}

std::size_t KeysInBuffer() { return keyboard.typedKeys; }

std::size_t EventsInBuffer() { return keyboard.buffer.size(); }

bool KeyPending() { return keyboard.scanPending || LookForKey(false); }

bool KeyOrPastePending() { return keyboard.scanPending || LookForKey(true); }

bool AwaitKey(bool pastesToo) { return keyboard.scanPending || AwaitEvent(pastesToo); }

KeyEvent ReadKeyEvent() {
  if (keyboard.scanPending) {
    keyboard.scanPending = false;
    return KeyEvent{0, keyboard.pendingScan, keyboard.shift};
  }
  return NextEvent(false).key;
}

uint8_t ReadKeyCode() {
  if (keyboard.scanPending) {
    keyboard.scanPending = false;
    return keyboard.pendingScan;
  }
  KeyEvent key = ReadKeyEvent();
  // An extended key with scan code 72 returns 0 now and 72 on the next call.
  if (key.ascii == 0) {
    keyboard.scanPending = true;
    keyboard.pendingScan = key.scan;
    return 0;
  }
  return key.ascii;
}

KeyStreamEvent ReadKeyOrPaste() {
  if (keyboard.scanPending) {
    keyboard.scanPending = false;
    return KeyStreamEvent{false, KeyEvent{0, keyboard.pendingScan, keyboard.shift}, {}};
  }
  return NextEvent(true);
}

uint8_t LastShiftState() { return keyboard.shift; }

long TakeQuietKeyChecks() {
  Clock* clock = CurrentMachine().clock;
  if (keyboard.scanPending || !keyboard.buffer.empty() || clock == nullptr || !asking.asked) return 0;
  const int64_t now = clock->Nanoseconds();
  const int64_t untilAsk = asking.lastAsk + kAskIntervalNanoseconds - now;
  long grant = 0;
  if (asking.looked && untilAsk > 0) {
    // As many checks as the program makes in a short while, at the rate it made them since the
    // last grant.
    const int64_t elapsed = std::max<int64_t>(now - asking.lastLook, 1);
    const double rate = static_cast<double>(asking.checksSinceLook) / static_cast<double>(elapsed);
    const double wanted = rate * static_cast<double>(std::min(kQuietSpanNanoseconds, untilAsk));
    const long most = std::min(2 * asking.lastGrant + kQuietGrowth, kMostQuietChecks);
    grant = static_cast<long>(std::min(wanted, static_cast<double>(most)));
  }
  asking.lastGrant = grant;
  asking.looked = true;
  asking.lastLook = now;
  asking.checksSinceLook = grant;
  return grant;
}

void WaitForKey(bool pastesToo) {
  if (!AwaitKey(pastesToo)) EndAtEndOfInput();
  KeyFound();
}

bool WaitForKeyUntil(int minute, int second, bool pastesToo) {
  if (keyboard.scanPending) return true;
  if (Readable(pastesToo)) {
    KeyFound();
    return true;
  }
  KeySource* source = CurrentMachine().keys;
  if (source->InputEnded()) EndAtEndOfInput();
  FlushScreen();
  const int milliseconds = CurrentMachine().clock->MillisecondsUntil(minute, second);
  if (milliseconds <= 0) return false;  // the clock reads it already
  source->WaitUpTo(milliseconds);
  return Asked(pastesToo);
}

bool BreakWaiting(bool askHost) {
  auto typed = [] {
    return keyboard.breakLost || std::any_of(keyboard.buffer.begin(), keyboard.buffer.end(), IsBreak);
  };
  if (typed() || !askHost) return typed();
  // Work that checks for keys itself asks the host often enough: only work that does not (a
  // checksum's blocks) is asked for here.
  if (std::exchange(asking.lookedSinceBreakCheck, false)) return false;
  Clock* clock = CurrentMachine().clock;
  KeySource* source = CurrentMachine().keys;
  const int64_t now = clock != nullptr ? clock->Nanoseconds() : 0;
  if (source == nullptr || !AskDue(clock, now)) return false;
  source->Poll();
  asking.asked = true;
  asking.lastAsk = now;
  return typed();
}

void TakeBreak() {
  keyboard.buffer.clear();
  keyboard.typedKeys = 0;
  keyboard.scanPending = false;
  keyboard.breakLost = false;
  KeyFound();
}


}  // namespace pc
