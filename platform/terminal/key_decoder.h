// The keyboard decoder: terminal input bytes to PC keys, as the BIOS keyboard buffer holds
// them (a character code, or 0 and a scan code, with the shift state that came with the key).
//
// It knows the forms that xterm, VTE terminals, tmux and the Linux console send: plain bytes,
// CSI and SS3 sequences with xterm's modifier parameters, xterm's modifyOtherKeys
// (CSI 27;m;k~) and the CSI k;m u form, Esc-prefixed keys as Alt, and UTF-8 characters that
// code page 437 has. Answers a terminal sends to a query (device attributes, control strings)
// are no keys and are dropped. The decoder is pure: it looks only at the bytes it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/pc/machine.h"
#include "platform/pc/terminal_kind.h"

namespace pc {

enum class DecodeOutcome {
  kKey,       // `key` is a key; `length` bytes made it
  kDropped,   // the first `length` bytes are an unknown or malformed sequence, to be dropped
  kNeedMore,  // the bytes begin a sequence that is not complete yet
};

struct DecodedKey {
  DecodeOutcome outcome = DecodeOutcome::kNeedMore;
  std::size_t length = 0;
  KeyEvent key;
};

// What the two backspace bytes mean on this terminal. The byte that the tty's erase setting
// (VERASE) names is the Backspace key; DEL beside an erase of BS is Ctrl+Backspace; BS beside
// an erase of DEL is Ctrl+Backspace where the terminal sends Ctrl+letters in forms of their
// own (the screen's keyboard protocols), and Ctrl+H, as a PC reads it, where it does not.
struct BackspaceBytes {
  uint8_t erase = 0x7F;
  bool ctrlLettersTold = true;
};

// Decodes the key at the start of `input`. `moreMayCome` is true while further bytes may still
// belong to the same key; once the short Esc timeout has passed without more, the caller asks
// again with false: a lone Esc is then the Esc key, Esc and one character an Alt key, and an
// unfinished sequence is dropped. With false the outcome is never kNeedMore.
// Pre: `input` is not empty.
DecodedKey DecodeKey(std::string_view input, bool moreMayCome,
                     TerminalKind kind = TerminalKind::kXterm, BackspaceBytes backspace = {});

// How long the decoder's caller waits for the rest of a sequence after an Esc.
constexpr int kEscTimeoutMilliseconds = 50;

}  // namespace pc
