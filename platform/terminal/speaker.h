// The PC speaker on a terminal: a tone rings the terminal's bell once, as it starts.
#pragma once

#include "platform/machine.h"
#include "platform/terminal/display.h"

namespace pc {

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
