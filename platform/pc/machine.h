// The emulated PC's seams to the host: one interface per machine service.
//
// The emulation itself (video memory, console layer, BIOS keyboard buffer, DOS) is the same
// for every backend and lives in the other platform files. What differs between a real terminal
// and a test lies behind these interfaces. A backend installs itself with InstallMachine; the
// terminal backend does so at program start, the scripted backend in each test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// BIOS shift-state bits (int 16h function 02h, byte 0040h:0017h).
constexpr uint8_t kRightShift = 0x01;
constexpr uint8_t kLeftShift = 0x02;
constexpr uint8_t kCtrl = 0x04;
constexpr uint8_t kAlt = 0x08;

// One key as the BIOS keyboard buffer holds it. `ascii` is 0 for an extended key, whose
// meaning is then `scan`; `shift` is the shift-state byte that came with the key.
struct KeyEvent {
  uint8_t ascii = 0;
  uint8_t scan = 0;
  uint8_t shift = 0;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

struct TimeOfDay {
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint8_t hundredth = 0;
};

// Keys from the user, handed to the BIOS keyboard buffer as they come (keyboard.h: KeyTyped
// for a typed key, TextPasted for a pasted text), as the keyboard's interrupt does on a PC.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Hands over the keys that have come; never blocks. The end of input is no key.
  virtual void Poll() = 0;
  // Blocks until at least one key has been handed over, or until a signal asked for a redraw
  // (the terminal's size may have changed), or until the input has ended (a closed pipe).
  virtual void Wait() = 0;
  // True once the input has ended and every key that came before the end has been handed
  // over: no key can come any more, and a wait returns at once.
  virtual bool InputEnded() { return false; }
  // The same, but for at most `milliseconds`: a program that waits for a key while it watches
  // the clock.
  virtual void WaitUpTo(int milliseconds) = 0;
};

// The time of day and waiting.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay Now() = 0;
  virtual void Sleep(int milliseconds) = 0;
  // A count of nanoseconds that only grows: how long the program took between two looks.
  virtual int64_t Nanoseconds() = 0;
  // How long until the time of day next reads `minute`:`second` (of this hour or the next),
  // rounded up to the millisecond: 0 while it reads so, at most an hour.
  virtual int MillisecondsUntil(int minute, int second) = 0;
};

// The PC speaker.
class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Tone(int hertz) = 0;
  virtual void Silence() = 0;
};

// What the monitor shows; see ScreenState in video.h. Flush is called whenever the program
// waits (for a key, in a pause), before another program starts and at exit.
struct ScreenState;
class Display {
 public:
  virtual ~Display() = default;
  virtual void Flush(const ScreenState& screen) = 0;
  // False while the monitor cannot show the whole page (a terminal smaller than 80 x 25): the
  // program's keys then wait until it can.
  virtual bool PageFits() { return true; }
  // Hand the terminal over to another program in its normal mode, and take it back.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
};

// Standard output and the printer, as raw bytes.
class Streams {
 public:
  virtual ~Streams() = default;
  // 0 when every byte went out, otherwise the host's error number (ENOSPC a full disk, EPIPE
  // a closed pipe); a closed pipe never ends the program.
  virtual int WriteStdout(std::string_view bytes) = 0;
  // Standard output goes to WriteStdout in blocks; this sees each piece as the program writes
  // it, before its block goes out (the scripted machine shows it at once).
  virtual void StdoutWritten(std::string_view bytes) { (void)bytes; }
  // Returns false when the printer cannot take the bytes.
  virtual bool WritePrinter(std::string_view bytes) = 0;
  virtual bool StdinIsTerminal() = 0;
  // A line of status on the terminal after what was written last, which the next bytes of
  // standard output take away again: only where standard output is a terminal and the row has
  // room for it, never in a file, a pipe or the printer's copy. Pre: the block is handed over.
  virtual void ShowStatus(std::string_view text) { (void)text; }
  // Takes a status shown away; safe in a signal handler.
  virtual void ClearStatus() {}
  // The terminal was taken from the program and given back (a stop, then fg): the row that
  // standard output was writing shows again on a fresh line (teletype_row.h), before the next
  // bytes go out or at ShowRetakenLine, whichever comes first. Only where standard output is a
  // terminal, never into a file, a pipe or the printer's copy. Safe in a signal handler.
  virtual void TerminalRetaken() {}
  // Shows that row now, when TerminalRetaken asked for it: the program waits for a key.
  virtual void ShowRetakenLine() {}
};

// What a started program is to the host: the command interpreter (\COMMAND.COM) is started
// so that EXIT, in any letter case, ends it where the host's shell allows that.
enum class ProgramKind { kProgram, kCommandInterpreter };

// Another program started and waited for. Returns a DOS error code: 0 started and ended,
// 2 not found, 5 not executable, 8 no memory or no process.
class Programs {
 public:
  virtual ~Programs() = default;
  virtual uint16_t Run(const std::string& hostPath, const std::vector<std::string>& arguments,
                       const std::string& hostWorkingDirectory, ProgramKind kind) = 0;
};

// The words of a command line, split on blanks and tabs: the arguments of a program that is
// started directly, never through a shell.
std::vector<std::string> CommandWords(std::string_view command);

class HostFiles;  // host_files.h

// The services of the machine now running. Every pointer is set while a machine is installed.
struct Machine {
  KeySource* keys = nullptr;
  Clock* clock = nullptr;
  Speaker* speaker = nullptr;
  Display* display = nullptr;
  Streams* streams = nullptr;
  Programs* programs = nullptr;
  HostFiles* files = nullptr;
};

// Installs a machine and resets all emulated state (video memory, console, BIOS data, key
// buffer, DOS tables) to power-on values. `monochrome` chooses the adapter.
void InstallMachine(const Machine& machine, bool monochrome);
const Machine& CurrentMachine();
// The host file system of the machine now running.
HostFiles& CurrentFiles();
bool IsMonochrome();

// Ends the program: flushes the display, restores the terminal and exits with `code`. The
// scripted backend throws ProgramEnded instead, so that a test can see the end.
[[noreturn]] void EndProgram(int code);
// The same, and then prints a one-line reason on the restored terminal (standard error).
[[noreturn]] void EndProgramWithMessage(int code, std::string_view message);

// Installs the function that the two end the program with; the backends set it. It restores
// the terminal, prints the message when there is one, and does not return.
using EndHandler = void (*)(int code, std::string_view message);
void SetEndHandler(EndHandler handler);

}  // namespace pc
