// The scripted backend: a whole emulated PC for tests. Keys and pastes are queued by the test,
// the clocks are virtual and move only as the test says (the time of day when the test moves
// it, the monotonic clock by a step at each look), tones, pauses, port writes and program
// starts are recorded, standard output and the printer are captured. Files live in a
// temporary directory tree made for the test (see scripted_disk.h), reached through the host's
// files behind a fault injector (`files`) that passes every call on until a test sets a fault.
//
// Constructing a ScriptedMachine installs it (and resets all emulated state); destroying it
// uninstalls it. One exists at a time.
#pragma once

#include <array>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/teletype_row.h"
#include "platform/pc/video.h"
#include "platform/testing/faulty_host_files.h"

namespace pc {

// Thrown by EndProgram under the scripted backend.
struct ProgramEnded {
  int code;
  std::string message;
};

// Thrown when the program asks for a key that the test did not queue, or keeps polling for one
// while nothing else happens (no key taken, no change to the page, no output, no file call, no
// clock step): the test's script is shorter than the program's run.
struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ToneEvent {
  int hertz;         // 0 for a silence
  int milliseconds;  // pauses that followed the tone until the next tone or silence
};

struct PortWrite {
  uint16_t port;
  uint8_t value;
};

struct ProgramStart {
  std::string hostPath;
  std::vector<std::string> arguments;
  std::string hostWorkingDirectory;
  ProgramKind kind = ProgramKind::kProgram;
};

struct ScriptedOptions {
  bool monochrome = false;
  TimeOfDay startTime{10, 0, 0, 0};
  bool stdinIsTerminal = true;
  // How far the monotonic clock moves at each look at it. By default far enough that every
  // check for a key asks for one, as in a slow program; a few microseconds model a fast one,
  // whose checks ask at most every few milliseconds.
  int64_t nanosecondsPerClockLook = 1'000'000'000;
  // Standard output is a terminal, which may show a status line (Streams::ShowStatus).
  bool stdoutIsTerminal = false;
};

class ScriptedMachine final : public KeySource,
                              public Clock,
                              public Speaker,
                              public Display,
                              public Streams,
                              public Programs {
 public:
  explicit ScriptedMachine(ScriptedOptions options = {});
  ~ScriptedMachine() override;
  ScriptedMachine(const ScriptedMachine&) = delete;
  ScriptedMachine& operator=(const ScriptedMachine&) = delete;

  // ---- Keys. Each queued key is either typed ahead (KeyPending sees it at once, as keys
  // typed while the program works) or typed when asked (only a blocking read or a program's
  // wait for a key takes it, as a person who waits for the prompt; KeyPending does not see it).
  //
  // The typist types into the BIOS keyboard buffer (keyboard.h). A key typed ahead is typed
  // when the program looks for a key and has none to read, and also while the program pauses
  // (a beep, a delay): a key that repeats the one before it comes kRepeatMilliseconds after
  // it (a key held down), any other key kPressMilliseconds after it. Keys that find the
  // buffer full are lost. So typed-ahead keys reach a program that reads without pausing as
  // they were typed, while a key held against a program that beeps for each repeat fills the
  // buffer and loses the rest, as on a PC, and the next key pressed finds room again. With
  // standard input not a terminal nothing is typed during pauses: piped keys are read only
  // when asked.
  static constexpr int kRepeatMilliseconds = 40;  // a key held down repeats 25 times a second
  static constexpr int kPressMilliseconds = 200;  // a quick typist presses 5 keys a second
  void TypeAhead(std::string_view characters, uint8_t shift = 0);
  void TypeAheadKey(KeyEvent key);
  void TypeWhenAsked(std::string_view characters, uint8_t shift = 0);
  void TypeWhenAskedKey(KeyEvent key);
  // An extended key (function, cursor and Alt keys), typed ahead.
  void PressExtended(uint8_t scan, uint8_t shift = 0);
  // A control code typed as Ctrl+letter (1..26), typed ahead, with Ctrl held.
  void PressCtrl(char letter);
  // Moves the virtual clock at this point of the key queue: when the program polls for a key,
  // or waits for one with a limit, and finds this mark at the head, the clock moves on by
  // `seconds` and the mark is gone. A wait without a limit passes over the marks to the key.
  void IdleSeconds(int seconds);
  // A text pasted into the terminal at this point of the key queue, typed ahead: it comes
  // whole, as one event, whatever the buffer holds (its characters in code page 437).
  void Paste(std::string_view text);
  // The same, pasted only when the program waits for a key (while it waits at a prompt).
  void PasteWhenAsked(std::string_view text);
  // The input ends here (a closed pipe, the end of a file): no key comes, and a wait for one
  // returns without a key (keyboard.h says how the program then ends).
  void EndOfInput();
  // The user stops the program (TSTP) and brings it back with fg at this point of the key
  // queue, while it waits for a key: the terminal is taken from it and given back
  // (Streams::TerminalRetaken), with what standard output showed in its row drawn again on a
  // fresh line where standard output is a terminal.
  void StopAndContinue();
  // The user resizes the terminal at this point of the key queue: when the program looks for
  // a key (or waits for one) and finds this mark at the head.
  void ResizeTerminal(int columns, int rows);
  std::size_t KeysLeft() const { return queue_.size(); }

  // ---- The terminal's size, 80 x 25 until set; smaller, the page does not fit.
  void SetTerminalSize(int columns, int rows);

  // ---- The clock.
  void SetTime(TimeOfDay time);
  void AdvanceSeconds(int seconds);
  // Moves the monotonic clock on: the time the program's work took.
  void AdvanceNanoseconds(int64_t nanoseconds) { nanoseconds_ += nanoseconds; }
  TimeOfDay Time() const { return now_; }

  // ---- What was recorded.
  std::vector<ToneEvent> tones;
  std::vector<PortWrite> portWrites;  // filled by OutPort while this machine is installed
  std::vector<ProgramStart> programStarts;
  // Standard output as the program wrote it: each piece shows at once, and a block that the
  // host refuses in part takes its refused bytes away again.
  std::string stdoutBytes;
  std::string printerBytes;
  int flushes = 0;
  int stdoutWrites = 0;  // the blocks handed to the host
  // The status lines a terminal showed, and how often one was taken away by a call of its own.
  std::vector<std::string> statusLines;
  int statusesCleared = 0;
  int keyAsks = 0;       // polls and waits of the key source
  std::vector<int> limitedWaits;  // the milliseconds of each wait with a limit
  uint16_t programResult = 0;  // what the next Run answers
  bool printerFails = false;   // WritePrinter refuses
  // Standard output takes this many bytes more, then answers stdoutError for every write.
  std::size_t stdoutRoom = static_cast<std::size_t>(-1);
  int stdoutError = ENOSPC;  // a full disk

  // ---- The host's files as the machine reaches them; faults are set here.
  FaultyHostFiles files;

  // ---- The page, read back.
  uint8_t CharAt(int column, int row) const;
  uint8_t AttrAt(int column, int row) const;
  // The characters of a row from `column` on, `count` cells (to the end of the row by default).
  std::string RowText(int row, int column = 1, int count = -1) const;
  ScreenState Screen() const { return CurrentScreen(); }

  // ---- KeySource, Clock, Speaker, Display, Streams, Programs.
  void Poll() override;
  void Wait() override;
  void WaitUpTo(int milliseconds) override;
  bool InputEnded() override { return !queue_.empty() && queue_.front().kind == Item::kEndOfInput; }
  TimeOfDay Now() override { return now_; }
  void Sleep(int milliseconds) override;
  int64_t Nanoseconds() override;
  int MillisecondsUntil(int minute, int second) override;
  void Tone(int hertz) override;
  void Silence() override;
  void Flush(const ScreenState&) override {
    ++flushes;
    ShowRetakenLine();
  }
  bool PageFits() override { return columns_ >= kScreenColumns && rows_ >= kScreenRows; }
  void Suspend() override {}
  void Resume() override {}
  int WriteStdout(std::string_view bytes) override;
  void StdoutWritten(std::string_view bytes) override;
  bool WritePrinter(std::string_view bytes) override;
  bool StdinIsTerminal() override { return options_.stdinIsTerminal; }
  void ShowStatus(std::string_view text) override {
    if (options_.stdoutIsTerminal) statusLines.emplace_back(text);
  }
  void ClearStatus() override { ++statusesCleared; }
  void TerminalRetaken() override { retaken_ = options_.stdoutIsTerminal; }
  void ShowRetakenLine() override;
  uint16_t Run(const std::string& hostPath, const std::vector<std::string>& arguments,
               const std::string& hostWorkingDirectory, ProgramKind kind) override;

 private:
  struct Item {
    enum Kind { kTypedAhead, kWhenAsked, kIdle, kPaste, kPasteWhenAsked, kResize, kEndOfInput, kStop };
    Kind kind = kTypedAhead;
    KeyEvent key;
    int seconds = 0;
    std::string text;  // kPaste
    int columns = 0;   // kResize
    int rows = 0;
  };
  void Queue(Item::Kind kind, std::string_view characters, uint8_t shift);
  void QueueKey(Item::Kind kind, KeyEvent key);
  bool TypedAheadNext() const;
  // Takes the head of the queue and does what it says: a key typed, a text pasted, the
  // terminal resized or the clock moved on.
  void TakeHead();
  // The typist goes on typing while the program pauses.
  void TypeDuringPause(int milliseconds);
  // What a program can change while it polls, besides the page; the same activity and page at
  // two polls mean that the program did nothing between them.
  struct Activity {
    int cursorColumn = 0, cursorRow = 0;
    uint8_t cursorStart = 0, cursorEnd = 0;
    bool pictureOn = false;
    std::size_t stdoutBytes = 0, printerBytes = 0, tones = 0, portWrites = 0, programStarts = 0;
    long hostCalls = 0;
    long hundredths = 0;  // the time of day
    bool operator==(const Activity&) const = default;
  };
  Activity CurrentActivity(const ScreenState& screen) const;
  // Called for a poll that finds no key: ends the script once the program only polls.
  void CountEmptyPoll();
  void KeyTaken();

  ScriptedOptions options_;
  std::deque<Item> queue_;
  TimeOfDay now_;
  int typingMilliseconds_ = 0;  // since the typist's last key, while the program pauses
  bool typedBefore_ = false;    // a key was typed, and it was lastTyped_
  KeyEvent lastTyped_;
  int columns_ = kScreenColumns;
  int rows_ = kScreenRows;
  Activity lastActivity_;
  std::array<uint8_t, kPageBytes> lastPage_{};
  long pollsWithoutProgress_ = 0;
  long pollsWithoutKey_ = 0;
  int waitsAtEnd_ = 0;
  int64_t nanoseconds_ = 0;            // the monotonic clock
  std::size_t stdoutUnwritten_ = 0;    // the last bytes of stdoutBytes, not yet in a block written
  TeletypeRow row_;                    // the terminal's row that standard output writes
  bool retaken_ = false;               // that row is to be drawn again
};

}  // namespace pc
