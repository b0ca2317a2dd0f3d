// The arena behind the heap: the blocks it has handed out and the bytes they count.
#pragma once

#include <cstddef>
#include <unordered_map>

#include "platform/pc/heap.h"

namespace pc {

struct HeapArena {
  std::size_t bound = kProgramHeapBound;
  std::size_t inUse = 0;
  std::unordered_map<void*, std::size_t> blocks;  // live block -> bytes counted
};
HeapArena& TheArena();

}  // namespace pc
