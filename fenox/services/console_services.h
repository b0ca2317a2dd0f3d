// FENOX's console: output with its copy to the printer, keys, line input, one-key answers and
// the pause-or-stop test of long listings. Each routine is one DOS call or a short series.
#pragma once

#include <string>
#include <string_view>

// Longest line ReadLine lets the user type.
inline constexpr std::size_t kMaxLineLength = 77;

// The flag that copies the console's output to the printer while it is on: the sweep's state
// hands in its printerActive. Without a flag nothing is copied.
void CopyToPrinterWhile(const bool* flag);

// One character through DOS display output; '\n' goes as CR LF. A copy goes to the printer
// while the printer flag is on.
void PutChar(char c);
// One character to the printer alone, unchanged (form feeds).
void PrinterChar(char c);
// A string with one DOS write to standard output, each '\n' written as LF CR; while the
// printer flag is on, the same bytes with one more write to the printer.
void PutString(std::string_view text);

// One key without echo; an extended key is 0 and then its scan code on the next call. Keys of
// a pasted text are passed over by both.
char GetKey();
bool KeyWaiting();
// DOS buffered line input of at most 77 characters with DOS's editing and echo, then CR LF.
void ReadLine(std::string& line);
// Shows `prompt` and reads keys, upper-cased, until one is among `answers`; every other key
// rings the bell. The accepted key is returned without echo.
char AskChoice(std::string_view prompt, std::string_view answers);
// Between the items of a long output: true to end it. A key other than CR or Esc pauses until
// the next key.
bool CheckAbort();

// Standard output that loses a write (a full disk, a closed pipe) ends FENOX at once, with
// one line on standard error and status 74; nothing that the user could not see is done.
// True once a write to standard output was lost.
bool OutputLost();
// Ends FENOX as above when a write was lost; otherwise nothing.
void EndIfOutputLost();
// While held, a lost write does not end FENOX, so that a copy under way can stop as a key
// stops it and remove its partial target first; it then calls EndIfOutputLost.
void HoldOutputLoss(bool hold);
