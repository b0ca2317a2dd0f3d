/*
 * Holds the one state record and fills it: SweepStateInit sets the starting values, then the two
 * Learn functions ask DOS for the drives and the current directory. SweepStateInit must run before
 * them, because it clears what they store.
 */
#include "fenox/table/sweep_state.h"

#include "fenox/services/console_services.h"
#include "fenox/services/disk_services.h"
#include "fenox/services/string_services.h"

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
  // Passes the flag's address, not its value; SweepState is global, so the address stays valid.
  CopyToPrinterWhile(&SweepState.printerActive);
  SweepState.freeBytes = 0;
  SweepState.taggedBytes = 0;
  SweepState.taggedK = 0;
  SweepState.lastKey = ' ';
  SweepState.walkDirection = 'f';
}

void LearnDriveLetters() {
  // Selecting the drive that is already the default leaves it unchanged; the call serves to get
  // the drive count.
  int drives = SelectDrive(DefaultDrive());
  if (drives > static_cast<int>(kMaxDriveLetters)) drives = kMaxDriveLetters;
  SweepState.driveLetters.clear();
  for (int i = 0; i < drives; ++i) SweepState.driveLetters.push_back(static_cast<char>('A' + i));
}

void LearnViewedDirectory() {
  int drive = DefaultDrive();
  SweepState.viewedDrive = {static_cast<char>('A' + drive), ':'};
  SweepState.startDrive = SweepState.viewedDrive;
  // DefaultDrive counts A as 0, GetCurrentDir counts it as 1.
  GetCurrentDir(drive + 1, SweepState.viewedPath);
  AddBackslash(SweepState.viewedPath);
}
