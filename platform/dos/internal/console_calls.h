// The console devices behind the standard handles, shared by the handle services.
#pragma once

#include <cstdint>
#include <string_view>

namespace dos {

// Forgets keys put back and line bytes not yet taken, and turns break checking off.
void ResetConsoleInput();
// DOS's check for ctrl/C at the start of a handle read or write: always for a `device` (the
// console, the printer), for a file only with break checking on (33h), which also asks the host
// for the keys that have come when an ask is due. A ctrl/C typed ends the program.
void CheckBreakAtCall(bool device);
// Standard output takes bytes again (a new run).
void ResetConsoleOutput();

// Reads from the keyboard as DOS reads the console device: a whole edited line (a paste taken
// into it as 0Ah takes one), ended by CR and LF, handed out in pieces of at most `count` bytes.
uint16_t ReadConsoleBytes(void* buffer, uint16_t count);
// Standard output, the bytes exactly as given, into its block (platform/standard_output.h);
// false once standard output has lost a write.
bool WriteConsoleBytes(std::string_view bytes);
// The printer, at once and after what standard output's block holds, so that the two keep the
// order they were written in. False when the printer cannot take them.
bool WritePrinterBytes(std::string_view bytes);

}  // namespace dos
