// Str80: a text of at most 80 characters with a leading length byte, as screen objects and the
// design table hold it. A plain record: copied byte for byte, and all zero bytes are the empty
// text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

inline constexpr std::size_t kStr80Capacity = 80;

struct Str80 {
  uint8_t length;
  char text[kStr80Capacity];
};

static_assert(std::is_trivial_v<Str80> && std::is_standard_layout_v<Str80>);

// The text cut to 80 characters; the unused places are zero.
constexpr Str80 ToStr80(std::string_view text) {
  Str80 result{};
  if (text.size() > kStr80Capacity) text = text.substr(0, kStr80Capacity);
  result.length = static_cast<uint8_t>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) result.text[i] = text[i];
  return result;
}

// The characters of the text; a length byte above 80 counts as 80.
inline std::string_view View(const Str80& s) {
  std::size_t length = s.length <= kStr80Capacity ? s.length : kStr80Capacity;
  return std::string_view(s.text, length);
}

inline bool operator==(const Str80& a, const Str80& b) { return View(a) == View(b); }
