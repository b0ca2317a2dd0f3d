#include "platform/pc/heap.h"

#include <cstdlib>

#include "platform/pc/internal/heap_arena.h"

namespace pc {
namespace {

// A block counts as its size rounded up to a multiple of this many bytes.
constexpr std::size_t kGranule = 8;

std::size_t Rounded(std::size_t size) { return (size + kGranule - 1) / kGranule * kGranule; }

}  // namespace

HeapArena& TheArena() {
  static HeapArena arena;
  return arena;
}

void ResetHeap(std::size_t bound) {
  HeapArena& arena = TheArena();
  // The memory of the run before goes back, as it does when a program ends.
  for (auto& [block, size] : arena.blocks) std::free(block);
  arena.blocks.clear();
  arena.bound = bound;
  arena.inUse = 0;
}

void* HeapAllocate(std::size_t size) {
  HeapArena& arena = TheArena();
  std::size_t taken = Rounded(size == 0 ? 1 : size);
  if (taken > arena.bound - arena.inUse) return nullptr;
  void* block = std::calloc(1, taken);
  if (block == nullptr) return nullptr;
  arena.inUse += taken;
  arena.blocks.emplace(block, taken);
  return block;
}

void HeapFree(void* block, std::size_t /*size*/) {
  if (block == nullptr) return;
  HeapArena& arena = TheArena();
  auto found = arena.blocks.find(block);
  if (found == arena.blocks.end()) return;  // not ours, or given back already
  arena.inUse -= found->second;
  arena.blocks.erase(found);
  std::free(block);
}


}  // namespace pc
