// How far a long piece of work is, shown on the terminal only: once the work has run for half a
// second, its share done and its speed follow what was written last ("  42%  510.3 MiB/s"),
// renewed five times a second and taken away by the next output, so that the finished screen
// is cell for cell what it would be without it. Never in a file, a pipe or the printer's copy.
#pragma once

#include <cstdint>

namespace pc {

// The work starts: `total` bytes to go through.
void BeginProgress(uint64_t total);
// `bytes` more of them done.
void AdvanceProgress(uint64_t bytes);
// The work has ended: the line is taken away if it shows.
void EndProgress();

}  // namespace pc
