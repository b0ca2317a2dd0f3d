// Standard output that stops taking bytes (a full disk, a closed pipe): FENOX ends at the
// first lost write with one line and status 74, acts on no key typed after it, and a copy
// under way stops as a key stops it, leaving no partial target.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "fenox/commands/crc.h"
#include "tests/fenox/fenox_test_support.h"

namespace {

using namespace fenox_test;

constexpr int kOutputLostStatus = 74;
const std::string kOutputLost = "fenox: cannot write to standard output: ";

// Bytes that differ from block to block.
std::string Pattern(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>('a' + (i / 7 + i % 13) % 26);
  return bytes;
}

// FENOX viewing C:\WORK\ with NOTES.TXT (5 bytes) and README.TXT (three blocks and a bit);
// B: is the directory floppy, empty. Standard output takes `room` bytes.
struct LossSession : Session {
  explicit LossSession(std::size_t room, int error = ENOSPC) {
    File("work/notes.txt", "notes");
    File("work/readme.txt", Pattern(3 * kFileBlockSize + 7));
    disk.MakeDirectory("floppy");
    machine.stdoutRoom = room;
    machine.stdoutError = error;
  }
  int Run(std::string_view keys) {
    StartDos("C=;B=floppy", "work");
    machine.TypeWhenAsked(keys);
    return Fenox::Run({"-?"});
  }
};

// What the session writes with all the room it wants.
std::string FullOutput(std::string_view keys) {
  LossSession fenox(static_cast<std::size_t>(-1));
  EXPECT_EQ(fenox.Run(keys), 0);
  return fenox.machine.stdoutBytes;
}

TEST(LostOutputTest, TheFirstLostWriteEndsFenoxWithOneLineAndStatus74) {
  struct Case {
    int error;
    std::string reason;
  } cases[] = {
      {ENOSPC, "No space left on device"},
      {EPIPE, "Broken pipe"},
      {EIO, "Input/output error"},
  };
  for (const Case& c : cases) {
    for (std::size_t room : {std::size_t{0}, std::size_t{10}}) {
      LossSession fenox(room, c.error);
      EXPECT_EQ(fenox.Run("x"), kOutputLostStatus) << c.reason;
      EXPECT_EQ(fenox.endMessage, kOutputLost + c.reason);
      EXPECT_EQ(fenox.machine.stdoutBytes.size(), room) << "nothing is written after the gap";
      EXPECT_EQ(fenox.machine.KeysLeft(), 1u) << "the banner was lost: no key is read";
    }
  }
}

TEST(LostOutputTest, AKeyTypedAtAPromptThatWasLostIsNotActedOn) {
  // D asks before it deletes; the question is lost, so the Y typed after it deletes nothing.
  const std::string keys = "dyx";
  std::string full = FullOutput(keys);
  std::size_t question = full.find("D]elete");
  ASSERT_NE(question, std::string::npos) << full;
  LossSession fenox(question + 2);
  EXPECT_EQ(fenox.Run(keys), kOutputLostStatus);
  EXPECT_EQ(fenox.machine.KeysLeft(), 2u);
  EXPECT_EQ(fenox.disk.ReadBack("work/notes.txt"), "notes");
}

// A mass copy of both files with verification, its output cut at every byte: wherever the
// output stops, FENOX ends with 74, each target is either absent or whole, no copy starts after
// a lost write, and no file stays open.
TEST(LostOutputTest, ACopyCutAnywhereLeavesNoPartialTargetAndStartsNoOtherCopy) {
  const std::string keys = "ttmb:v\rx";
  std::string full = FullOutput(keys);
  std::size_t firstCopy = full.find("Copying");
  ASSERT_NE(firstCopy, std::string::npos) << full;
  for (std::size_t room = firstCopy - 5; room < full.size(); ++room) {
    LossSession fenox(room);
    ASSERT_EQ(fenox.Run(keys), kOutputLostStatus) << "cut at " << room;
    std::vector<std::string> targets = fenox.disk.Names("floppy");
    bool notes = fenox.disk.Exists("floppy/notes.txt"), readme = fenox.disk.Exists("floppy/readme.txt");
    if (notes) {
      EXPECT_EQ(fenox.disk.ReadBack("floppy/notes.txt"), "notes") << "cut at " << room;
    }
    if (readme) {
      EXPECT_EQ(fenox.disk.ReadBack("floppy/readme.txt"), Pattern(3 * kFileBlockSize + 7)) << "cut at " << room;
    }
    EXPECT_FALSE(readme && !notes) << "a copy started after the lost write; cut at " << room;
    EXPECT_EQ(targets.size(), static_cast<std::size_t>(notes) + static_cast<std::size_t>(readme)) << room;
    EXPECT_EQ(fenox.FilesLeftOpen(), 0) << "cut at " << room;
    EXPECT_EQ(fenox.disk.ReadBack("work/readme.txt"), Pattern(3 * kFileBlockSize + 7));
  }
}

TEST(LostOutputTest, ACopyWhoseLineIsLostStopsAsAKeyStopsItBeforeItWritesABlock) {
  const std::string keys = "cb:\rx";
  std::string full = FullOutput(keys);
  std::size_t copyLine = full.find("Copying");
  ASSERT_NE(copyLine, std::string::npos) << full;
  LossSession fenox(copyLine);
  EXPECT_EQ(fenox.Run(keys), kOutputLostStatus);
  EXPECT_EQ(fenox.endMessage, kOutputLost + "No space left on device");
  EXPECT_EQ(fenox.machine.files.Calls(pc::HostCall::kWrite), 0);
  EXPECT_TRUE(fenox.disk.Names("floppy").empty());
}

}  // namespace
