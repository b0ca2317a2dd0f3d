// Keys piped to FENOX: a key that has come is a waiting key, so that a key written while a copy
// or a listing runs stops it as a typed key does; the end of the input is no key, so that a
// script that writes nothing more lets the last command run to its end. FENOX then ends as X
// ends it where the next command would start, and as ctrl/C ends it anywhere else: the script
// began something it did not finish.
#include <gtest/gtest.h>

#include <algorithm>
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

TEST(PipedKeysTest, WhenNothingMoreIsWrittenTheCopyRunsToItsEndAndTheEndOfInputEndsFenoxAsXDoes) {
  PipeSession fenox;
  fenox.machine.TypeAhead("tmb:v\r");  // all of it in the pipe at once, then the pipe closed
  fenox.machine.EndOfInput();
  EXPECT_EQ(fenox.RunPiped(), 0);
  EXPECT_EQ(fenox.disk.ReadBack("floppy/big.dat"), Pattern(6 * kFileBlockSize));
  EXPECT_NE(fenox.machine.stdoutBytes.find(" Verifying" + Out("  Done\n")), std::string::npos)
      << fenox.machine.stdoutBytes;
  EXPECT_EQ(fenox.machine.stdoutBytes.find("Copy aborted"), std::string::npos);
}

TEST(PipedKeysTest, KeysAlreadyInThePipeBehindACopyStopItAsKeysTypedAheadDo) {
  PipeSession fenox;
  fenox.machine.TypeAhead("cb:\rx");
  fenox.machine.EndOfInput();
  EXPECT_EQ(fenox.RunPiped(), 0) << "the x stopped the copy and the input then ended at the prompt";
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
    // Unstopped, the list pauses at [More] after a screen of entries and the end of input
    // ends FENOX there as ctrl/C does; a carriage return waiting in the pipe ends the list at
    // once, and the input then ends at the prompt.
    EXPECT_EQ(fenox.RunPiped(), keyWritten ? 0 : pc::kEndOfInputStatus);
    const std::string& out = fenox.machine.stdoutBytes;
    EXPECT_EQ(out.find("[More]") != std::string::npos, !keyWritten) << out;
  }
}

// The end of input at each kind of wait: where a command would start, FENOX ends as X ends it,
// writing only a line end; anywhere else as ctrl/C ends it, after what it showed there.
TEST(PipedKeysTest, TheEndOfInputEndsFenoxAsXAtACommandAndAsCtrlCAnywhereElse) {
  struct Wait {
    const char* wait;
    std::string keys;
    int status;
    std::string shown;  // the end of the output
  } waits[] = {
      {"the command prompt", "", 0, kBracket + Out("\n")},
      {"the prompt after a command", "t", 0, kBracket + Out("\n")},
      {"the prompt after ctrl/Q, which does nothing", "\x11", 0, kBracket + Out("\n")},
      {"the prompt after a prefix", "-", pc::kEndOfInputStatus, "- ]\b\b^C\r\n"},
      {"the prompt after @", "@", pc::kEndOfInputStatus, "@ ]\b\b^C\r\n"},
      {"D's question", "d", pc::kEndOfInputStatus, "D]elete file? ^C\r\n"},
      {"C's target, half written", "cb:", pc::kEndOfInputStatus, "C]opy to drive -> b:^C\r\n"},
      {"the settings menu", "=", pc::kEndOfInputStatus, "^C\r\n"},
      {"[More] of a view with paging", " -v", pc::kEndOfInputStatus, "[More]\r^C\r\n"},
      {"a view paused by a key", " vp", pc::kEndOfInputStatus, "^C\r\n"},
  };
  for (const Wait& w : waits) {
    PipeSession fenox;
    std::string lines;
    for (int i = 1; i <= 40; ++i) lines += "line " + std::to_string(i) + "\r\n";
    fenox.disk.MakeFile("work/lines.txt", lines);
    fenox.StartDos("C=;B=floppy", "work");
    fenox.machine.TypeAhead(w.keys);
    fenox.machine.EndOfInput();
    EXPECT_EQ(fenox.RunPiped(), w.status) << w.wait;
    const std::string& out = fenox.machine.stdoutBytes;
    EXPECT_TRUE(out.ends_with(w.shown)) << w.wait << ":\n" << out.substr(out.size() - std::min<std::size_t>(out.size(), 300));
    EXPECT_EQ(out.find("X] eXit"), std::string::npos) << w.wait;
  }
}

}  // namespace
