/*
 * Queues typed and pasted keys in one deque and hands them out whole or as single codes. KeyTyped
 * and TextPasted append at the back, and the reads take from the front after polling the key
 * source. ReadKeyCode and ReadKeyEvent share scanPending, so a key half read by one is finished by
 * whichever is called next.
 */
#include "platform/keyboard.h"

#include <deque>

#include "platform/pc/emulated_state.h"
#include "platform/small_terminal.h"
#include "platform/video.h"

namespace pc {
namespace {

struct BufferedKey {
  KeyEvent key;
  bool pasted;
};

struct KeyboardState {
  std::deque<BufferedKey> buffer;
  bool scanPending = false;  // the 0 of an extended key was read; its scan code comes next
  uint8_t pendingScan = 0;
  uint8_t shift = 0;
  bool lastPasted = false;
};

KeyboardState keyboard;

// Mirrors the state into the BIOS data area, where a program may peek at it.
void RecordShift(uint8_t shift) {
  keyboard.shift = shift;
  Poke({kBiosDataSegment, 0x17}, shift);
}

bool PageFits() {
  Display* display = CurrentMachine().display;
  // Without a display the page counts as fitting. A check that succeeds also withdraws the
  // notice's open question.
  if (display == nullptr || display->PageFits()) {
    SmallTerminalPageFits();
    return true;
  }
  return false;
}

// Lets the key source hand over what has come.
void PollSource() {
  if (KeySource* source = CurrentMachine().keys) source->Poll();
}

// A key is in the buffer and the program may have it.
bool KeyReadable() {
  // Evaluated even when the buffer is empty, because PageFits also resets the notice.
  const bool fits = PageFits();
  return fits && !keyboard.buffer.empty();
}

}  // namespace

void ResetKeyboard() { keyboard = KeyboardState{}; }

bool KeyTyped(const KeyEvent& key) {
  // The notice sees the key before the capacity check, so it can be answered even with a full
  // buffer.
  if (!PageFits() && SmallTerminalTakesKey(key)) return false;
  if (keyboard.buffer.size() >= kKeyBufferKeys) return false;
  keyboard.buffer.push_back(BufferedKey{key, false});
  return true;
}

void TextPasted(std::string_view text) {
  for (char c : text) keyboard.buffer.push_back(BufferedKey{KeyEvent{static_cast<uint8_t>(c), 0, 0}, true});
}

std::size_t KeysInBuffer() { return keyboard.buffer.size(); }

bool KeyPending() {
  if (keyboard.scanPending) return true;
  PollSource();
  if (KeyReadable()) return true;
  FlushScreen();  // the program is waiting for a key: show what it drew
  return false;
}

KeyEvent ReadKeyEvent() {
  if (keyboard.scanPending) {
    keyboard.scanPending = false;
    return KeyEvent{0, keyboard.pendingScan, keyboard.shift};
  }
  PollSource();
  // Wait can return without a readable key, after a redraw signal or when the page still does not
  // fit, so each round checks and flushes again.
  while (!KeyReadable()) {
    FlushScreen();
    CurrentMachine().keys->Wait();
  }
  const BufferedKey next = keyboard.buffer.front();
  keyboard.buffer.pop_front();
  keyboard.lastPasted = next.pasted;
  RecordShift(next.key.shift);
  return next.key;
}

uint8_t ReadKeyCode() {
  if (keyboard.scanPending) {
    keyboard.scanPending = false;
    return keyboard.pendingScan;
  }
  KeyEvent key = ReadKeyEvent();
  // An extended key with scan code 72 returns 0 now and 72 on the next call.
  if (key.ascii == 0) {
    keyboard.scanPending = true;
    keyboard.pendingScan = key.scan;
    return 0;
  }
  return key.ascii;
}

uint8_t LastShiftState() { return keyboard.shift; }

bool LastKeyWasPasted() { return keyboard.lastPasted; }

bool PasteWaiting() {
  if (keyboard.scanPending) return false;
  PollSource();
  return KeyReadable() && keyboard.buffer.front().pasted;
}

std::string TakePastedText() {
  std::string text;
  if (!PasteWaiting()) return text;
  while (!keyboard.buffer.empty() && keyboard.buffer.front().pasted) {
    text.push_back(static_cast<char>(keyboard.buffer.front().key.ascii));
    keyboard.buffer.pop_front();
  }
  // These keys bypass ReadKeyEvent, so the flag is set here; the shift state stays that of the
  // last key read singly.
  keyboard.lastPasted = true;
  return text;
}

}  // namespace pc
