// Screen files when the disk fails them. A save that cannot be written whole (a full disk, a
// failing write, a refused create, a close or a replace that fails) keeps the old file as it
// was, leaves no temporary file, says "File not written." and keeps the design; a screen file
// that cannot be read whole loads nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "designer/common/designer_state.h"
#include "designer/common/designer_windows.h"
#include "designer/common/shared_routines.h"
#include "designer/design/design_table.h"
#include "platform/pc/console.h"
#include "platform/testing/faulty_host_files.h"
#include "platform/testing/scripted_disk.h"
#include "tests/designer/save_faults.h"
#include "tests/designer/screen_file_fixtures.h"
#include "tests/loxtrim_test_support.h"
#include "toolkit/windows.h"

namespace {

using namespace loxtrim_test;
using pc::FaultyHostFiles;
using pc::HostCall;
using pc::HostError;

class SaveFaultTest : public ::testing::TestWithParam<WriteFault> {};

TEST_P(SaveFaultTest, ASaveThatCannotBeWrittenWholeKeepsTheOldFileAndTheDesign) {
  for (bool clearAfter : {false, true}) {  // keys B and 2
    LoadedDesign t;
    GetParam().inject(t.d.machine.files);
    t.Type(kEnter);  // the offered name, SCREEN.DAT
    SaveScreen(clearAfter);
    EXPECT_EQ(t.disk.ReadBack("SCREEN.DAT"), t.oldScreenFile) << clearAfter;
    EXPECT_EQ(t.disk.Names(), std::vector<std::string>{"SCREEN.DAT"}) << "no temporary file is left";
    EXPECT_EQ(MessageLine(t.d.machine), "File not written.") << clearAfter;
    EXPECT_TRUE(FileLoaded) << clearAfter;
    EXPECT_EQ(EntryCount, 4) << clearAfter;
    EXPECT_EQ(DesignTable[4].Typ, 'T') << clearAfter;
  }
}

// The message line's cells, characters and attributes, as the page holds them.
std::vector<uint8_t> MessageLineCells(const pc::ScriptedMachine& machine) {
  std::vector<uint8_t> cells;
  for (int col = MenuCol(1); col < kMenuX2; ++col) {
    cells.push_back(machine.CharAt(col, MenuRow(2)));
    cells.push_back(machine.AttrAt(col, MenuRow(2)));
  }
  return cells;
}

TEST_P(SaveFaultTest, ASaveThatWorksAfterAFailedOneTakesTheFailuresMessageAway) {
  for (bool clearAfter : {false, true}) {  // keys B and 2
    LoadedDesign t;
    // The menu as the program opens it, in white on blue.
    WinClose();
    WinOpen(1);
    const std::vector<uint8_t> untouched = MessageLineCells(t.d.machine);
    GetParam().inject(t.d.machine.files);
    t.Type(kEnter);
    SaveScreen(false);
    ASSERT_EQ(MessageLine(t.d.machine), "File not written.");
    t.d.machine.files.Clear();
    t.Type(kEnter);
    SaveScreen(clearAfter);
    EXPECT_NE(t.disk.ReadBack("SCREEN.DAT"), t.oldScreenFile) << "the second save is written";
    EXPECT_EQ(MessageLineCells(t.d.machine), untouched) << "the line stands as before the failure: " << clearAfter;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultTest, ::testing::ValuesIn(kWriteFaults));

// The Load dialog of menu key 1 on SCREEN.DAT: its offered name, then Esc when it asks again.
struct LoadDialog {
  Designer d;
  pc::ScriptedDisk disk;
  LoadDialog() {
    disk.StartDos();
    disk.MakeFile("SCREEN.DAT", ScreenFileWithObjects(4));
    DefineDesignerWindows();
    WinOpen(1);
    pc::SetTextAttribute(kMenuTextAttr);
  }
  void Run() {
    TypeKeys(d.machine, std::string(kEnter) + kEsc);
    LoadScreen();
  }
};

TEST(LoadFaultTest, AScreenFileWhoseReadsFailHalfwayLoadsNothing) {
  LoadDialog t;
  // The header and two objects come; the third object's read fails.
  t.d.machine.files.FailReadsAfter(3 * kDesignRecBytes + 10);
  t.Run();
  EXPECT_EQ(MessageLine(t.d.machine), "Not a valid screen file");
  EXPECT_FALSE(FileLoaded);
  EXPECT_EQ(EntryCount, 1);
  EXPECT_EQ(DesignTable[2].Typ, ' ') << "no object of the half-read file stays";
  EXPECT_EQ(DesignTable[3].Typ, ' ');
}

TEST(LoadFaultTest, AScreenFileThatCannotBeOpenedAfterAllSaysFileDoesNotExist) {
  LoadDialog t;
  // The first open finds the file; the load's own open is refused.
  t.d.machine.files.FailCall(HostCall::kOpen, HostError::kAccessDenied, 2);
  t.Run();
  EXPECT_EQ(MessageLine(t.d.machine), "File does not exist.");
  EXPECT_FALSE(FileLoaded);
  EXPECT_EQ(EntryCount, 1);
}

}  // namespace
