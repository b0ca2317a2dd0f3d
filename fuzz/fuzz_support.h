// What the fuzz targets share: a check that stops the run with its reason, a reader of fuzz
// input, and a key source over the scripted PC that looks at the program before every key it
// reads and ends a run as soon as the typed keys are spent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/machine.h"
#include "platform/testing/scripted_machine.h"

namespace fuzz {

// A broken promise of the program: the fuzzer reports the input that broke it.
inline void Check(bool condition, const char* promise) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}

// Takes bytes off the front of the fuzz input; past its end every byte reads as 0.
class Input {
 public:
  Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return offset_ < size_ ? data_[offset_++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
  // The bytes not yet taken.
  std::string_view Rest() const {
    return offset_ < size_ ? std::string_view(reinterpret_cast<const char*>(data_ + offset_), size_ - offset_)
                           : std::string_view();
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

// The scripted machine's keys, with `beforeRead` (when set) run each time the program asks for
// one, once for all the polls of one wait. A program that keeps polling once every typed key is spent has nothing
// more to do in this run: the run ends with ScriptExhausted after a thousand empty polls in a row,
// long before the scripted machine's own limit.
class WatchedKeys final : public pc::KeySource {
 public:
  explicit WatchedKeys(pc::ScriptedMachine& machine) : machine_(machine) {}

  std::function<void()> beforeRead;

  void Poll() override {
    Look();
    const std::size_t left = machine_.KeysLeft();
    machine_.Poll();
    if (machine_.KeysLeft() != left) {
      emptyPolls_ = 0;
      looked_ = false;
      return;
    }
    if (pc::KeysInBuffer() > 0) return;  // the program has a key to read
    const int limit = machine_.KeysLeft() == 0 ? kSpentAfterEmptyPolls : kBusyAfterEmptyPolls;
    if (++emptyPolls_ > limit) throw pc::ScriptExhausted("the fuzz input's keys are spent or never asked for");
  }

  void Wait() override {
    Look();
    looked_ = false;
    machine_.Wait();
  }

  void WaitUpTo(int milliseconds) override {
    Look();
    looked_ = false;
    machine_.WaitUpTo(milliseconds);
  }

 private:
  // Once for each key: the polls of one wait see the same program.
  void Look() {
    if (looked_ || !beforeRead) return;
    looked_ = true;
    beforeRead();
  }

  static constexpr int kSpentAfterEmptyPolls = 1000;
  // Keys typed only when asked never reach a program that keeps polling.
  static constexpr int kBusyAfterEmptyPolls = 100000;
  pc::ScriptedMachine& machine_;
  int emptyPolls_ = 0;
  bool looked_ = false;
};

// Puts `keys` in the place of the scripted machine's own key queue reader. Call it right after
// the machine is made: installing resets the page, the console and the keyboard.
inline void InstallKeys(pc::ScriptedMachine& machine, pc::KeySource& keys, bool monochrome = false) {
  pc::Machine installed;
  installed.keys = &keys;
  installed.clock = &machine;
  installed.speaker = &machine;
  installed.display = &machine;
  installed.streams = &machine;
  installed.programs = &machine;
  installed.files = &machine.files;
  pc::InstallMachine(installed, monochrome);
}

// How the keys of a fuzz input are typed: all ahead (the program's polls see them at once), or
// each when the program waits for a key, except one after kPressedDuringWork, which is typed
// ahead, as a key pressed while the program works.
enum class Typing { kAhead, kWhenAsked };
inline constexpr uint8_t kPressedDuringWork = 0xFF;

// Queues the keys of a fuzz input: a 0 and the byte after it are an extended key (its scan
// code); a 0 followed by 0 is the next byte typed with Ctrl held; any other byte is that
// character. At most `limit` keys, so that one run stays short.
inline void TypeKeys(pc::ScriptedMachine& machine, std::string_view bytes, std::size_t limit,
                     Typing typing = Typing::kAhead) {
  std::size_t keys = 0;
  bool ahead = typing == Typing::kAhead;
  auto queue = [&](pc::KeyEvent key) {
    if (ahead) {
      machine.TypeAheadKey(key);
    } else {
      machine.TypeWhenAskedKey(key);
    }
    ahead = typing == Typing::kAhead;
  };
  for (std::size_t i = 0; i < bytes.size() && keys < limit; ++i) {
    const auto code = static_cast<uint8_t>(bytes[i]);
    if (typing == Typing::kWhenAsked && code == kPressedDuringWork) {
      ahead = true;
      continue;
    }
    ++keys;
    if (code != 0) {
      // A control code typed on the keyboard is a letter with Ctrl held, as the machine queues it.
      const bool ctrlLetter = code >= pc::key::kCtrlA && code <= pc::key::kCtrlZ && code != pc::key::kTab &&
                              code != pc::key::kEnter && code != pc::key::kBackspace;
      queue(pc::KeyEvent{code, 0, ctrlLetter ? pc::kCtrl : uint8_t{0}});
      continue;
    }
    const auto scan = static_cast<uint8_t>(i + 1 < bytes.size() ? bytes[++i] : 0);
    if (scan != 0) {
      queue(pc::KeyEvent{0, scan, 0});
      continue;
    }
    const auto ctrlCode = static_cast<uint8_t>(i + 1 < bytes.size() ? bytes[++i] : pc::key::kEnter);
    queue(pc::KeyEvent{ctrlCode, 0, pc::kCtrl});
  }
}

}  // namespace fuzz
