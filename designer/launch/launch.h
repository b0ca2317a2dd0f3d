// Leaving Loxtrim for a while: the compiler (key 7), a DOS shell (key 8) and the companion
// editor (keys E, e), each started and waited for, then the menu drawn again.
#pragma once

#include <cstdint>

// The outcome of the last launch: 0 success, 2 not found, 8 not enough memory, or another DOS
// error code.
extern uint16_t DosError;

void LaunchTurbo();   // key 7
void LaunchShell();   // key 8
void LaunchEditor();  // keys E, e
// Shows the outcome of the last launch on the message line; `key` is the menu key that
// started it.
void ReportDosError(char key);
