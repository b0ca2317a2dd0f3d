/*
 * Gives tests a way into the internals of the pc and dos layers: it sets observers and background
 * faults kept there, reads counters, and turns code page 437 text and host names into forms a test
 * can compare.
 */
#include "platform/testing/hooks.h"

#include <unordered_set>
#include <utility>

#include "platform/dos/dos_names.h"
#include "platform/dos/internal/drives.h"
#include "platform/host/internal/io_workers.h"
#include "platform/pc/cp437.h"
#include "platform/pc/internal/heap_arena.h"
#include "platform/pc/internal/port_observer.h"

namespace pc {

void ObservePortWrites(PortObserver observer) { PortWriteObserver() = std::move(observer); }

std::size_t HeapInUse() { return TheArena().inUse; }

BackgroundTrouble::BackgroundTrouble(bool refuseJobs, int buffers) {
  TheBackgroundFaults().refuseJobs = refuseJobs;
  TheBackgroundFaults().buffersLeft = buffers;
}

// Sets fixed values, not those found at construction, so two of these can't be nested: the end of
// the inner one lifts the outer one's trouble as well.
BackgroundTrouble::~BackgroundTrouble() {
  TheBackgroundFaults().refuseJobs = false;
  TheBackgroundFaults().buffersLeft = -1;
}

char32_t Cp437CodePoint(uint8_t code) {
  std::string_view glyph = Cp437Glyph(code);
  // Goes through unsigned char, as a signed one would spread its top bit over the whole char32_t.
  auto byte = [&glyph](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(glyph[i])); };
  switch (glyph.size()) {
    case 1: return byte(0);
    // Undoes UTF-8: C3 A9 gives 3 << 6 | 0x29, which is 0xE9.
    case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    default: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
  }
}

std::string Cp437TeletypeText(std::string_view bytes, TerminalCharset charset) {
  std::string text;
  text.reserve(bytes.size());
  TeletypeGlyphs glyphs(charset);
  char piece[TeletypeGlyphs::kMostBytes];
  for (char c : bytes) text.append(piece, glyphs.Append(static_cast<uint8_t>(c), piece));
  // The converter keeps state from byte to byte, so End must come last to give out what it still
  // holds.
  text.append(piece, glyphs.End(piece));
  return text;
}

}  // namespace pc

namespace dos {

void ObserveConsoleInput(ConsoleInputObserver observer) { ConsoleObserver() = std::move(observer); }

std::vector<std::string> AssignShortNames(const std::vector<std::string>& sortedHostNames) {
  std::vector<std::string> names(sortedHostNames.size());
  std::unordered_set<std::string> taken;
  for (std::size_t i = 0; i < sortedHostNames.size(); ++i) {
    // Names that are valid as they stand are taken first, so no alias made below can claim one. Of
    // two hosts names giving the same short name, the earlier keeps it and the later gets an
    // alias.
    std::string valid = ValidShortName(sortedHostNames[i]);
    if (!valid.empty() && taken.insert(valid).second) names[i] = std::move(valid);
  }
  AliasNumbers numbers;
  auto claim = [&taken](const std::string& alias) { return taken.insert(alias).second; };
  for (std::size_t i = 0; i < sortedHostNames.size(); ++i)
    if (names[i].empty()) names[i] = numbers.Next(sortedHostNames[i], claim);
  return names;
}

int HeldDriveRoots() {
  int held = 0;
  for (int drive = 0; drive < kDriveLetters; ++drive)
    if (const Drive* disk = DiskDrive(drive); disk != nullptr && disk->heldRoot >= 0) ++held;
  return held;
}

}  // namespace dos
