// The toolkit's start and end: its state set up at program start and released at the end.
#include "platform/pc/bios.h"
#include "platform/pc/video.h"
#include "toolkit/field_edit.h"
#include "toolkit/key_wait.h"
#include "toolkit/internal/window_drawing.h"
#include "toolkit/windows.h"

char DisplayType = 'C';
pc::FarPtr VideoPtr{pc::kColourSegment, 0};

namespace {

// Equipment word bits 4-5: the initial video mode; both set is 80 x 25 monochrome.
constexpr uint16_t kInitialVideoModeBits = 0x30;

void ResetWindows() {
  for (WinDef& w : WinTable) w = WinDef{};
  CurWin = kWholeScreen;
  WinStack = nullptr;
}

void ResetEditorSettings() {
  InsertOn = false;
  ClickOn = false;
  BlankDelay = 300;
  RightShift = LeftShift = CtrlDown = AltDown = false;
}

}  // namespace

void ToolkitInit() {
  LX_ScreenLLBase = nullptr;
  LX_ScreenObjLL = nullptr;
  MaskChars.Clear();
  AbandonKeys.Clear();
  for (bool& flag : LX_RiteFlag) flag = false;
  SetFieldBounds();
  if ((pc::EquipmentList() & kInitialVideoModeBits) == kInitialVideoModeBits) {
    VideoPtr = pc::FarPtr{pc::kMonoSegment, 0};
    DisplayType = 'M';
  } else {
    VideoPtr = pc::FarPtr{pc::kColourSegment, 0};
    DisplayType = 'C';
  }
  // A fresh start also for a run that follows another in the same process (tests).
  ResetWindows();
  ResetEditorSettings();
}

void ToolkitDone() {
  WinCloseAll();
  FreeScreenObjects();
}
