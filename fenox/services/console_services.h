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
// The bytes PutString writes for `text`: each '\n' as LF CR.
std::string ConsoleText(std::string_view text);
// Bytes exactly as given with one DOS write, and the same to the printer while its flag is on:
// what PutChar and PutString write, gathered by a command that writes much (a view, a dump).
void PutBytes(std::string_view bytes);
// Hands what was written to the host now, before long work (a checksum, a view): the console
// goes out in blocks, which otherwise wait until FENOX waits for a key.
void FlushConsole();
// How far long work on an open file is, on a terminal only (after half a second, taken away by
// the next output): it begins going `passes` times through the file, goes on by `bytes`, ends.
void ProgressBegin(int handle, int passes);
void ProgressAdvance(int bytes);
void ProgressEnd();

// One key without echo; an extended key is 0 and then its scan code on the next call. A
// pasted text is no key: both pass it over. Before a key is read, what was written goes out,
// and a lost write ends FENOX (OutputLost).
char GetKey();
// GetKey where the end of piped input ends FENOX otherwise than ctrl/C does (at the command
// prompt); false there, with no key read. GetKey takes the end of input for a ctrl/C.
bool GetKeyUnlessEnded(char& key);
bool KeyWaiting();
// DOS buffered line input of at most 77 characters with DOS's editing and echo, then CR LF. A
// pasted text goes into the line without its control characters; a key ends the line.
void ReadLine(std::string& line);
// Shows `prompt` and reads keys, upper-cased, until one is among `answers`; every other key
// rings the bell. The accepted key is returned without echo.
char AskChoice(std::string_view prompt, std::string_view answers);
// DOS's break checking (33h): on, a ctrl/C typed ends FENOX at the file calls too, between the
// blocks of long work (a checksum, a view, a copy), and not only at its key and output calls.
void SetBreakChecking(bool everywhere);
// Between the items of a long output: true to end it. A key other than CR or Esc pauses until
// the next key.
bool CheckAbort();
// How many CheckAbort calls from now on are sure to find no key and return false: the host is
// asked for keys at most every few milliseconds. A command that checks after every byte skips
// that many; taking them counts them as made.
long AbortChecksWithoutKey();

// Standard output that loses a write (a full disk, a closed pipe) ends FENOX at once, with
// one line on standard error and status 74; nothing that the user could not see is done.
// True once a write to standard output was lost; what was written goes out first, so that
// the answer holds for all of it.
bool OutputLost();
// Ends FENOX as above when a write was lost; otherwise nothing.
void EndIfOutputLost();
// While held, a lost write does not end FENOX, so that a copy under way can stop as a key
// stops it and remove its partial target first; it then calls EndIfOutputLost.
void HoldOutputLoss(bool hold);
