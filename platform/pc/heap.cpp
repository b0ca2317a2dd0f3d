#include "platform/heap.h"

#include <cstdlib>
#include <unordered_map>

namespace pc {
namespace {

// A block counts as its size rounded up to a multiple of this many bytes.
constexpr std::size_t kGranule = 8;

struct Arena {
  std::size_t bound = kProgramHeapBound;
  std::size_t inUse = 0;
  std::unordered_map<void*, std::size_t> blocks;  // live block -> bytes counted
};

Arena& TheArena() {
  static Arena arena;
  return arena;
}

std::size_t Rounded(std::size_t size) { return (size + kGranule - 1) / kGranule * kGranule; }

}  // namespace

void ResetHeap(std::size_t bound) {
  Arena& arena = TheArena();
  // The memory of the run before goes back, as it does when a program ends.
  for (auto& [block, size] : arena.blocks) std::free(block);
  arena.blocks.clear();
  arena.bound = bound;
  arena.inUse = 0;
}

void* HeapAllocate(std::size_t size) {
  Arena& arena = TheArena();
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
  Arena& arena = TheArena();
  auto found = arena.blocks.find(block);
  if (found == arena.blocks.end()) return;  // not ours, or given back already
  arena.inUse -= found->second;
  arena.blocks.erase(found);
  std::free(block);
}

std::size_t HeapInUse() { return TheArena().inUse; }
std::size_t HeapBound() { return TheArena().bound; }

}  // namespace pc
