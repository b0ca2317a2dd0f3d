// Standard output in blocks: the bytes in their order, handed to the host when the block is
// full, when the screen is flushed and when asked; a piece larger than a block goes whole; a
// lost write takes every later byte with it; a signal handler hands over what waits once.
#include "platform/pc/standard_output.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pc/video.h"
#include "platform/testing/scripted_machine.h"

namespace pc {
namespace {

std::string Counting(std::size_t count, char first) {
  std::string bytes(count, ' ');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(first + i % 26);
  return bytes;
}

TEST(StandardOutput, BytesGoOutInFullBlocksInTheirOrder) {
  ScriptedMachine machine;
  std::string written;
  for (int i = 0; i < 1000; ++i) {
    std::string piece = Counting(100 + static_cast<std::size_t>(i % 7), static_cast<char>('a' + i % 3));
    ASSERT_TRUE(QueueStandardOutput(piece));
    written += piece;
  }
  const int fullBlocks = static_cast<int>(written.size() / kStandardOutputBlockBytes);
  EXPECT_EQ(machine.stdoutWrites, fullBlocks) << "only full blocks have gone out";
  FlushStandardOutput();
  EXPECT_EQ(machine.stdoutWrites, fullBlocks + 1);
  EXPECT_EQ(machine.stdoutBytes, written);
  FlushStandardOutput();
  EXPECT_EQ(machine.stdoutWrites, fullBlocks + 1) << "an empty block is not written";
}

TEST(StandardOutput, APieceLargerThanABlockGoesWholeAfterWhatWaited) {
  ScriptedMachine machine;
  QueueStandardOutput("first ");
  const std::string large = Counting(3 * kStandardOutputBlockBytes + 5, 'A');
  QueueStandardOutput(large);
  EXPECT_EQ(machine.stdoutWrites, 2);
  EXPECT_EQ(machine.stdoutBytes, "first " + large);
}

TEST(StandardOutput, AFlushOfTheScreenHandsTheBlockOver) {
  ScriptedMachine machine;
  QueueStandardOutput("prompt> ");
  EXPECT_EQ(machine.stdoutWrites, 0);
  FlushScreen();
  EXPECT_EQ(machine.stdoutWrites, 1);
}

TEST(StandardOutput, ALostWriteIsKnownWhenItsBlockGoesOutAndTakesEveryLaterByte) {
  ScriptedMachine machine;
  machine.stdoutRoom = 4;
  machine.stdoutError = EPIPE;
  EXPECT_TRUE(QueueStandardOutput("abcdef")) << "taken into the block";
  EXPECT_EQ(StandardOutputLoss(), "");
  EXPECT_FALSE(FlushStandardOutput());
  EXPECT_EQ(StandardOutputLoss(), "Broken pipe");
  EXPECT_FALSE(QueueStandardOutput("more"));
  machine.stdoutRoom = 100;
  EXPECT_FALSE(FlushStandardOutput());
  EXPECT_EQ(machine.stdoutBytes, "abcd");
  EXPECT_EQ(machine.stdoutWrites, 1);
  ResetStandardOutput();  // a new run
  EXPECT_TRUE(QueueStandardOutput("new"));
  FlushStandardOutput();
  EXPECT_EQ(machine.stdoutBytes, "abcdnew");
}

TEST(StandardOutput, ASignalHandlerHandsOverWhatWaitsOnceAndALaterFlushTheRest) {
  ScriptedMachine machine;
  QueueStandardOutput("before the stop ");
  FlushStandardOutputInSignalHandler();
  EXPECT_EQ(machine.stdoutWrites, 1);
  FlushStandardOutputInSignalHandler();
  EXPECT_EQ(machine.stdoutWrites, 1) << "nothing new to hand over";
  QueueStandardOutput("after the continue");
  FlushStandardOutput();
  EXPECT_EQ(machine.stdoutWrites, 2);
  EXPECT_EQ(machine.stdoutBytes, "before the stop after the continue");
}

}  // namespace
}  // namespace pc
