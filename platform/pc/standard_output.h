// Standard output as the DOS console writes it, handed to the host in blocks. The bytes gather
// in a block that goes out when it is full, whenever the screen is flushed (the program waits
// for a key or finds none when the host was asked, pauses, starts another program or ends), and
// when a program asks before long work. The bytes and their order are exactly those written.
// The first write that the host refuses (a full disk, a closed pipe) ends standard output for
// the run: nothing more is taken, so that nothing shows after a gap.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pc {

inline constexpr std::size_t kStandardOutputBlockBytes = 64 * 1024;

// How a program ends when its standard output loses a write: with status 74 (an input/output
// error, as sysexits counts it) after one line that says so in the host's words.
inline constexpr int kStatusOutputLost = 74;
// "PROGRAM: cannot write to standard output: REASON".
std::string OutputLostMessage(std::string_view program, std::string_view reason);

// Adds bytes to the block, handing it over when it is full; false once standard output has
// lost a write (the bytes are then dropped).
bool QueueStandardOutput(std::string_view bytes);

// Hands the block to the host now; false once standard output has lost a write.
bool FlushStandardOutput();

// Why standard output lost a write, in the host's words; empty while it takes every byte.
const std::string& StandardOutputLoss();

// Drops the block and forgets a loss: a new run.
void ResetStandardOutput();

// Hands over what the block holds unless a hand-over is under way, with calls that are safe in
// a signal handler (for a signal that ends or stops the program).
void FlushStandardOutputInSignalHandler();

}  // namespace pc
