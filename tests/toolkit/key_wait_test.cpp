// The key wait: the screen goes dark after the idle time and lights again with a key that is
// lost; the shift-key flags.
#include <gtest/gtest.h>

#include "platform/pc/console.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/key_wait.h"
#include "toolkit/windows.h"

namespace {

using loxtrim_test::Toolkit;

// Checks WaitKey and ReadShiftKeys against a scripted queue of keys and idle time. WaitKey returns
// with the key still pending, so the tests fetch it with pc::ReadKey to see which one got through.
// Once the idle time is up it writes the video port to go dark, discards the key that wakes it,
// writes the port again and starts a new wait; a blanking thus shows as two port writes and a lost
// key. ReadShiftKeys sets four global flags from the key read last, so it has to follow
// pc::ReadKey.
struct BlankCase {
  const char* behaviour;
  pc::TimeOfDay start;
  int idleSeconds;
  bool blanks;
};

// The x comes at the end of the idle time and the y a second later. After 299 seconds x is
// delivered; after 300 it merely lights the screen and y is delivered. Starting at 10:59:50 the
// limit falls at 11:04:50, so a count of minutes and seconds has to survive the change of hour.
TEST(WaitKey, BlanksAfterTheIdleTimeOnly) {
  const BlankCase cases[] = {
      {"a key after 299 idle seconds comes at once", {10, 0, 0, 0}, 299, false},
      {"300 idle seconds switch the picture off", {10, 0, 0, 0}, 300, true},
      {"the idle time is measured across the hour", {10, 59, 50, 0}, 300, true},
      {"across the hour 299 seconds are not enough", {10, 59, 50, 0}, 299, false},
  };
  for (const BlankCase& c : cases) {
    Toolkit t(pc::ScriptedOptions{.startTime = c.start});
    t.machine.IdleSeconds(c.idleSeconds);
    t.machine.TypeAhead("x");
    t.machine.IdleSeconds(1);
    t.machine.TypeAhead("y");
    WaitKey(BlankDelay);
    EXPECT_EQ(pc::ReadKey(), c.blanks ? 'y' : 'x') << c.behaviour;
    EXPECT_EQ(t.machine.portWrites.size(), c.blanks ? 2u : 0u) << c.behaviour;
    EXPECT_TRUE(pc::CurrentScreen().pictureOn) << c.behaviour;
  }
}

// Nothing of the extended key may reach the caller: the first read must give 'n' and leave the
// queue empty.
TEST(WaitKey, TheWakingKeyIsLostAndTheNextComesNormally) {
  Toolkit t;
  t.machine.IdleSeconds(400);
  t.machine.PressExtended(59);  // an extended key is thrown away whole
  t.machine.IdleSeconds(2);
  t.machine.TypeAhead("n");
  WaitKey(BlankDelay);
  EXPECT_EQ(pc::ReadKey(), 'n');
  EXPECT_EQ(t.machine.KeysLeft(), 0u);
}

// The three letters arrive together, and waking throws away all of them, not just the first. The
// idle second keeps the d apart from them, so it counts as a new key.
TEST(WaitKey, KeysTypedWhileDarkAreLostToo) {
  Toolkit t;
  t.machine.IdleSeconds(300);
  t.machine.TypeAhead("abc");
  t.machine.IdleSeconds(1);
  t.machine.TypeAhead("d");
  WaitKey(BlankDelay);
  EXPECT_EQ(pc::ReadKey(), 'd');
}

// With a key already waiting, WaitKey neither reads it nor touches the video port.
TEST(WaitKey, APendingKeyIsLeftForTheCaller) {
  Toolkit t;
  t.machine.TypeAhead("k");
  WaitKey(BlankDelay);
  EXPECT_TRUE(pc::KeyPressed());
  EXPECT_EQ(pc::ReadKey(), 'k');
  EXPECT_TRUE(t.machine.portWrites.empty());
}

struct PortCase {
  bool monochrome;
  uint16_t port;
};

// Bit 3 of the mode control register switches the picture. Its other bits have to be kept, and
// they come from the copy in the BIOS data area because the register can't be read back. A copy of
// 0x29, for example, would be written as 0x21 to go dark and as 0x29 to light again.
TEST(WaitKey, WritesTheModeControlPortOfTheAdapterFromTheBiosByte) {
  for (PortCase c : {PortCase{true, 0x3B8}, PortCase{false, 0x3D8}}) {
    Toolkit t(pc::ScriptedOptions{.monochrome = c.monochrome});
    const uint8_t bios = pc::Peek({pc::kBiosDataSegment, pc::kCrtModeControlOffset});
    t.machine.IdleSeconds(300);
    t.machine.TypeAhead("x");
    t.machine.IdleSeconds(1);
    t.machine.TypeAhead("y");
    WaitKey(BlankDelay);
    ASSERT_EQ(t.machine.portWrites.size(), 2u);
    EXPECT_EQ(t.machine.portWrites[0].port, c.port);
    EXPECT_EQ(t.machine.portWrites[0].value, bios & ~0x08);
    EXPECT_EQ(t.machine.portWrites[1].port, c.port);
    EXPECT_EQ(t.machine.portWrites[1].value, bios | 0x08);
    // The dark state is not recorded in the BIOS copy, which keeps the value the picture is
    // restored from.
    EXPECT_EQ(pc::Peek({pc::kBiosDataSegment, pc::kCrtModeControlOffset}), bios);
  }
}

// Going dark switches off the display and leaves the characters and attributes in page memory
// alone.
TEST(WaitKey, TheScreenContentIsUnchangedWhenThePictureComesBack) {
  Toolkit t;
  ScreenRite("kept", 1, 1, 0x1F);
  const std::vector<uint8_t> before = loxtrim_test::PageBytes();
  t.machine.IdleSeconds(300);
  t.machine.TypeAhead("x");
  t.machine.IdleSeconds(1);
  t.machine.TypeAhead("y");
  WaitKey(BlankDelay);
  EXPECT_EQ(loxtrim_test::PageBytes(), before);
}

// What a scripted key queue holds, in order: keys typed only once the program waits, marks of
// idle time (the clock moves only at these), and a resize that wakes a wait as a signal does.
struct Step {
  enum Kind { kKey, kIdle, kResize } kind;
  // Counts for kIdle steps only, as key does for kKey steps.
  int seconds = 0;
  char key = 0;
};

struct SleepCase {
  const char* behaviour;
  pc::TimeOfDay start;
  std::vector<Step> queue;
  std::vector<int> waits;  // the milliseconds of each wait with a limit
  // The character the caller reads after WaitKey returns; y stands here where x was lost in waking
  // the screen.
  char delivered;
  bool blanks;
};

// The key wait sleeps, without polling, until a key comes or the clock reads the second at which
// the idle time is up, and then looks at the clock again; dark, it sleeps until a key comes.
TEST(WaitKey, SleepsUntilAKeyComesOrTheIdleTimeIsUpAndNoLonger) {
  const Step x{Step::kKey, 0, 'x'}, y{Step::kKey, 0, 'y'};
  auto idle = [](int seconds) { return Step{Step::kIdle, seconds, 0}; };
  const Step resize{Step::kResize};
  // The limit is a whole second of the clock: from 10:00:00.40 it is 10:05:00, which leaves
  // 299,600 ms. A resize after 100 seconds ends the first wait of 200,000 ms, and as the clock has
  // not moved, the same wait follows. In the last case the wait in the dark has no limit and so
  // does not appear in the list.
  const SleepCase cases[] = {
      {"a key that comes while it sleeps", {10, 0, 0, 0}, {x}, {300'000}, 'x', false},
      {"the hundredths of the start are not waited for", {10, 0, 0, 40}, {x}, {299'600}, 'x', false},
      {"after idle time it sleeps only for the rest", {10, 0, 0, 0}, {idle(120), x}, {180'000}, 'x', false},
      {"across the hour", {10, 59, 50, 0}, {idle(200), x}, {100'000}, 'x', false},
      {"woken early, it sleeps again until the same second", {10, 0, 0, 0}, {idle(100), resize, x},
       {200'000, 200'000}, 'x', false},
      {"at the second the idle time is up the screen goes dark; lit again, a new idle time",
       {10, 0, 0, 0}, {idle(299), idle(1), x, y}, {1'000, 300'000}, 'y', true},
  };
  // The expected waits are the same for both clock settings, so they may not depend on how often
  // the clock is looked at.
  for (bool fast : {false, true}) {
    for (const SleepCase& c : cases) {
      SCOPED_TRACE(std::string(c.behaviour) + (fast ? ", a fast machine" : ", a slow machine"));
      pc::ScriptedOptions options{.startTime = c.start};
      if (fast) options.nanosecondsPerClockLook = 1000;
      Toolkit t(options);
      for (const Step& step : c.queue) {
        if (step.kind == Step::kKey) t.machine.TypeWhenAsked(std::string(1, step.key));
        if (step.kind == Step::kIdle) t.machine.IdleSeconds(step.seconds);
        if (step.kind == Step::kResize) t.machine.ResizeTerminal(80, 25);
      }
      WaitKey(BlankDelay);
      EXPECT_EQ(pc::ReadKey(), c.delivered);
      // The whole list is compared, so one extra short wait, as polling would make, fails the
      // case.
      EXPECT_EQ(t.machine.limitedWaits, c.waits);
      EXPECT_EQ(t.machine.portWrites.size(), c.blanks ? 2u : 0u);
      EXPECT_TRUE(pc::CurrentScreen().pictureOn);
    }
  }
}

// 5000 idle seconds exceed the 3600 asked for, yet x is delivered and the port stays untouched.
// The empty list shows that the wait was made without a limit.
TEST(WaitKey, AnIdleTimeOfAnHourOrMoreNeverEndsAndNeverWakesTheWait) {
  Toolkit t;
  t.machine.IdleSeconds(5000);
  t.machine.TypeWhenAsked("x");
  WaitKey(3600);
  EXPECT_EQ(pc::ReadKey(), 'x');
  EXPECT_TRUE(t.machine.limitedWaits.empty());
  EXPECT_TRUE(t.machine.portWrites.empty());
}

struct ShiftCase {
  // One bit per key: 0x01 right Shift, 0x02 left Shift, 0x04 Ctrl, 0x08 Alt.
  uint8_t shift;
  bool right, left, ctrl, alt;
};

TEST(ReadShiftKeys, EachFlagTellsWhetherItsKeyCameWithTheLastKey) {
  const ShiftCase cases[] = {
      {0x00, false, false, false, false}, {0x01, true, false, false, false},
      {0x02, false, true, false, false},  {0x04, false, false, true, false},
      {0x08, false, false, false, true},  {0x0F, true, true, true, true},
  };
  for (const ShiftCase& c : cases) {
    Toolkit t;
    // The flags start out true, so a case expecting false proves that the call clears them.
    RightShift = LeftShift = CtrlDown = AltDown = true;
    t.machine.TypeAheadKey(pc::KeyEvent{'a', 30, c.shift});
    pc::ReadKey();
    ReadShiftKeys();
    EXPECT_EQ(RightShift, c.right) << int{c.shift};
    EXPECT_EQ(LeftShift, c.left) << int{c.shift};
    EXPECT_EQ(CtrlDown, c.ctrl) << int{c.shift};
    EXPECT_EQ(AltDown, c.alt) << int{c.shift};
  }
}

// Both keys are queued from the start, so the flag must follow the key just read and not what else
// is waiting.
TEST(ReadShiftKeys, CtrlIsClearedByTheNextKeyWithoutIt) {
  Toolkit t;
  t.machine.PressCtrl('k');
  t.machine.TypeAhead("a");
  pc::ReadKey();
  ReadShiftKeys();
  EXPECT_TRUE(CtrlDown);
  pc::ReadKey();
  ReadShiftKeys();
  EXPECT_FALSE(CtrlDown);
}

}  // namespace
