// The platform's two threads for file work behind the program: one reads ahead, one writes
// behind (read_ahead.h, write_behind.h). Each runs the jobs given to it one after the other, in
// the order given, and takes no signal, so that the program's handlers run on its own thread.
// They start with the first job and last until the program ends.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace pc {

void ReadInBackground(std::function<void()> job);
void WriteInBackground(std::function<void()> job);

// The pieces the two threads fill and empty, kPieceBytes each, kept for the next file rather
// than given back to the system and asked for again.
inline constexpr std::size_t kPieceBytes = 256 << 10;
std::unique_ptr<char[]> TakePieceBuffer();
void GiveBackPieceBuffer(std::unique_ptr<char[]> buffer);

}  // namespace pc
