#include "platform/pc/standard_output.h"

#include <atomic>
#include <csignal>
#include <cstring>

#include "platform/pc/machine.h"

namespace pc {
namespace {

// The block lives in static storage, so that a signal handler can hand it over. Bytes are
// copied in before `length` grows; `sent` is what a signal handler has handed over already.
struct Block {
  char bytes[kStandardOutputBlockBytes];
  volatile sig_atomic_t length = 0;
  volatile sig_atomic_t sent = 0;
  volatile sig_atomic_t handingOver = 0;
  volatile sig_atomic_t lost = 0;
};

Block block;
std::string loss;

// 0, or the host's error number.
int HandOver(std::string_view bytes) {
  Streams* streams = CurrentMachine().streams;
  return streams != nullptr ? streams->WriteStdout(bytes) : 0;
}

void RecordLoss(int error) {
  loss = std::strerror(error);
  block.lost = 1;
}

}  // namespace

bool FlushStandardOutput() {
  if (block.lost) return false;
  if (block.length == block.sent) {
    block.length = 0;
    block.sent = 0;
    return true;
  }
  block.handingOver = 1;
  const int error = HandOver(std::string_view(block.bytes + block.sent, static_cast<std::size_t>(block.length - block.sent)));
  block.length = 0;
  block.sent = 0;
  block.handingOver = 0;
  if (error != 0) RecordLoss(error);
  return error == 0;
}

bool QueueStandardOutput(std::string_view bytes) {
  if (block.lost) return false;
  if (bytes.empty()) return true;
  if (static_cast<std::size_t>(block.length) + bytes.size() > kStandardOutputBlockBytes && !FlushStandardOutput())
    return false;
  if (Streams* streams = CurrentMachine().streams) streams->StdoutWritten(bytes);
  if (bytes.size() >= kStandardOutputBlockBytes) {
    // More than a block: it goes out as it is, after what the block held.
    block.handingOver = 1;
    const int error = HandOver(bytes);
    block.handingOver = 0;
    if (error != 0) RecordLoss(error);
    return error == 0;
  }
  std::memcpy(block.bytes + block.length, bytes.data(), bytes.size());
  std::atomic_signal_fence(std::memory_order_release);
  block.length = static_cast<sig_atomic_t>(block.length + static_cast<sig_atomic_t>(bytes.size()));
  if (static_cast<std::size_t>(block.length) == kStandardOutputBlockBytes) return FlushStandardOutput();
  return true;
}

const std::string& StandardOutputLoss() { return loss; }

std::string OutputLostMessage(std::string_view program, std::string_view reason) {
  return std::string(program) + ": cannot write to standard output: " + std::string(reason);
}

void ResetStandardOutput() {
  block.length = 0;
  block.sent = 0;
  block.handingOver = 0;
  block.lost = 0;
  loss.clear();
}

void FlushStandardOutputInSignalHandler() {
  if (block.handingOver || block.lost) return;
  const sig_atomic_t from = block.sent, to = block.length;
  if (to <= from) return;
  block.handingOver = 1;
  HandOver(std::string_view(block.bytes + from, static_cast<std::size_t>(to - from)));
  block.sent = to;
  block.handingOver = 0;
}

}  // namespace pc
