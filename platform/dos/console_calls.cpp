// The console services: 02h display output, 05h printer output, 08h key without echo, 0Ah
// buffered line input, 0Bh key waiting, and 33h's check for ctrl/C. Keys come from the emulated
// keyboard; output goes to the machine's standard output in blocks (standard_output.h) and to
// its printer.
//
// DOS checks for ctrl/C at its key, output and printer calls, and with break checking on (33h)
// at its file reads and writes too; a ctrl/C found there ends the program as DOS's default
// handler does. The end of input, where a key is read, ends it the same way.
#include "platform/dos/internal/console_calls.h"
#include "platform/dos/console_observer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/internal/handles.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/machine.h"
#include "platform/pc/progress.h"
#include "platform/pc/standard_output.h"

namespace dos {
namespace {

constexpr uint8_t kConsoleLineMaximum = 128;
// How a program ended by ctrl/C exits, as a shell reports an interrupted program.
constexpr int kBreakExitCode = 130;
constexpr char kBell = '\a';

struct ConsoleInput {
  bool havePutBack = false;  // a code read to look ahead and given back
  uint8_t putBack = 0;
  bool putBackIsScan = false;
  bool scanNext = false;      // the last code was the 0 of an extended key
  bool dropLineFeed = false;  // a line from a file or pipe just ended at a CR
  std::string lineLeft;       // bytes of a console line read through a handle, not yet taken
  bool breakCheckEverywhere = false;  // 33h: checks for ctrl/C at the file calls too
};

ConsoleInput input;

// Standard output; false when the bytes are lost.
bool Echo(std::string_view bytes) { return pc::QueueStandardOutput(bytes); }

// DOS's default ctrl/C handler: "^C", a new line, the files closed, the program ended.
[[noreturn]] void EndOnBreak() {
  Echo("^C\r\n");
  CloseAllHandles();
  pc::EndProgram(kBreakExitCode);
}

// DOS's check for ctrl/C among the keys typed ahead. The keys that have come reach the buffer
// when the program looks for a key, and, with `askHost`, here when an ask is due: a file call
// between the blocks of long work that looks for no key itself. Output calls, which may come
// byte by byte, look only in the buffer.
void CheckBreak(bool askHost) {
  if (!pc::BreakWaiting(askHost)) return;
  pc::TakeBreak();
  EndOnBreak();
}

// The next key code, with the LF of a CR LF line end from a file or pipe dropped; false at the
// end of input.
bool NextCode(uint8_t& code, bool& isScan) {
  isScan = input.scanNext;
  if (input.havePutBack) {
    input.havePutBack = false;
    code = input.putBack;
    isScan = input.putBackIsScan;
  } else {
    if (!pc::AwaitKey(false)) return false;
    code = pc::ReadKeyCode();
  }
  if (input.dropLineFeed && !isScan) {
    input.dropLineFeed = false;
    if (code == pc::key::kLineFeed) {
      if (!pc::AwaitKey(false)) return false;
      code = pc::ReadKeyCode();
    }
  }
  input.scanNext = !isScan && code == 0;
  return true;
}

// The next key or paste of a line, with the LF of a CR LF line end from a file or pipe
// dropped. An extended key comes whole, as a key whose character code is 0. The end of input
// ends the program: the line was not finished.
pc::KeyStreamEvent NextLineEvent() {
  pc::KeyStreamEvent event;
  if (input.havePutBack) {
    input.havePutBack = false;
    event.key = input.putBackIsScan ? pc::KeyEvent{0, input.putBack, 0} : pc::KeyEvent{input.putBack, 0, 0};
  } else {
    if (!pc::AwaitKey(true)) EndOnBreak();
    event = pc::ReadKeyOrPaste();
  }
  if (input.dropLineFeed && !event.pasted) {
    input.dropLineFeed = false;
    if (event.key.ascii == pc::key::kLineFeed) {
      if (!pc::AwaitKey(true)) EndOnBreak();
      event = pc::ReadKeyOrPaste();
    }
  }
  input.scanNext = false;
  return event;
}

void PutBack(uint8_t code, bool isScan) {
  input.havePutBack = true;
  input.putBack = code;
  input.putBackIsScan = isScan;
  input.scanNext = isScan;
}

// One edit of the line being typed; false when the key ended the line.
bool EditLine(uint8_t code, uint8_t maximum, bool fromTerminal, std::string& line) {
  if (code == pc::key::kEnter || (!fromTerminal && code == pc::key::kLineFeed)) {
    Echo("\r");
    input.dropLineFeed = !fromTerminal && code == pc::key::kEnter;
    return false;
  }
  if (code == pc::key::kBackspace || code == pc::key::kCtrlBackspace) {
    if (!line.empty()) {
      line.pop_back();
      Echo("\b \b");
    }
  } else if (code == pc::key::kEsc) {
    Echo("\\\r\n");
    line.clear();
  } else if (code >= 0x20) {
    if (line.size() + 1 >= maximum) {
      Echo("\a");  // the key past the limit
    } else {
      line.push_back(static_cast<char>(code));
      Echo(std::string_view(line).substr(line.size() - 1));
    }
  }
  return true;  // other control keys are not taken into the line
}

bool PrintableInLine(char c) { return static_cast<uint8_t>(c) >= 0x20 && c != pc::key::kCtrlBackspace; }

// A pasted text in the line being typed: its printable characters as far as they fit, echoed
// as one piece, and one beep when some did not fit. Its control characters are dropped, line
// ends among them, so that only a key of the user's own ends the line.
void PasteIntoLine(std::string_view text, uint8_t maximum, std::string& line) {
  const std::size_t start = line.size();
  bool cut = false;
  for (char c : text) {
    if (!PrintableInLine(c)) continue;
    if (line.size() + 1 >= maximum) {
      cut = true;
      break;
    }
    line.push_back(c);
  }
  Echo(std::string_view(line).substr(start));
  if (cut) Echo(std::string_view(&kBell, 1));
}

}  // namespace

void ResetConsoleInput() { input = ConsoleInput{}; }

void CheckBreakAtCall(bool device) {
  if (device)
    CheckBreak(false);
  else if (input.breakCheckEverywhere)
    CheckBreak(true);
}

void SetBreakCheck(bool everywhere) { input.breakCheckEverywhere = everywhere; }

void ResetConsoleOutput() {
  pc::FlushStandardOutput();
  pc::ResetStandardOutput();
}

const std::string& StandardOutputFailure() { return pc::StandardOutputLoss(); }

void FlushConsole() { pc::FlushStandardOutput(); }

void BeginFileProgress(uint16_t handle, int passes) {
  uint64_t size = 0;
  pc::HostEntryInfo info;
  if (OpenHandle* entry = HandleEntry(handle);
      entry != nullptr && entry->kind == HandleKind::kFile && HandleFileInfo(*entry, info) == pc::HostError::kNone)
    size = info.size;
  pc::BeginProgress(size * static_cast<uint64_t>(passes > 0 ? passes : 1));
}

void AdvanceFileProgress(uint16_t bytes) { pc::AdvanceProgress(bytes); }

void EndFileProgress() { pc::EndProgress(); }

void DisplayOutput(uint8_t character) {
  CheckBreak(false);
  char byte = static_cast<char>(character);
  Echo(std::string_view(&byte, 1));
}

void PrinterOutput(uint8_t character) {
  CheckBreak(false);
  char byte = static_cast<char>(character);
  WritePrinterBytes(std::string_view(&byte, 1));
}

uint8_t ReadKeyNoEcho() {
  uint8_t code = 0;
  if (!ReadKeyNoEchoUnlessEnded(code)) EndOnBreak();
  return code;
}

bool ReadKeyNoEchoUnlessEnded(uint8_t& code) {
  CheckBreak(false);
  bool isScan = false;
  if (!NextCode(code, isScan)) return false;
  if (code == pc::key::kCtrlC && !isScan) EndOnBreak();
  if (ConsoleObserver().key) ConsoleObserver().key(code);
  return true;
}

bool KeyWaiting() {
  CheckBreak(false);
  if (input.havePutBack) return true;
  if (!pc::KeyPending()) return false;
  CheckBreak(false);  // what the host handed over when it was asked
  if (!input.dropLineFeed || input.scanNext) return true;
  // Look at the key: the LF that follows a line's CR is not a key of its own.
  input.dropLineFeed = false;
  uint8_t code = pc::ReadKeyCode();
  if (code == pc::key::kLineFeed) return pc::KeyPending();
  PutBack(code, false);
  return true;
}

long KeyChecksWithoutKey() { return input.havePutBack ? 0 : pc::TakeQuietKeyChecks(); }

void BufferedInput(uint8_t maximum, std::string& line) {
  line.clear();
  if (maximum == 0) return;
  bool fromTerminal = pc::CurrentMachine().streams->StdinIsTerminal();
  CheckBreak(false);
  for (;;) {
    pc::KeyStreamEvent event = NextLineEvent();
    if (event.pasted) {
      PasteIntoLine(event.text, maximum, line);
      continue;
    }
    const uint8_t code = event.key.ascii;
    if (code == 0) continue;  // an extended key is read whole and ignored
    if (code == pc::key::kCtrlC) EndOnBreak();
    if (!EditLine(code, maximum, fromTerminal, line)) break;
  }
  if (ConsoleObserver().line) ConsoleObserver().line(line);
}

ConsoleInputObserver& ConsoleObserver() {
  static ConsoleInputObserver observer;
  return observer;
}

uint16_t ReadConsoleBytes(void* buffer, uint16_t count) {
  if (count == 0) return 0;
  if (input.lineLeft.empty()) {
    std::string line;
    BufferedInput(kConsoleLineMaximum, line);
    Echo("\n");
    input.lineLeft = line + "\r\n";
  }
  std::size_t taken = std::min<std::size_t>(count, input.lineLeft.size());
  std::memcpy(buffer, input.lineLeft.data(), taken);
  input.lineLeft.erase(0, taken);
  return static_cast<uint16_t>(taken);
}

bool WriteConsoleBytes(std::string_view bytes) { return bytes.empty() || Echo(bytes); }

bool WritePrinterBytes(std::string_view bytes) {
  if (bytes.empty()) return true;
  // The printer takes its bytes at once, after standard output's block, so that the two keep
  // the order they were written in.
  pc::FlushStandardOutput();
  return pc::CurrentMachine().streams->WritePrinter(bytes);
}

}  // namespace dos
