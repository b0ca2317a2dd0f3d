// Keys piped to FENOX: a key that has come is a waiting key, so that a key written while a copy
// or a listing runs stops it as a typed key does; the end of the input is no key, so that a
// script that writes nothing more lets the last command run to its end, and FENOX then ends as
// ctrl/C ends it when it asks for the next key.
#include <gtest/gtest.h>

#include <string>

#include "fenox/commands/crc.h"
#include "tests/fenox/fenox_test_support.h"

namespace {

using namespace fenox_test;

// Bytes that differ from block to block.
std::string Pattern(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>('a' + (i / 7 + i % 13) % 26);
  return bytes;
}

// FENOX over C:\WORK with NOTES.TXT and BIG.DAT (six blocks of a copy), its keys from a pipe;
// B: is an empty floppy.
struct PipeSession : Fenox {
  PipeSession() : Fenox(pc::ScriptedOptions{.stdinIsTerminal = false}) {
    disk.MakeFile("work/big.dat", Pattern(6 * kFileBlockSize));
    disk.MakeFile("work/notes.txt", "notes");
    disk.MakeDirectory("floppy");
    StartDos("C=;B=floppy", "work");
  }
  // Runs FENOX; its exit status.
  int RunPiped() { return Fenox::Run({"-?"}); }
};

TEST(PipedKeysTest, AKeyWrittenWhileACopyRunsStopsItAsATypedKeyDoes) {
  PipeSession fenox;
  fenox.machine.TypeWhenAsked("cb:\r");
  // The key comes with the third block: a script that writes it while the copy runs.
  fenox.machine.files.BeforeCall(
      pc::HostCall::kRead,
      [&fenox] {
        fenox.machine.TypeAhead("z");
        fenox.machine.TypeWhenAsked("x");
      },
      3);
  EXPECT_EQ(fenox.RunPiped(), 0);
  EXPECT_NE(fenox.machine.stdoutBytes.find(Out("Copy aborted\n")), std::string::npos) << fenox.machine.stdoutBytes;
  EXPECT_FALSE(fenox.disk.Exists("floppy/big.dat")) << "the partial target is removed";
  EXPECT_EQ(fenox.machine.KeysLeft(), 0u);
}

TEST(PipedKeysTest, WhenNothingMoreIsWrittenTheCopyRunsToItsEndAndTheEndOfInputEndsFenoxAsCtrlCDoes) {
  PipeSession fenox;
  fenox.machine.TypeAhead("tmb:v\r");  // all of it in the pipe at once, then the pipe closed
  fenox.machine.EndOfInput();
  EXPECT_EQ(fenox.RunPiped(), pc::kEndOfInputStatus);
  EXPECT_EQ(fenox.disk.ReadBack("floppy/big.dat"), Pattern(6 * kFileBlockSize));
  EXPECT_NE(fenox.machine.stdoutBytes.find(" Verifying" + Out("  Done\n")), std::string::npos)
      << fenox.machine.stdoutBytes;
  EXPECT_EQ(fenox.machine.stdoutBytes.find("Copy aborted"), std::string::npos);
}

TEST(PipedKeysTest, KeysAlreadyInThePipeBehindACopyStopItAsKeysTypedAheadDo) {
  PipeSession fenox;
  fenox.machine.TypeAhead("cb:\rx");
  fenox.machine.EndOfInput();
  EXPECT_EQ(fenox.RunPiped(), pc::kEndOfInputStatus) << "the x stopped the copy and the input then ended";
  EXPECT_NE(fenox.machine.stdoutBytes.find(Out("Copy aborted\n")), std::string::npos);
  EXPECT_FALSE(fenox.disk.Exists("floppy/big.dat"));
}

TEST(PipedKeysTest, APipedKeyStopsAListingAndTheEndOfInputDoesNot) {
  for (bool keyWritten : {true, false}) {
    PipeSession fenox;
    for (int i = 0; i < 60; ++i) fenox.disk.MakeFile("work/f" + std::to_string(i) + ".txt", "f");
    fenox.StartDos("C=;B=floppy", "work");
    fenox.machine.TypeAhead("w*.*\r-q");
    if (keyWritten) fenox.machine.TypeAhead("\r");
    fenox.machine.EndOfInput();
    EXPECT_EQ(fenox.RunPiped(), pc::kEndOfInputStatus);
    const std::string& out = fenox.machine.stdoutBytes;
    // Unstopped, the list pauses at [More] after a screen of entries and the end of input
    // ends FENOX there; a carriage return waiting in the pipe ends the list at once.
    EXPECT_EQ(out.find("[More]") != std::string::npos, !keyWritten) << out;
  }
}

}  // namespace
