// The BIOS keyboard buffer, shared by the console layer (Crt-style KeyPressed and ReadKey) and
// by DOS's key services. It holds the key stream: typed keys, and pasted texts as events of
// their own. A key is read as one code: the character code, or 0 followed on the next read by
// the scan code of an extended key.
//
// The key sources of the backends put keys into the buffer as they come. It holds 15 typed
// keys, as a PC's does; a typed key that comes while it is full is lost, without a sound (a PC
// beeps for each one, which only adds to the noise of a key held down). A pasted text is no
// typing: it goes in whole, as one event, whatever the buffer holds. A read of a single key never
// sees a paste: a paste that reaches it is dropped there and the read goes on to the next key.
// Only a line read (DOS's buffered input, the toolkit's field editor) takes a paste.
//
// A program that checks for a key between the items of long work (after every byte of a view)
// does not make the host look each time: the host is asked at most every few milliseconds,
// and between its answers a check finds what the buffer holds. A program that waits for a key
// while it watches the clock says when it next needs the clock, and sleeps until then or until
// a key comes: nothing polls.
//
// While the display cannot show the page (a terminal smaller than 80 x 25) the program's keys
// wait in the buffer: nothing is pending and a read waits until the page fits again. Keys typed
// meanwhile are offered to the notice first (small_terminal.h), which may take its way out.
//
// A typed ctrl/C is a key like any other here, and also the PC's ctrl/Break, which a terminal
// has no key of its own for: DOS's check for ctrl/C sees it wherever it stands among the keys
// typed ahead, and one that found the buffer full is not lost to that check. Inside a paste it
// is only text.
//
// The end of input (a closed pipe) is no key: a read that waits for one there ends the program
// as an interrupted program ends, unless the reader asks for the end (AwaitKey).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/machine.h"

namespace pc {

inline constexpr std::size_t kKeyBufferKeys = 15;

// How a program ends when it waits for a key at the end of its input: as an interrupted
// program ends, with the status a shell gives it.
inline constexpr int kEndOfInputStatus = 130;

// One event of the key stream: a typed key, or a pasted text (its characters in code page 437,
// control characters among them when the source left them in).
struct KeyStreamEvent {
  bool pasted = false;
  KeyEvent key;      // the key, when not pasted
  std::string text;  // the text, when pasted
};

// ---- For the key sources: keys as they come.

// A key typed on the keyboard. False when it was lost (the buffer was full) or taken by the
// notice of a small terminal.
bool KeyTyped(const KeyEvent& key);
// A pasted text, as one event.
void TextPasted(std::string_view text);
// The typed keys in the buffer, the second half of a half-read extended key not counted.
std::size_t KeysInBuffer();
// The events in the buffer: typed keys and pastes.
std::size_t EventsInBuffer();

// ---- For the programs: single keys. A paste never reaches these.

// True when a key code is ready to be read (the second half of an extended key counts). The
// host is asked at most every few milliseconds; between its answers the buffer tells. Flushes
// the screen and standard output when the host was asked and had nothing, since the program is
// then waiting.
bool KeyPending();

// Reads one key code, waiting for a key when none is pending.
uint8_t ReadKeyCode();

// Reads one whole key, waiting when none is pending (for callers that need the scan code
// and the shift state together). A half-read extended key is completed first.
KeyEvent ReadKeyEvent();

// The shift-state byte of the last key read.
uint8_t LastShiftState();

// Waits until a key can be read (with `pastesToo`, a key or a paste); false when the input has
// ended before one came, so that the reader decides how the program ends there.
bool AwaitKey(bool pastesToo);

// ---- For the programs: line reads, which take a paste too.

// True when a key or a paste is ready to be read.
bool KeyOrPastePending();
// Reads the next key or paste, waiting when there is none. A half-read extended key is
// completed first.
KeyStreamEvent ReadKeyOrPaste();

// ---- For long work that checks for a key after every item.

// How many key checks from now on are sure to find no key, for a command that checks after
// every byte of long work: the host is not asked again before they are made, at the rate the
// program has been checking. Taking them counts them as made; a command that then waits for
// the host (reads a file) takes none across the wait. 0 when a key may be there.
long TakeQuietKeyChecks();

// ---- For DOS's check for ctrl/C.

// True when a typed ctrl/C waits in the buffer, or came while the buffer was full. With
// `askHost` the host is asked for the keys that have come first, when an ask is due (at most
// every few milliseconds, as for the checks of long work), so that a check between the blocks
// of long work costs next to nothing.
bool BreakWaiting(bool askHost);
// Empties the buffer and forgets the ctrl/C, as the PC's ctrl/Break empties it before DOS's
// handler runs.
void TakeBreak();

// ---- For a program that waits for a key while it watches the clock.

// Waits until a key is pending (with `pastesToo`, a key or a paste), showing the screen first.
void WaitForKey(bool pastesToo);
// The same, but only until the time of day reads `minute`:`second` (of this hour or the next):
// true when a key (or a paste) is pending, false when the clock reads that second, or may
// (a signal woke the wait, the clock was set meanwhile).
bool WaitForKeyUntil(int minute, int second, bool pastesToo);

}  // namespace pc
