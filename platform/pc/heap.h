// The program's heap: blocks of a given size taken from an arena with a fixed bound, each
// counted as its size rounded up to a multiple of 8 bytes, so that a program runs out of
// memory at the same point on every host, however much memory the host has. Blocks are given
// back with the size they were taken with.
#pragma once

#include <cstddef>

namespace pc {

// The bound that a program's heap has unless it sets another.
inline constexpr std::size_t kProgramHeapBound = 32768;

// Sets the bound of the arena in bytes and forgets every block (program start, tests).
void ResetHeap(std::size_t bound);

// A block of `size` bytes, zero-filled, or nullptr when the arena cannot hold it.
void* HeapAllocate(std::size_t size);
// Gives a block back; `size` is the size it was taken with. A null block is ignored.
void HeapFree(void* block, std::size_t size);


}  // namespace pc
