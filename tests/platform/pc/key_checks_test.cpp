// The checks for a key that a program makes while it works ask the host at most every few
// milliseconds and still see a key soon; a loop that waits for a key while it watches the
// clock sleeps until a key comes or the clock's next second is due, and with the picture off
// until a key comes.
#include <gtest/gtest.h>

#include "platform/pc/clock.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/video.h"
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

TEST(KeyChecks, ALoopThatWatchesTheClockSleepsUntilTheNextSecond) {
  ScriptedMachine machine(Fast({10, 0, 0, 40}));
  for (int i = 0; i < 3; ++i) {
    ASSERT_FALSE(KeyPending());
    GetTimeOfDay();
  }
  // The first check asks and finds nothing; each one after the clock was read waits 600 ms,
  // until 10:00:01.
  EXPECT_EQ(machine.limitedWaits, (std::vector<int>{600, 600}));
  // A key typed while it sleeps ends the wait.
  machine.TypeWhenAsked("k");
  EXPECT_TRUE(KeyPending());
  EXPECT_EQ(ReadKeyCode(), 'k');
}

TEST(KeyChecks, WithThePictureOffALoopWaitsForAKeyWithoutEnd) {
  ScriptedMachine machine(Fast());
  OutPort(kColourModePort, 0x21);  // the picture off
  machine.TypeWhenAsked("k");  // typed only once the program waits
  EXPECT_FALSE(KeyPending());
  EXPECT_TRUE(KeyPending()) << "the second check waits until the key comes";
  EXPECT_TRUE(machine.limitedWaits.empty());
  EXPECT_EQ(ReadKeyCode(), 'k');
}

}  // namespace
}  // namespace pc
