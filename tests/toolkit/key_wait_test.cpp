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

struct BlankCase {
  const char* behaviour;
  pc::TimeOfDay start;
  int idleSeconds;
  bool blanks;
};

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

TEST(WaitKey, KeysTypedWhileDarkAreLostToo) {
  Toolkit t;
  t.machine.IdleSeconds(300);
  t.machine.TypeAhead("abc");
  t.machine.IdleSeconds(1);
  t.machine.TypeAhead("d");
  WaitKey(BlankDelay);
  EXPECT_EQ(pc::ReadKey(), 'd');
}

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
    EXPECT_EQ(pc::Peek({pc::kBiosDataSegment, pc::kCrtModeControlOffset}), bios);
  }
}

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

// On a machine whose waits are real, the key wait sleeps between the seconds of its clock
// instead of polling: the typist's key, typed only once the program waits, reaches it; and the
// screen still goes dark after the idle time, lit again by a key that is lost.
TEST(WaitKey, SleepsUntilAKeyOrTheNextSecondAndStillBlanks) {
  const pc::ScriptedOptions fast{.nanosecondsPerClockLook = 1000};
  {
    Toolkit t(fast);
    t.machine.IdleSeconds(120);
    t.machine.TypeWhenAsked("x");
    WaitKey(BlankDelay);
    EXPECT_EQ(pc::ReadKey(), 'x');
    EXPECT_FALSE(t.machine.limitedWaits.empty()) << "it slept";
    EXPECT_LE(t.machine.keyAsks, 6) << "and did not poll";
    EXPECT_TRUE(t.machine.portWrites.empty());
  }
  {
    Toolkit t(fast);
    t.machine.IdleSeconds(300);
    t.machine.TypeWhenAsked("y");
    t.machine.TypeWhenAsked("z");
    WaitKey(BlankDelay);
    EXPECT_EQ(pc::ReadKey(), 'z');
    EXPECT_EQ(t.machine.portWrites.size(), 2u) << "dark, then lit again";
    EXPECT_TRUE(pc::CurrentScreen().pictureOn);
  }
  {
    Toolkit t;  // a machine that only polls never sees a key typed when asked
    t.machine.IdleSeconds(120);
    t.machine.TypeWhenAsked("x");
    EXPECT_THROW(WaitKey(BlankDelay), pc::ScriptExhausted);
  }
}

struct ShiftCase {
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
