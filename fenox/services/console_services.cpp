#include "fenox/services/console_services.h"

#include <cstdint>

#include "fenox/services/string_services.h"
#include "platform/dos/dos.h"
#include "platform/pc/ascii.h"
#include "platform/pc/keys.h"
#include "platform/pc/machine.h"
#include "platform/pc/standard_output.h"

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kBell = '\a';

// Room of the output buffer; a longer text makes it grow, so nothing is ever cut.
constexpr std::size_t kOutputBufferSize = 510;
// The most one DOS write call moves.
constexpr std::size_t kLargestWrite = 0xFFFF;

// The program's name in its line on standard error.
constexpr std::string_view kProgramName = "fenox";

// The flag of the printer copy; nothing is copied without one.
const bool* printerFlag = nullptr;

bool CopyingToPrinter() { return printerFlag != nullptr && *printerFlag; }

// A copy under way holds the end for a lost output until it has removed its partial target.
bool outputLossHeld = false;

// Whether a write was lost, as far as the blocks handed over so far tell.
bool OutputLostSoFar() { return !dos::StandardOutputFailure().empty(); }

[[noreturn]] void EndForLostOutput() {
  pc::EndProgramWithMessage(pc::kStatusOutputLost, pc::OutputLostMessage(kProgramName, dos::StandardOutputFailure()));
}

// The first lost write to standard output ends FENOX, unless a copy holds the end back.
void AfterOutput() {
  if (!outputLossHeld && OutputLostSoFar()) EndForLostOutput();
}

// Before a key or a line is read: what was written goes out, and a lost write ends FENOX, so
// that no key typed at a prompt the user could not see is acted on.
void BeforeInput() {
  dos::FlushConsole();
  AfterOutput();
}

void WriteHandle(uint16_t handle, std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t piece = bytes.size() < kLargestWrite ? bytes.size() : kLargestWrite;
    uint16_t done = 0;
    dos::WriteFile(handle, bytes.data(), static_cast<uint16_t>(piece), done);
    bytes.remove_prefix(piece);
  }
}

void DisplayWithLineEnd(char c) {
  if (c == '\n') {
    dos::DisplayOutput(kCarriageReturn);
    dos::DisplayOutput(kLineFeed);
  } else {
    dos::DisplayOutput(static_cast<uint8_t>(c));
  }
}

void PrinterWithLineEnd(char c) {
  if (c == '\n') {
    dos::PrinterOutput(kCarriageReturn);
    dos::PrinterOutput(kLineFeed);
  } else {
    dos::PrinterOutput(static_cast<uint8_t>(c));
  }
}

void DropWaitingKeys() {
  while (dos::KeyWaiting()) dos::ReadKeyNoEcho();
}

bool EndsOutput(char key) { return key == pc::key::kEnter || key == pc::key::kEsc; }

}  // namespace

void CopyToPrinterWhile(const bool* flag) { printerFlag = flag; }

void PutChar(char c) {
  DisplayWithLineEnd(c);
  if (CopyingToPrinter()) PrinterWithLineEnd(c);
  AfterOutput();
}

void PrinterChar(char c) { dos::PrinterOutput(static_cast<uint8_t>(c)); }

void PutBytes(std::string_view bytes) {
  WriteHandle(dos::kStdout, bytes);
  if (CopyingToPrinter()) WriteHandle(dos::kStdprn, bytes);
  AfterOutput();
}

void FlushConsole() { dos::FlushConsole(); }

void ProgressBegin(int handle, int passes) { dos::BeginFileProgress(static_cast<uint16_t>(handle), passes); }

void ProgressAdvance(int bytes) { dos::AdvanceFileProgress(static_cast<uint16_t>(bytes < 0 ? 0 : bytes)); }

void ProgressEnd() { dos::EndFileProgress(); }

std::string ConsoleText(std::string_view text) {
  std::string bytes;
  bytes.reserve(kOutputBufferSize);
  for (char c : text) {
    if (c == '\n') {
      bytes.push_back(kLineFeed);
      bytes.push_back(kCarriageReturn);
    } else {
      bytes.push_back(c);
    }
  }
  return bytes;
}

void PutString(std::string_view text) {
  const std::string buffer = ConsoleText(text);
  WriteHandle(dos::kStdout, buffer);
  if (CopyingToPrinter()) WriteHandle(dos::kStdprn, buffer);
  AfterOutput();
}

char GetKey() {
  BeforeInput();
  return static_cast<char>(dos::ReadKeyNoEcho());
}

bool GetKeyUnlessEnded(char& key) {
  BeforeInput();
  uint8_t code = 0;
  if (!dos::ReadKeyNoEchoUnlessEnded(code)) return false;
  key = static_cast<char>(code);
  return true;
}

bool KeyWaiting() { return dos::KeyWaiting(); }

void ReadLine(std::string& line) {
  BeforeInput();
  dos::BufferedInput(static_cast<uint8_t>(kMaxLineLength + 1), line);
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
  dos::DisplayOutput(kCarriageReturn);
  dos::DisplayOutput(kLineFeed);
  BeforeInput();  // a line typed where its echo was lost is not acted on
}

char AskChoice(std::string_view prompt, std::string_view answers) {
  PutString(prompt);
  for (;;) {
    char key = pc::AsciiUpper(GetKey());
    if (answers.find(key) != std::string_view::npos) return key;
    PutChar(kBell);
  }
}

void SetBreakChecking(bool everywhere) { dos::SetBreakCheck(everywhere); }

bool OutputLost() {
  dos::FlushConsole();
  return OutputLostSoFar();
}

void EndIfOutputLost() {
  if (OutputLost()) EndForLostOutput();
}

void HoldOutputLoss(bool hold) { outputLossHeld = hold; }

bool CheckAbort() {
  if (!KeyWaiting()) return false;
  char key = GetKey();
  if (key == pc::key::kCtrlQ || key == pc::key::kCtrlS) return false;
  if (EndsOutput(key)) {
    DropWaitingKeys();
    return true;
  }
  return EndsOutput(GetKey());
}

long AbortChecksWithoutKey() { return dos::KeyChecksWithoutKey(); }
