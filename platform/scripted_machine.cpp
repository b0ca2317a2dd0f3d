#include "platform/scripted_machine.h"

#include <algorithm>

#include "platform/dos.h"
#include "platform/heap.h"
#include "platform/host_services.h"

namespace pc {
namespace {

// Polls in a row that find no key while the program changes nothing on the page, in its output,
// its files or the clock: then it only waits for a key. The bound lies well above what a program
// polls while it works through what it read at once without showing anything (a view polls once
// for each byte of its 4096-byte blocks).
constexpr long kMaxPollsWithoutProgress = 25'000;
// Polls without a key however busy the program is meanwhile (a program that redraws while it
// waits would otherwise never end its run).
constexpr long kMaxPollsWithoutKey = 20'000'000;

ScriptedMachine* current = nullptr;

[[noreturn]] void ThrowEnd(int code, std::string_view message) {
  throw ProgramEnded{code, std::string(message)};
}

}  // namespace

ScriptedMachine::ScriptedMachine(ScriptedOptions options)
    : files(PosixHostFiles()), options_(options), now_(options.startTime) {
  Machine machine;
  machine.keys = this;
  machine.clock = this;
  machine.speaker = this;
  machine.display = this;
  machine.streams = this;
  machine.programs = this;
  machine.files = &files;
  InstallMachine(machine, options_.monochrome);
  dos::Stop();  // no drives until the test starts DOS
  ResetHeap(32768);
  SetEndHandler(&ThrowEnd);
  ObservePortWrites([this](uint16_t port, uint8_t value) { portWrites.push_back({port, value}); });
  current = this;
}

ScriptedMachine::~ScriptedMachine() {
  if (current == this) current = nullptr;
  dos::Stop();  // closes what the test left open, while the files are still there
  ObservePortWrites(nullptr);
  SetEndHandler(nullptr);
  ResetHeap(32768);
  InstallMachine(Machine{}, false);
}

void ScriptedMachine::Queue(Item::Kind kind, std::string_view characters, uint8_t shift) {
  for (char c : characters) {
    auto code = static_cast<uint8_t>(c);
    uint8_t keyShift = shift;
    // A control code typed on the keyboard is a letter with Ctrl held; Tab, Enter,
    // Backspace and Esc have keys of their own.
    if (code >= 1 && code <= 26 && code != '\t' && code != '\r' && code != '\b') keyShift |= kCtrl;
    queue_.push_back(Item{kind, KeyEvent{code, 0, keyShift}, 0});
  }
}

void ScriptedMachine::TypeAhead(std::string_view characters, uint8_t shift) {
  Queue(Item::kTypedAhead, characters, shift);
}
void ScriptedMachine::TypeAheadKey(KeyEvent key) { queue_.push_back(Item{Item::kTypedAhead, key, 0}); }
void ScriptedMachine::TypeWhenAsked(std::string_view characters, uint8_t shift) {
  Queue(Item::kWhenAsked, characters, shift);
}
void ScriptedMachine::TypeWhenAskedKey(KeyEvent key) { queue_.push_back(Item{Item::kWhenAsked, key, 0}); }
void ScriptedMachine::PressExtended(uint8_t scan, uint8_t shift) { TypeAheadKey(KeyEvent{0, scan, shift}); }
void ScriptedMachine::PressCtrl(char letter) {
  auto code = static_cast<uint8_t>((letter | 0x20) - 'a' + 1);
  TypeAheadKey(KeyEvent{code, 0, kCtrl});
}
void ScriptedMachine::IdleSeconds(int seconds) { queue_.push_back(Item{Item::kIdle, {}, seconds}); }

void ScriptedMachine::SetTime(TimeOfDay time) { now_ = time; }

void ScriptedMachine::AdvanceSeconds(int seconds) {
  long total = ((now_.hour * 60L + now_.minute) * 60L + now_.second) + seconds;
  total %= 24L * 3600L;
  if (total < 0) total += 24L * 3600L;
  now_.hour = static_cast<uint8_t>(total / 3600);
  now_.minute = static_cast<uint8_t>(total / 60 % 60);
  now_.second = static_cast<uint8_t>(total % 60);
}

ScriptedMachine::Activity ScriptedMachine::CurrentActivity(const ScreenState& screen) const {
  Activity now;
  now.cursorColumn = screen.cursorColumn;
  now.cursorRow = screen.cursorRow;
  now.cursorStart = screen.cursorStart;
  now.cursorEnd = screen.cursorEnd;
  now.pictureOn = screen.pictureOn;
  now.stdoutBytes = stdoutBytes.size();
  now.printerBytes = printerBytes.size();
  now.tones = tones.size();
  now.portWrites = portWrites.size();
  now.programStarts = programStarts.size();
  for (std::size_t call = 0; call < kHostCallKinds; ++call) now.hostCalls += files.Calls(static_cast<HostCall>(call));
  now.hundredths = ((now_.hour * 60L + now_.minute) * 60L + now_.second) * 100L + now_.hundredth;
  return now;
}

void ScriptedMachine::CountEmptyPoll() {
  const ScreenState screen = CurrentScreen();
  const Activity now = CurrentActivity(screen);
  if (now == lastActivity_ && std::equal(lastPage_.begin(), lastPage_.end(), screen.page)) {
    ++pollsWithoutProgress_;
  } else {
    lastActivity_ = now;
    std::copy(screen.page, screen.page + kPageBytes, lastPage_.begin());
    pollsWithoutProgress_ = 0;
  }
  if (pollsWithoutProgress_ > kMaxPollsWithoutProgress || ++pollsWithoutKey_ > kMaxPollsWithoutKey)
    throw ScriptExhausted("the program keeps polling for a key that the test did not type ahead");
}

void ScriptedMachine::KeyTaken() {
  pollsWithoutProgress_ = 0;
  pollsWithoutKey_ = 0;
}

bool ScriptedMachine::Poll(KeyEvent& key) {
  if (!queue_.empty() && queue_.front().kind == Item::kIdle) {
    AdvanceSeconds(queue_.front().seconds);
    queue_.pop_front();
    KeyTaken();
    return false;
  }
  if (!queue_.empty() && queue_.front().kind == Item::kTypedAhead) {
    key = queue_.front().key;
    queue_.pop_front();
    KeyTaken();
    return true;
  }
  CountEmptyPoll();
  return false;
}

KeyEvent ScriptedMachine::Wait() {
  while (!queue_.empty() && queue_.front().kind == Item::kIdle) {
    AdvanceSeconds(queue_.front().seconds);
    queue_.pop_front();
  }
  if (queue_.empty()) throw ScriptExhausted("the program reads a key that the test did not queue");
  KeyEvent key = queue_.front().key;
  queue_.pop_front();
  KeyTaken();
  return key;
}

void ScriptedMachine::Sleep(int milliseconds) {
  if (!tones.empty()) tones.back().milliseconds += milliseconds;
}

void ScriptedMachine::Tone(int hertz) { tones.push_back({hertz, 0}); }
void ScriptedMachine::Silence() { tones.push_back({0, 0}); }

bool ScriptedMachine::WritePrinter(std::string_view bytes) {
  if (printerFails) return false;
  printerBytes.append(bytes);
  return true;
}

uint16_t ScriptedMachine::Run(const std::string& hostPath, const std::vector<std::string>& arguments,
                              const std::string& hostWorkingDirectory) {
  programStarts.push_back({hostPath, arguments, hostWorkingDirectory});
  return programResult;
}

uint8_t ScriptedMachine::CharAt(int column, int row) const {
  return CurrentScreen().page[(row - 1) * 160 + (column - 1) * 2];
}

uint8_t ScriptedMachine::AttrAt(int column, int row) const {
  return CurrentScreen().page[(row - 1) * 160 + (column - 1) * 2 + 1];
}

std::string ScriptedMachine::RowText(int row, int column, int count) const {
  if (count < 0) count = kScreenColumns - column + 1;
  std::string text;
  for (int c = column; c < column + count && c <= kScreenColumns; ++c)
    text.push_back(static_cast<char>(CharAt(c, row)));
  return text;
}

}  // namespace pc
