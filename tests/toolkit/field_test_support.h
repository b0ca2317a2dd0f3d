// Helpers of the field editor's tests: keys written as one string, the beeps heard.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/scripted_machine.h"

namespace toolkit_test {

// An extended key inside a key string: a zero byte and then the scan code.
inline std::string Ext(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

inline const std::string kHome = Ext(71), kEnd = Ext(79), kLeft = Ext(75), kRight = Ext(77),
                         kUp = Ext(72), kDown = Ext(80), kIns = Ext(82), kDel = Ext(83),
                         kShiftTab = Ext(15), kCtrlLeft = Ext(115), kCtrlRight = Ext(116),
                         kF1 = Ext(59), kPgDn = Ext(81);

// Types the keys ahead, as a user who types faster than the program reads.
inline void TypeKeys(pc::ScriptedMachine& machine, std::string_view keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '\0' && i + 1 < keys.size()) {
      machine.PressExtended(static_cast<uint8_t>(keys[++i]));
    } else {
      machine.TypeAhead(keys.substr(i, 1));
    }
  }
}

// The error beeps (800 Hz, 50 ms) heard so far.
inline int ErrorBeeps(const pc::ScriptedMachine& machine) {
  return static_cast<int>(std::count_if(machine.tones.begin(), machine.tones.end(), [](const pc::ToneEvent& t) {
    return t.hertz == 800 && t.milliseconds == 50;
  }));
}

}  // namespace toolkit_test
