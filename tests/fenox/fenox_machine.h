// What the tests of FENOX's services share: a scripted PC with a disk of its own and DOS
// started on it (FenoxMachine), the console's line ends spelled out, DOS dates and times.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "fenox/services/console_services.h"
#include "platform/pc/heap.h"
#include "platform/testing/scripted_disk.h"
#include "platform/testing/scripted_machine.h"

namespace fenox_test {

// Free space that every fixture disk reports, so that the totals line is the same everywhere.
inline constexpr uint64_t kFixtureFreeBytes = 1048576;

// What PutString writes for `text`: every '\n' as LF then CR.
inline std::string Out(std::string_view text) {
  std::string bytes;
  for (char c : text) {
    if (c == '\n')
      bytes += "\n\r";
    else
      bytes.push_back(c);
  }
  return bytes;
}

// What a line typed at ReadLine leaves on standard output: its echo, DOS's CR, then CR LF.
inline std::string TypedLine(std::string_view line) { return std::string(line) + "\r\r\n"; }

// A DOS date word and time word.
inline uint16_t DosDate(int year, int month, int day) {
  return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
}
inline uint16_t DosTime(int hour, int minute, int second = 0) {
  return static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2);
}

// A scripted PC with a temporary disk and DOS started with C: at the disk's root, for FENOX's
// services: a fresh heap, the fixture's free space and a printer flag of its own. The disk
// outlives the machine, which closes what DOS still holds open when it goes.
struct FenoxMachine {
  pc::ScriptedDisk disk;
  pc::ScriptedMachine machine;
  // The console copies its output to the printer while this is on.
  bool printerOn = false;

  explicit FenoxMachine(pc::ScriptedOptions options = {}) : machine(options) {
    pc::ResetHeap(60 * 1024);
    CopyToPrinterWhile(&printerOn);
    machine.files.LimitDiskSpace(kFixtureFreeBytes);
    StartDos();
  }
  ~FenoxMachine() { CopyToPrinterWhile(nullptr); }

  // Starts DOS afresh with the drives as `drives` maps them, in `workingDirectory`.
  void StartDos(std::string_view drives = "C=", std::string_view workingDirectory = "") {
    disk.StartDos(drives, workingDirectory);
  }
};

}  // namespace fenox_test
