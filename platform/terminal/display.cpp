#include "platform/terminal/display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/host/write.h"
#include "platform/pc/small_terminal.h"
#include "platform/pc/video.h"
#include "platform/terminal/modes.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_keys.h"

namespace pc {
namespace {

constexpr int kOutput = 1;

}  // namespace

TerminalDisplay::TerminalDisplay(TerminalMode mode, ColourDepth depth, TerminalKind kind, TerminalCharset charset)
    : mode_(mode), depth_(depth), renderer_(depth, kind, charset) {
  if (mode_ == TerminalMode::kScreen) ReadTerminalSize();
}

bool TerminalDisplay::SetColourDepth(ColourDepth depth) {
  if (depth == depth_) return false;
  depth_ = depth;
  renderer_.SetColourDepth(depth);
  return true;
}

void TerminalDisplay::ReadTerminalSize() {
  winsize size{};
  if (ioctl(kOutput, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    renderer_.SetTerminalSize(size.ws_col, size.ws_row);
  } else {
    renderer_.SetTerminalSize(kScreenColumns, kScreenRows);  // a terminal that does not say
  }
}

void TerminalDisplay::Flush(const ScreenState& screen) {
  if (mode_ == TerminalMode::kTeletype) {
    // The teletype has no page: after a stop its unfinished line shows again once it waits.
    if (Streams* streams = CurrentMachine().streams; streams != nullptr && ProgramModeIsOn()) streams->ShowRetakenLine();
    return;
  }
  if (!ProgramModeIsOn()) return;
  if (TakeResizeRequest()) ReadTerminalSize();
  if (TakeRedrawRequest()) renderer_.Invalidate();
  renderer_.SetNoticeWayOut(SmallTerminalWayOut(), SmallTerminalAsks());
  out_.clear();
  renderer_.Update(screen, out_);
  if (renderer_.ShapedTheCursor()) NoteCursorShaped();
  if (out_.empty()) return;
  WriteAll(kOutput, out_);
}

bool TerminalDisplay::PageFits() { return mode_ != TerminalMode::kScreen || renderer_.PageFits(); }

void TerminalDisplay::Suspend() {
  // The other program starts on the page as the program left it (DOS has just shown it, with
  // the shell's lines), not on the user's own screen; in the terminal's own colours, which the
  // other program writes in.
  if (mode_ == TerminalMode::kScreen && ProgramModeIsOn()) {
    out_.clear();
    renderer_.ShowForAnotherProgram(CurrentScreen(), out_);
    WriteAll(kOutput, out_);
  }
  HandOverTerminal();
  SetOtherProgramRunning(true);
}

void TerminalDisplay::Resume() {
  SetOtherProgramRunning(false);
  ReenterProgramMode();
  if (mode_ != TerminalMode::kScreen) return;
  ReadTerminalSize();  // the other program may have seen a resize meant for us
  renderer_.Invalidate();
  Flush(CurrentScreen());
}

void TerminalDisplay::Bell() {
  if (mode_ == TerminalMode::kScreen || isatty(kOutput)) WriteAll(kOutput, "\a");
}

void TerminalSpeaker::Tone(int hertz) {
  if (hertz <= 0) {
    sounding_ = false;
    return;
  }
  if (!sounding_) display_.Bell();  // a change of pitch is the same tone going on
  sounding_ = true;
}

}  // namespace pc
