// What only tests ask of the platform: to watch what a program does, to know what it holds,
// and the results of its tables taken whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/console_observer.h"
#include "platform/pc/terminal_kind.h"

namespace pc {

// Every port write, as OutPort takes it; an empty function watches nothing.
using PortObserver = std::function<void(uint16_t port, uint8_t value)>;
void ObservePortWrites(PortObserver observer);

// The bytes of the heap's blocks that are taken (heap.h).
std::size_t HeapInUse();

// While it lives, the platform's threads for file work (reading ahead, writing behind) take no
// job, as when no thread can be started, and only `buffers` more of their pieces can be had
// (-1: as many as memory gives), as when memory runs out.
class BackgroundTrouble {
 public:
  BackgroundTrouble(bool refuseJobs, int buffers);
  ~BackgroundTrouble();
  BackgroundTrouble(const BackgroundTrouble&) = delete;
  BackgroundTrouble& operator=(const BackgroundTrouble&) = delete;
};

// The Unicode character of the glyph of `code` (cp437.h).
char32_t Cp437CodePoint(uint8_t code);

// DOS's bytes as a terminal with the set `charset` shows them, written as a teletype, whole
// (TeletypeGlyphs, cp437.h).
std::string Cp437TeletypeText(std::string_view bytes, TerminalCharset charset = TerminalCharset::kUtf8);

}  // namespace pc

namespace dos {

// What the program reads from the console as it gets it (console_observer.h).
void ObserveConsoleInput(ConsoleInputObserver observer);

// The drive roots DOS holds open for the run: those whose paths are too long for one host call.
int HeldDriveRoots();

// The DOS names of the entries of one directory read for the first time, given its host names
// in sorted order: a valid name keeps its upper-cased form unless an earlier name took it; every
// other name gets the alias with the smallest free number, numbers handed out in the same
// order. The result is parallel to `sortedHostNames`. (The name table's first read names them
// so.)
std::vector<std::string> AssignShortNames(const std::vector<std::string>& sortedHostNames);

}  // namespace dos
