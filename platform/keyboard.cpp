#include "platform/keyboard.h"

#include "platform/emulated_state.h"
#include "platform/video.h"

namespace pc {
namespace {

struct KeyboardState {
  bool haveKey = false;   // a key taken from the source and not yet read
  KeyEvent key;
  bool scanPending = false;  // the 0 of an extended key was read; its scan code comes next
  uint8_t shift = 0;
};

KeyboardState keyboard;

void RecordShift(uint8_t shift) {
  keyboard.shift = shift;
  Poke({kBiosDataSegment, 0x17}, shift);
}

}  // namespace

void ResetKeyboard() { keyboard = KeyboardState{}; }

bool KeyPending() {
  if (keyboard.scanPending || keyboard.haveKey) return true;
  KeySource* source = CurrentMachine().keys;
  if (source == nullptr) return false;
  if (source->Poll(keyboard.key)) {
    keyboard.haveKey = true;
    return true;
  }
  FlushScreen();  // the program is waiting for a key: show what it drew
  return false;
}

KeyEvent ReadKeyEvent() {
  if (keyboard.scanPending) {
    keyboard.scanPending = false;
    return keyboard.key;
  }
  if (!keyboard.haveKey) {
    FlushScreen();
    keyboard.key = CurrentMachine().keys->Wait();
  }
  keyboard.haveKey = false;
  RecordShift(keyboard.key.shift);
  return keyboard.key;
}

uint8_t ReadKeyCode() {
  if (keyboard.scanPending) {
    keyboard.scanPending = false;
    return keyboard.key.scan;
  }
  KeyEvent key = ReadKeyEvent();
  if (key.ascii == 0) {
    keyboard.scanPending = true;
    return 0;
  }
  return key.ascii;
}

uint8_t LastShiftState() { return keyboard.shift; }

}  // namespace pc
