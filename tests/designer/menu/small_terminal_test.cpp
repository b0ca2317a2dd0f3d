// Loxtrim in a terminal too small for its page: the keys typed meanwhile wait and then act on
// the screen they were meant for, and the notice's Ctrl+Q ends the program once the user says
// yes to losing an unsaved design.
#include <gtest/gtest.h>

#include <string>

#include "designer/common/designer_state.h"
#include "designer/menu/loxtrim_main.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/small_terminal.h"
#include "tests/loxtrim_test_support.h"

namespace {

using namespace loxtrim_test;

struct SmallTerminalLoxtrim : Designer {
  SmallTerminalLoxtrim() { machine.SetTerminalSize(80, 24); }
  void Run() { RunLoxtrim(); }
};

TEST(SmallTerminal, KeysTypedMeanwhileWaitAndActOnTheMenuOnceTheTerminalIsLargeEnough) {
  for (const char* key : {"3", "q"}) {
    SmallTerminalLoxtrim d;
    TypeKeys(d.machine, key);
    d.Run();
    EXPECT_EQ(PromptKey(d.machine), '?') << key << " has not acted";
    EXPECT_EQ(pc::KeysInBuffer(), 1u) << key << " waits";
    EXPECT_EQ(pc::SmallTerminalWayOut(), "Ctrl+Q ends Loxtrim.");
  }
  SmallTerminalLoxtrim d;
  TypeKeys(d.machine, "3");
  d.machine.ResizeTerminal(80, 25);
  d.Run();
  EXPECT_EQ(PromptKey(d.machine), '3');
  EXPECT_EQ(d.machine.AttrAt(MenuCol(5), MenuRow(8)), CursorAttr()) << "the dialog of 3 edits the top row";
}

TEST(SmallTerminal, CtrlQAndYesOnTheNoticeEndLoxtrim) {
  SmallTerminalLoxtrim asked;
  asked.machine.PressCtrl('q');
  asked.Run();
  EXPECT_EQ(pc::SmallTerminalWayOut(), "End Loxtrim? A design not saved is lost. (Y/N)");

  SmallTerminalLoxtrim d;
  d.machine.PressCtrl('q');
  TypeKeys(d.machine, "y");
  try {
    LoxtrimMain();
    ADD_FAILURE() << "Loxtrim goes on";
  } catch (const pc::ProgramEnded& ended) {
    EXPECT_EQ(ended.code, 0);
  }
}

TEST(SmallTerminal, AnyOtherAnswerKeepsLoxtrimAndTheKeysAfterItWaitForTheMenu) {
  SmallTerminalLoxtrim d;
  d.machine.PressCtrl('q');
  TypeKeys(d.machine, "n5");
  d.machine.ResizeTerminal(80, 25);
  d.Run();
  EXPECT_FALSE(pc::SmallTerminalAsks());
  EXPECT_EQ(MessageLine(d.machine), "File not loaded.") << "5 has acted";
}

}  // namespace
