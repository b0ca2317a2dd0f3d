/*
 * Holds the global state record and its starting values, with the table sorted by ascending name.
 */
#include "fenox/table/sweep_state.h"

#include "fenox/services/console_services.h"

SweepStateRecord SweepState;

void SweepStateInit() {
  SweepState.dosMajor = 0;
  SweepState.driveLetters.clear();
  SweepState.viewedDrive.clear();
  SweepState.startDrive.clear();
  SweepState.viewedPath.clear();
  SweepState.fileSpec.clear();
  SweepState.sortKey = 'n';
  SweepState.menuPrinting = true;
  SweepState.pathDisplay = true;
  SweepState.ctrlZProcessing = true;
  SweepState.printerRequested = false;
  SweepState.printerActive = false;
  // The console is given the flag's address, so later code just switches the flag; it is cleared
  // first so that copying starts off.
  CopyToPrinterWhile(&SweepState.printerActive);
  SweepState.freeBytes = 0;
  SweepState.taggedBytes = 0;
  SweepState.taggedK = 0;
  SweepState.lastKey = ' ';
  SweepState.walkDirection = 'f';
}
