#include "platform/testing/scripted_machine.h"

#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/host/replacement.h"
#include "platform/host/services.h"
#include "platform/pc/heap.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/testing/hooks.h"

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
// Waits at the end of the input: a program that reads there ends, so more than a few mean that
// it waits on for ever.
constexpr int kMostWaitsAtEnd = 100;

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
  AskUmaskAgain();
  dos::Stop();  // no drives until the test starts DOS
  ResetHeap(kProgramHeapBound);
  SetEndHandler(&ThrowEnd);
  ObservePortWrites([this](uint16_t port, uint8_t value) { portWrites.push_back({port, value}); });
  current = this;
}

ScriptedMachine::~ScriptedMachine() {
  if (current == this) current = nullptr;
  dos::Stop();  // closes what the test left open, while the files are still there
  ObservePortWrites(nullptr);
  SetEndHandler(nullptr);
  ResetHeap(kProgramHeapBound);
  InstallMachine(Machine{}, false);
}

void ScriptedMachine::Queue(Item::Kind kind, std::string_view characters, uint8_t shift) {
  for (char c : characters) {
    auto code = static_cast<uint8_t>(c);
    uint8_t keyShift = shift;
    // A control code typed on the keyboard is a letter with Ctrl held; Tab, Enter,
    // Backspace and Esc have keys of their own.
    if (code >= key::kCtrlA && code <= key::kCtrlZ && code != key::kTab && code != key::kEnter &&
        code != key::kBackspace)
      keyShift |= kCtrl;
    QueueKey(kind, KeyEvent{code, 0, keyShift});
  }
}

void ScriptedMachine::QueueKey(Item::Kind kind, KeyEvent key) {
  Item item;
  item.kind = kind;
  item.key = key;
  queue_.push_back(item);
}

void ScriptedMachine::TypeAhead(std::string_view characters, uint8_t shift) {
  Queue(Item::kTypedAhead, characters, shift);
}
void ScriptedMachine::TypeAheadKey(KeyEvent key) { QueueKey(Item::kTypedAhead, key); }
void ScriptedMachine::TypeWhenAsked(std::string_view characters, uint8_t shift) {
  Queue(Item::kWhenAsked, characters, shift);
}
void ScriptedMachine::TypeWhenAskedKey(KeyEvent key) { QueueKey(Item::kWhenAsked, key); }
void ScriptedMachine::PressExtended(uint8_t scan, uint8_t shift) { TypeAheadKey(KeyEvent{0, scan, shift}); }
void ScriptedMachine::PressCtrl(char letter) {
  auto code = static_cast<uint8_t>(key::kCtrlA + ((letter | 0x20) - 'a'));
  TypeAheadKey(KeyEvent{code, 0, kCtrl});
}
void ScriptedMachine::IdleSeconds(int seconds) {
  Item idle;
  idle.kind = Item::kIdle;
  idle.seconds = seconds;
  queue_.push_back(idle);
}
void ScriptedMachine::Paste(std::string_view text) {
  Item paste;
  paste.kind = Item::kPaste;
  paste.text = text;
  queue_.push_back(paste);
}
void ScriptedMachine::PasteWhenAsked(std::string_view text) {
  Item paste;
  paste.kind = Item::kPasteWhenAsked;
  paste.text = text;
  queue_.push_back(paste);
}
void ScriptedMachine::EndOfInput() {
  Item end;
  end.kind = Item::kEndOfInput;
  queue_.push_back(end);
}
void ScriptedMachine::StopAndContinue() {
  Item stop;
  stop.kind = Item::kStop;
  queue_.push_back(stop);
}
void ScriptedMachine::ResizeTerminal(int columns, int rows) {
  Item resize;
  resize.kind = Item::kResize;
  resize.columns = columns;
  resize.rows = rows;
  queue_.push_back(resize);
}

void ScriptedMachine::SetTerminalSize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
}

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

bool ScriptedMachine::TypedAheadNext() const {
  return !queue_.empty() && (queue_.front().kind == Item::kTypedAhead || queue_.front().kind == Item::kPaste);
}

void ScriptedMachine::TakeHead() {
  const Item item = queue_.front();
  queue_.pop_front();
  KeyTaken();
  switch (item.kind) {
    case Item::kTypedAhead:
    case Item::kWhenAsked:
      KeyTyped(item.key);
      typedBefore_ = true;
      lastTyped_ = item.key;
      break;
    case Item::kPaste:
    case Item::kPasteWhenAsked:
      TextPasted(item.text);
      typedBefore_ = false;
      break;
    case Item::kEndOfInput:
      break;  // never taken: the input stays at its end
    case Item::kIdle:
      AdvanceSeconds(item.seconds);
      break;
    case Item::kResize:
      SetTerminalSize(item.columns, item.rows);
      break;
    case Item::kStop:
      TerminalRetaken();
      break;
  }
}

void ScriptedMachine::Poll() {
  ++keyAsks;
  // The typist waits while the program has a key to read.
  if (EventsInBuffer() > 0 && PageFits()) return;
  const Item::Kind head = queue_.empty() ? Item::kWhenAsked : queue_.front().kind;
  const bool comes = head != Item::kWhenAsked && head != Item::kPasteWhenAsked && head != Item::kEndOfInput &&
                     head != Item::kStop;
  if (comes) {
    typingMilliseconds_ = 0;
    TakeHead();
    return;
  }
  CountEmptyPoll();
}

void ScriptedMachine::Wait() {
  ++keyAsks;
  while (!queue_.empty() && queue_.front().kind == Item::kIdle) TakeHead();
  if (queue_.empty()) throw ScriptExhausted("the program reads a key that the test did not queue");
  if (queue_.front().kind == Item::kEndOfInput) {
    if (++waitsAtEnd_ > kMostWaitsAtEnd) throw ScriptExhausted("the program waits on at the end of its input");
    return;
  }
  typingMilliseconds_ = 0;
  TakeHead();
}

void ScriptedMachine::WaitUpTo(int milliseconds) {
  limitedWaits.push_back(milliseconds);
  ++keyAsks;
  // The program waits for the user: what is typed when asked comes now too, and a mark of idle
  // time moves the clock on as the wait's limit would.
  if (EventsInBuffer() > 0 && PageFits()) return;
  // The clock moves only at the test's marks: with none left the limit never comes.
  if (queue_.empty()) throw ScriptExhausted("the program waits for a key that the test did not queue");
  if (queue_.front().kind == Item::kEndOfInput) EndProgram(kEndOfInputStatus);
  typingMilliseconds_ = 0;
  TakeHead();
}

int ScriptedMachine::MillisecondsUntil(int minute, int second) {
  int seconds = (minute * 60 + second - (now_.minute * 60 + now_.second)) % 3600;
  if (seconds < 0) seconds += 3600;
  return seconds == 0 ? 0 : seconds * 1000 - now_.hundredth * 10;
}

int64_t ScriptedMachine::Nanoseconds() {
  nanoseconds_ += options_.nanosecondsPerClockLook;
  return nanoseconds_;
}

void ScriptedMachine::TypeDuringPause(int milliseconds) {
  if (!options_.stdinIsTerminal) return;
  typingMilliseconds_ += milliseconds;
  while (TypedAheadNext()) {
    const Item& next = queue_.front();
    const bool repeat = typedBefore_ && next.kind == Item::kTypedAhead && next.key == lastTyped_;
    const int after = repeat ? kRepeatMilliseconds : kPressMilliseconds;
    if (typingMilliseconds_ < after) break;
    typingMilliseconds_ -= after;
    TakeHead();
  }
  if (!TypedAheadNext()) typingMilliseconds_ = 0;  // the typist has nothing to type ahead
}

void ScriptedMachine::Sleep(int milliseconds) {
  if (!tones.empty()) tones.back().milliseconds += milliseconds;
  TypeDuringPause(milliseconds);
}

void ScriptedMachine::Tone(int hertz) { tones.push_back({hertz, 0}); }
void ScriptedMachine::Silence() { tones.push_back({0, 0}); }

void ScriptedMachine::StdoutWritten(std::string_view bytes) {
  if (options_.stdoutIsTerminal) {
    ShowRetakenLine();
    row_.Written(bytes, kScreenColumns);
  }
  stdoutBytes.append(bytes);
  stdoutUnwritten_ += bytes.size();
}

void ScriptedMachine::ShowRetakenLine() {
  if (!retaken_) return;
  retaken_ = false;
  if (row_.Empty()) return;
  char redraw[TeletypeRow::kMostRedrawBytes];
  stdoutBytes.append(redraw, row_.Redraw(kScreenColumns, redraw));
}

int ScriptedMachine::WriteStdout(std::string_view bytes) {
  ++stdoutWrites;
  std::size_t taken = bytes.size() < stdoutRoom ? bytes.size() : stdoutRoom;
  stdoutRoom -= taken;
  // A block's bytes showed as they were written, and what the host refused of them goes again;
  // bytes written here directly show now.
  const std::size_t shown = std::min(stdoutUnwritten_, bytes.size());
  stdoutUnwritten_ -= shown;
  if (taken >= shown)
    stdoutBytes.append(bytes.substr(shown, taken - shown));
  else
    stdoutBytes.resize(stdoutBytes.size() - std::min(shown - taken, stdoutBytes.size()));
  return taken < bytes.size() ? stdoutError : 0;
}

bool ScriptedMachine::WritePrinter(std::string_view bytes) {
  if (printerFails) return false;
  printerBytes.append(bytes);
  return true;
}

uint16_t ScriptedMachine::Run(const std::string& hostPath, const std::vector<std::string>& arguments,
                              const std::string& hostWorkingDirectory, ProgramKind kind) {
  programStarts.push_back({hostPath, arguments, hostWorkingDirectory, kind});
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
