// The adapter's buffer past the visible page, which no run may write: read before a run and
// compared after it, filled with a pattern first where a run starts on a clean buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/pc/video.h"
#include "toolkit/windows.h"

namespace page_guard {

// The adapter's buffer: the colour adapter's 16 KB, the monochrome adapter's 4 KB.
inline constexpr std::size_t kColourBuffer = 0x4000;
inline constexpr std::size_t kMonoBuffer = 0x1000;

inline std::vector<uint8_t> BeyondThePage(std::size_t buffer = kColourBuffer) {
  std::vector<uint8_t> bytes(buffer - pc::kPageBytes);
  pc::CopyFromMemory(bytes.data(), VideoPtr + static_cast<uint32_t>(pc::kPageBytes), bytes.size());
  return bytes;
}

inline void FillBeyondThePage(std::size_t buffer, uint8_t seed) {
  std::vector<uint8_t> pattern(buffer - pc::kPageBytes);
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(seed ^ i);
  pc::CopyToMemory(VideoPtr + static_cast<uint32_t>(pc::kPageBytes), pattern.data(), pattern.size());
}

}  // namespace page_guard
