/*
 * Joins a backend's four devices to the host's streams, programs and files, and turns the
 * environment into DOS's settings. A backend calls StopOnUnusableSettings first, then
 * InstallHostMachine, then StartHostDos. The check and the start both build their settings through
 * HostDosSettings, so they judge and use the same drives.
 */
#include "platform/machines/internal/host_dos.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos/dos.h"
#include "platform/host/host_paths.h"
#include "platform/host/printer.h"
#include "platform/host/services.h"
#include "platform/host/write.h"
#include "platform/pc/heap.h"

namespace pc {
namespace {

constexpr const char* kNoPrinterDirectory =
    "the printer's file PRN.TXT would be in the directory this program was started in, which no "
    "longer exists (set DOS_PRINTER)";

dos::Settings HostDosSettings() {
  const char* drives = std::getenv("DOS_DRIVES");
  // An unset DOS_DRIVES counts as an empty one.
  return dos::Settings{drives != nullptr ? drives : "", WorkingDirectory()};
}

}  // namespace

// The devices are held by address and must outlive the machine.
void InstallHostMachine(KeySource& keys, Clock& clock, Speaker& speaker, Display& display, bool monochrome) {
  Machine machine;
  machine.keys = &keys;
  machine.clock = &clock;
  machine.speaker = &speaker;
  machine.display = &display;
  machine.streams = &HostStreams();
  machine.programs = &HostPrograms();
  machine.files = &PosixHostFiles();
  InstallMachine(machine, monochrome);
  ResetHeap(kProgramHeapBound);
}

void StopOnUnusableSettings(bool printing) {
  dos::Settings settings = HostDosSettings();
  std::string problem = dos::DriveSettingProblem(settings, PosixHostFiles());
  const char* printer = std::getenv("DOS_PRINTER");
  // Only a program that prints, with DOS_PRINTER unset or empty and no working directory, fails
  // here; a drive problem found before keeps its own message.
  if (problem.empty() && printing && (printer == nullptr || *printer == '\0') && settings.hostWorkingDirectory.empty())
    problem = kNoPrinterDirectory;
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", ProgramMessage(problem).c_str());
    std::exit(1);
  }
}

void StartHostDos() {
  dos::Settings settings = HostDosSettings();
  const char* printer = std::getenv("DOS_PRINTER");
  // The printer is set up before DOS starts.
  ConfigureHostPrinter(printer != nullptr ? printer : "", settings.hostWorkingDirectory);
  dos::Start(settings);
}

}  // namespace pc
