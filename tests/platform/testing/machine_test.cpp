/*
 * Checks how the scripted machine tells a program that only waits for a key from one that works
 * between its polls. Bare polling, even with reads of the time, ends in ScriptExhausted, which
 * breaks an otherwise endless loop. Drawing, output, file, speaker or port work lets the polling
 * go on, and the key queued for a blocking read then arrives when asked for.
 */
#include "platform/testing/scripted_machine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/pc/clock.h"
#include "platform/pc/host_files.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"

namespace pc {
namespace {

// Far more polls than a program makes while it only waits, each followed by `work`.
void PollWhileWorking(const std::function<void(int)>& work) {
  // A failed ASSERT_FALSE leaves only this helper, so the caller still goes on to its blocking
  // read.
  for (int poll = 0; poll < 50'000; ++poll) {
    ASSERT_FALSE(KeyPending());
    work(poll);
  }
}

TEST(ScriptedMachine, AProgramThatPollsAndDoesNothingElseEndsTheScript) {
  ScriptedMachine machine;
  EXPECT_THROW(
      for (;;) { KeyPending(); }, ScriptExhausted);

  // A key typed only when asked is never seen by polls, however many.
  ScriptedMachine asked;
  asked.TypeWhenAsked("k");
  EXPECT_THROW(
      for (;;) {
        KeyPending();
        GetTimeOfDay();
      },
      ScriptExhausted);
  // The key is still queued after the throw, so no poll consumed it.
  EXPECT_EQ(asked.KeysLeft(), 1u);
}

TEST(ScriptedMachine, AProgramThatWorksWhilePollingGetsTheKeyItAsksForAfterwards) {
  struct Case {
    const char* work;
    std::function<void(int)> step;
  };
  // The file case captures this by reference, so it must outlive the table.
  HostEntryInfo info;
  const Case cases[] = {
      {"draws on the page", [](int poll) { Poke({kColourSegment, 0}, static_cast<uint8_t>(poll)); }},
      {"moves the cursor", [](int poll) { SetHardwareCursor(1 + poll % 2, 1); }},
      {"writes to standard output", [](int) { CurrentMachine().streams->WriteStdout("."); }},
      {"prints", [](int) { CurrentMachine().streams->WritePrinter("."); }},
      {"looks at a file", [&](int) { CurrentMachine().files->Stat("/", info); }},
      {"sounds the speaker", [](int poll) { poll % 2 ? CurrentMachine().speaker->Tone(440) : CurrentMachine().speaker->Silence(); }},
      {"writes a port", [](int poll) { OutPort(kColourModePort, static_cast<uint8_t>(poll)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work);
    ScriptedMachine machine;
    machine.TypeWhenAsked("k");
    PollWhileWorking(c.step);
    EXPECT_EQ(ReadKeyCode(), 'k');
  }
}

}  // namespace
}  // namespace pc
