// Keys written as one string for the scripted PC's typist: a character stands for itself, an
// extended key is a zero byte and then its scan code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/keys.h"
#include "platform/testing/scripted_machine.h"

namespace typed_keys {

// An extended key inside a key string.
inline std::string Ext(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

inline const std::string kUp = Ext(pc::scan::kUp), kDown = Ext(pc::scan::kDown), kLeft = Ext(pc::scan::kLeft),
                         kRight = Ext(pc::scan::kRight), kHome = Ext(pc::scan::kHome), kEnd = Ext(pc::scan::kEnd),
                         kPgUp = Ext(pc::scan::kPgUp), kPgDn = Ext(pc::scan::kPgDn), kIns = Ext(pc::scan::kIns),
                         kDel = Ext(pc::scan::kDel), kShiftTab = Ext(pc::scan::kShiftTab),
                         kCtrlLeft = Ext(pc::scan::kCtrlLeft), kCtrlRight = Ext(pc::scan::kCtrlRight),
                         kF1 = Ext(pc::scan::kF1), kF2 = Ext(pc::scan::kF2), kF3 = Ext(pc::scan::kF3),
                         kF10 = Ext(pc::scan::kF10);
inline constexpr char kEsc[] = "\x1b";
inline constexpr char kEnter[] = "\r";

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

// Types the keys only when the program asks for them, as a user who waits for each prompt.
inline void TypeKeysWhenAsked(pc::ScriptedMachine& machine, std::string_view keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '\0' && i + 1 < keys.size()) {
      machine.TypeWhenAskedKey(pc::KeyEvent{0, static_cast<uint8_t>(keys[++i]), 0});
    } else {
      machine.TypeWhenAsked(keys.substr(i, 1));
    }
  }
}

}  // namespace typed_keys
