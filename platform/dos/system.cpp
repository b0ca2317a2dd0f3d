// The start and end of a program run under DOS, and the services on the program itself: 2Ch
// time of day and 4Ch terminate.
#include "platform/dos/dos.h"
#include "platform/dos/internal/console_calls.h"
#include "platform/dos/internal/directory.h"
#include "platform/dos/internal/drives.h"
#include "platform/dos/internal/handles.h"
#include "platform/dos/internal/search.h"
#include "platform/pc/clock.h"

namespace dos {
namespace {

Version reportedVersion{3, 30};

}  // namespace

void Start(const Settings& settings) {
  reportedVersion = settings.version;
  ResetHandles();
  ResetSearches();
  ResetConsoleInput();
  ResetConsoleOutput();
  ForgetDirectories();
  ResetDrives(settings);
}

void Stop() {
  CloseAllHandles();
  ResetSearches();
  ResetConsoleInput();
  ResetConsoleOutput();
  ForgetDrives();
  // The directory tables are left to the system, which frees a program's memory at its end far
  // faster than a million names given back one by one; the next run's start forgets them.
}

Version GetVersion() { return reportedVersion; }

pc::TimeOfDay GetTime() { return pc::GetTimeOfDay(); }

void Terminate(uint8_t code) {
  CloseAllHandles();  // as DOS closes a program's files when it ends
  pc::EndProgram(code);
}

}  // namespace dos
