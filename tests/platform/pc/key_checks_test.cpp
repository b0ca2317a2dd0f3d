// The checks for a key that a program makes while it works ask the host at most every few
// milliseconds and still see a key soon; a program that waits for a key while it watches the
// clock sleeps until a key comes or the clock reads the second it names, and no longer.
#include <gtest/gtest.h>

#include "platform/pc/keyboard.h"
#include "platform/testing/scripted_machine.h"

namespace pc {
namespace {

constexpr int64_t kMillisecond = 1'000'000;

// A fast program: the monotonic clock moves only as the test says the program works.
ScriptedOptions Fast(TimeOfDay start = {10, 0, 0, 0}) {
  return ScriptedOptions{.startTime = start, .nanosecondsPerClockLook = 0};
}

TEST(KeyChecks, ChecksBetweenWorkAskTheHostAtMostEveryTwoMilliseconds) {
  ScriptedMachine machine(Fast());
  for (int i = 0; i < 10'000; ++i) {
    machine.AdvanceNanoseconds(10'000);  // 10 us of work between two checks: 100 ms in all
    ASSERT_FALSE(KeyPending());
  }
  EXPECT_LE(machine.keyAsks, 51);
  EXPECT_GE(machine.keyAsks, 45);

  // A key typed while the program works is seen at the next ask.
  machine.TypeAhead("k");
  int64_t waited = 0;
  while (!KeyPending()) {
    machine.AdvanceNanoseconds(10'000);
    waited += 10'000;
    ASSERT_LT(waited, 50 * kMillisecond) << "the key was never seen";
  }
  EXPECT_LE(waited, 2 * kMillisecond);
  EXPECT_EQ(ReadKeyCode(), 'k');
}

TEST(KeyChecks, ASlowProgramAsksAtEveryCheck) {
  ScriptedMachine machine;
  for (int i = 0; i < 100; ++i) ASSERT_FALSE(KeyPending());
  EXPECT_EQ(machine.keyAsks, 100);
  EXPECT_EQ(TakeQuietKeyChecks(), 0) << "no check is sure to find nothing";
}

TEST(KeyChecks, QuietChecksLastAShortWhileAtTheRateTheProgramChecksAndNoneWhenAKeyMayBeThere) {
  ScriptedMachine machine(Fast());
  ASSERT_FALSE(KeyPending());  // the host is asked
  long granted = TakeQuietKeyChecks();
  EXPECT_EQ(granted, 0) << "the first grant has no rate to go by";
  // The program checks every 10 ns, taking its grants as made; they grow toward a quarter of a
  // millisecond of checks and never reach past the next ask.
  for (int round = 0; round < 20; ++round) {
    machine.AdvanceNanoseconds(10 * (granted + 1));
    ASSERT_FALSE(KeyPending());
    granted = TakeQuietKeyChecks();
    EXPECT_LE(granted * 10, 250'000) << "round " << round;
  }
  EXPECT_GT(granted, 1'000) << "a program that checks often skips most checks";
  machine.TypeAhead("k");
  machine.AdvanceNanoseconds(2 * kMillisecond);
  EXPECT_TRUE(KeyPending());
  EXPECT_EQ(TakeQuietKeyChecks(), 0) << "a key is there";
}

TEST(KeyChecks, ChecksBetweenWorkNeverWait) {
  ScriptedMachine machine(Fast());
  for (int i = 0; i < 100; ++i) {
    machine.AdvanceNanoseconds(3 * kMillisecond);
    ASSERT_FALSE(KeyPending());
  }
  EXPECT_TRUE(machine.limitedWaits.empty());
}

struct UntilCase {
  const char* behaviour;
  TimeOfDay now;
  int minute, second;
  int milliseconds;  // the wait asked of the key source; 0: none
};

TEST(KeyWaits, AWaitForAKeyUntilTheClockReadsASecondSleepsExactlyThatLong) {
  const UntilCase cases[] = {
      {"five minutes on", {10, 0, 0, 0}, 5, 0, 300'000},
      {"the hundredths already gone are not waited for", {10, 0, 0, 40}, 5, 0, 299'600},
      {"the next second", {10, 7, 30, 99}, 7, 31, 10},
      {"across the hour", {10, 59, 50, 0}, 4, 50, 300'000},
      {"a second already passed is the next hour's", {10, 30, 0, 0}, 29, 59, 3'599'000},
      {"the second the clock reads now needs no wait", {10, 30, 0, 50}, 30, 0, 0},
  };
  for (const UntilCase& c : cases) {
    ScriptedMachine machine(Fast(c.now));
    machine.TypeWhenAsked("k");  // typed only once the program waits
    const bool key = WaitForKeyUntil(c.minute, c.second, false);
    if (c.milliseconds == 0) {
      EXPECT_FALSE(key) << c.behaviour;
      EXPECT_TRUE(machine.limitedWaits.empty()) << c.behaviour;
    } else {
      EXPECT_TRUE(key) << c.behaviour;
      EXPECT_EQ(machine.limitedWaits, std::vector<int>{c.milliseconds}) << c.behaviour;
    }
  }
}

TEST(KeyWaits, AWaitUntilASecondEndsForAKeyOrThatSecondAndLeavesTheKeyToBeRead) {
  ScriptedMachine machine(Fast());
  machine.IdleSeconds(300);  // the limit comes first: the clock reads 10:05:00
  machine.TypeWhenAsked("k");
  EXPECT_FALSE(WaitForKeyUntil(5, 0, false));
  EXPECT_EQ(machine.Time().minute, 5);
  EXPECT_TRUE(WaitForKeyUntil(10, 0, false));
  EXPECT_EQ(machine.limitedWaits, (std::vector<int>{300'000, 300'000}));
  EXPECT_EQ(machine.keyAsks, 2) << "one ask of the host for each wait, no poll";
  EXPECT_EQ(ReadKeyCode(), 'k');
}

TEST(KeyWaits, AWaitForAKeyPassesOverAPasteUnlessItTakesOne) {
  {
    ScriptedMachine machine(Fast());
    machine.PasteWhenAsked("pasted");
    machine.TypeWhenAsked("k");
    WaitForKey(false);
    EXPECT_EQ(ReadKeyCode(), 'k');
    EXPECT_TRUE(machine.limitedWaits.empty()) << "a wait without a limit";
  }
  {
    ScriptedMachine machine(Fast());
    machine.PasteWhenAsked("pasted");
    EXPECT_TRUE(WaitForKeyUntil(5, 0, true));
    EXPECT_EQ(ReadKeyOrPaste().text, "pasted");
  }
  {
    ScriptedMachine machine(Fast());
    machine.PasteWhenAsked("pasted");
    EXPECT_FALSE(WaitForKeyUntil(5, 0, false)) << "the paste ended the wait, and is no key";
    EXPECT_EQ(EventsInBuffer(), 0u);
  }
}

}  // namespace
}  // namespace pc
