// The key wait that blanks the screen after a long idle time, and the shift-key flags.
#include "toolkit/key_wait.h"

#include "platform/pc/bios.h"
#include "platform/pc/clock.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"
#include "toolkit/windows.h"

int16_t BlankDelay = 300;
bool RightShift = false;
bool LeftShift = false;
bool CtrlDown = false;
bool AltDown = false;

namespace {

constexpr pc::FarPtr kCrtModeControlByte{pc::kBiosDataSegment, pc::kCrtModeControlOffset};

// Minute and second of the time of day, in seconds; the hour is not used.
int SecondsIntoHour() {
  pc::TimeOfDay now = pc::GetTimeOfDay();
  return now.minute * 60 + now.second;
}

void SetPicture(uint16_t port, bool on) {
  uint8_t mode = pc::Peek(kCrtModeControlByte);
  pc::OutPort(port, on ? static_cast<uint8_t>(mode | pc::kVideoEnableBit)
                       : static_cast<uint8_t>(mode & ~pc::kVideoEnableBit));
}

// Whether input is there for the caller: a key, or with `pastesToo` a key or a paste.
bool Pending(bool pastesToo) { return pastesToo ? pc::KeyOrPastePending() : pc::KeyPressed(); }

// Waits until input is pending; true when the picture had to be switched off meanwhile. Between
// looks at the clock it sleeps until input comes or the clock reads the second at which the
// idle time is up, and once dark until input comes.
bool WaitBlanking(uint16_t port, int16_t timeout, bool pastesToo) {
  const int start = SecondsIntoHour();
  while (!Pending(pastesToo)) {
    int now = SecondsIntoHour();
    if (now < start) now += 3600;  // the hour changed
    if (now - start >= timeout) {
      SetPicture(port, false);
      pc::WaitForKey(pastesToo);
      return true;
    }
    if (timeout >= 3600) {
      pc::WaitForKey(pastesToo);  // an idle time of an hour or more never ends
    } else {
      const int due = (start + timeout) % 3600;
      pc::WaitForKeyUntil(due / 60, due % 60, pastesToo);
    }
  }
  return false;
}

void DropPendingInput() {
  while (pc::KeyOrPastePending()) pc::ReadKeyOrPaste();
}

void WaitFor(int16_t timeout, bool pastesToo) {
  const uint16_t port = DisplayType == 'M' ? pc::kMonoModePort : pc::kColourModePort;
  for (;;) {
    if (WaitBlanking(port, timeout, pastesToo)) {
      SetPicture(port, true);
      // The key that woke the screen, and any typed while it was dark, are not for the caller.
      DropPendingInput();
    }
    if (Pending(pastesToo)) return;
  }
}

}  // namespace

void WaitKey(int16_t timeout) { WaitFor(timeout, false); }

void WaitKeyOrPaste(int16_t timeout) { WaitFor(timeout, true); }

void ReadShiftKeys() {
  RightShift = LeftShift = CtrlDown = AltDown = false;
  const uint8_t shift = pc::KeyboardShiftState();
  RightShift = (shift & pc::kRightShift) != 0;
  LeftShift = (shift & pc::kLeftShift) != 0;
  CtrlDown = (shift & pc::kCtrl) != 0;
  AltDown = (shift & pc::kAlt) != 0;
}
