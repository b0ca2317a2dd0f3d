// CharSet: a set of the 256 character or key codes, written as a list of members:
// CharSet{'Y', 'N'}, CharSet{pc::key::kEsc, pc::scan::kUp, pc::scan::kDown}.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

struct CharSet {
  std::bitset<256> members;

  CharSet() = default;
  CharSet(std::initializer_list<uint8_t> codes) {
    for (uint8_t code : codes) members.set(code);
  }

  bool Contains(uint8_t code) const { return members.test(code); }
  void Include(uint8_t code) { members.set(code); }
  void Exclude(uint8_t code) { members.reset(code); }
  // Adds the codes first..last.
  void IncludeRange(uint8_t first, uint8_t last) {
    for (int code = first; code <= last; ++code) members.set(static_cast<std::size_t>(code));
  }
  void Clear() { members.reset(); }
  bool Empty() const { return members.none(); }
  friend bool operator==(const CharSet&, const CharSet&) = default;
};
