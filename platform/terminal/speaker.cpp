#include "platform/terminal/speaker.h"

namespace pc {

void TerminalSpeaker::Tone(int hertz) {
  if (hertz <= 0) {
    sounding_ = false;
    return;
  }
  if (!sounding_) display_.Bell();  // a change of pitch is the same tone going on
  sounding_ = true;
}

}  // namespace pc
