// Helpers of the field editor's tests: keys written as one string, the beeps heard.
#pragma once

#include <algorithm>

#include "platform/testing/scripted_machine.h"
#include "tests/typed_keys.h"

namespace toolkit_test {

using namespace typed_keys;

// The error beeps (800 Hz, 50 ms) heard so far.
inline int ErrorBeeps(const pc::ScriptedMachine& machine) {
  return static_cast<int>(std::count_if(machine.tones.begin(), machine.tones.end(), [](const pc::ToneEvent& t) {
    return t.hertz == 800 && t.milliseconds == 50;
  }));
}

}  // namespace toolkit_test
