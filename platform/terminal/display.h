// The monitor and the speaker on a terminal. In screen mode the renderer's bytes go to
// standard output on the alternate screen; in teletype mode the program's output goes to
// standard output as it is written, and the display only hands the terminal over to other
// programs and takes it back. A tone rings the terminal's bell once, as it starts.
#pragma once

#include <string>

#include "platform/pc/machine.h"
#include "platform/pc/terminal_kind.h"
#include "platform/terminal/modes.h"
#include "platform/terminal/renderer.h"

namespace pc {

class TerminalDisplay final : public Display {
 public:
  TerminalDisplay(TerminalMode mode, ColourDepth depth, TerminalKind kind, TerminalCharset charset);

  // Another colour depth, which the terminal told late: the next flush draws the whole page
  // in it. Whether it changed.
  bool SetColourDepth(ColourDepth depth);

  void Flush(const ScreenState& screen) override;
  // In screen mode, false while the terminal is smaller than the page.
  bool PageFits() override;
  // Gives the terminal to another program in its normal mode, and takes it back with a full
  // redraw.
  void Suspend() override;
  void Resume() override;

  // Rings the terminal's bell, in order with the screen's bytes.
  void Bell();

 private:
  void ReadTerminalSize();

  TerminalMode mode_;
  ColourDepth depth_;
  Renderer renderer_;
  std::string out_;
};

class TerminalSpeaker final : public Speaker {
 public:
  explicit TerminalSpeaker(TerminalDisplay& display) : display_(display) {}
  void Tone(int hertz) override;
  void Silence() override { sounding_ = false; }

 private:
  TerminalDisplay& display_;
  bool sounding_ = false;
};

}  // namespace pc
