// `loxtrim SCREEN.DAT`: the designer starts on the file as if menu key 1 had loaded it, and
// the file's host path is checked and turned into the DOS path the Load field takes.
#include <gtest/gtest.h>

#include <string>

#include "designer/command/start_file.h"
#include "designer/common/designer_state.h"
#include "designer/design/design_table.h"
#include "designer/menu/loxtrim_main.h"
#include "platform/testing/scripted_disk.h"
#include "tests/designer/screen_file_fixtures.h"
#include "tests/loxtrim_test_support.h"
#include "toolkit/windows.h"

namespace {

using namespace loxtrim_test;

std::string TwoObjects() {
  return HeaderRecord(21, 60, 1, 21, 7) + ObjectRecord('T', 9, 23, 0x1F, 5, "Hello") +
         ObjectRecord('F', 11, 23, 0x4E, 6, "");
}

// DOS started in the directory "work" of the test's disk, as a shell's working directory.
struct Start : Designer {
  pc::ScriptedDisk disk;
  Start() {
    disk.MakeDirectory("work");
    disk.StartDos("C=", "work");
  }
  void Run(std::string_view startFile, std::string_view keys) {
    TypeKeys(machine, keys);
    RunUntilWaiting([startFile] { LoxtrimMain(startFile); });
  }
};

TEST(StartFile, TheDesignerOpensTheCanvasOnTheFileAsMenuKey1Does) {
  Start t;
  t.disk.MakeFile("work/sub/SCREEN.DAT", TwoObjects());
  t.Run("SUB\\SCREEN.DAT", "");
  EXPECT_TRUE(FileLoaded);
  EXPECT_EQ(EntryCount, 3);
  EXPECT_EQ(WinStack, nullptr);  // the canvas: the menu window is closed
  EXPECT_EQ(t.machine.RowText(9, 23, 5), "Hello");
  EXPECT_EQ(t.machine.AttrAt(23, 11), 0x4E);
  EXPECT_EQ(t.machine.AttrAt(22, 8), 0x1F);  // the screen window's blue
}

TEST(StartFile, F10LeadsToTheMenuWhoseSaveWritesTheSameFile) {
  Start t;
  // A deleted entry that the file kept, which a save leaves out.
  t.disk.MakeFile("work/sub/SCREEN.DAT", TwoObjects() + ObjectRecord('X', 12, 23, 0x1F, 4, "gone"));
  t.disk.MakeFile("work/SCREEN.DAT", "another file of the same name");
  t.Run("SUB\\SCREEN.DAT", kF10 + "2\r");
  EXPECT_EQ(View(ScreenFileName), "SUB\\SCREEN.DAT");
  EXPECT_FALSE(FileLoaded);  // key 2 saved and cleared the design
  EXPECT_EQ(t.disk.ReadBack("work/sub/SCREEN.DAT"), TwoObjects());
  EXPECT_EQ(t.disk.ReadBack("work/SCREEN.DAT"), "another file of the same name");
}

TEST(StartFile, AFileThatWentAwayMeanwhileLeavesTheMenuWithKey1sMessage) {
  Start t;
  t.Run("GONE.DAT", "");
  EXPECT_FALSE(FileLoaded);
  EXPECT_EQ(MessageLine(t.machine), "File does not exist.");
  EXPECT_EQ(View(ScreenFileName), "SCREEN.DAT");
}

TEST(StartFile, TheHostPathBecomesTheDosPathOfTheLoadField) {
  Start t;
  t.disk.MakeFile("work/SCREEN.DAT", TwoObjects());
  t.disk.MakeFile("work/Main Menu.dat", TwoObjects());
  t.disk.MakeFile("work/sub/S.DAT", TwoObjects());
  t.disk.MakeFile("X.DAT", TwoObjects());
  const std::pair<std::string, std::string> cases[] = {
      {"work/SCREEN.DAT", "SCREEN.DAT"},
      {"work/Main Menu.dat", "MAINME~1.DAT"},
      {"work/sub/S.DAT", "SUB\\S.DAT"},
      {"work/sub/../SCREEN.DAT", "SCREEN.DAT"},
      {"X.DAT", "C:\\X.DAT"},  // C: is the disk's root, above the working directory
  };
  for (const auto& [path, dosPath] : cases) {
    std::string got, message;
    EXPECT_TRUE(PrepareStartFile(t.disk.HostPath(path), got, message)) << path << ": " << message;
    EXPECT_EQ(got, dosPath) << path;
  }
}

TEST(StartFile, AFileThatCannotBeLoadedOrNamedInTheLoadFieldIsRefusedWithTheReason) {
  Start t;
  t.disk.MakeFile("work/BAD.DAT", "short");
  t.disk.MakeFile("work/deeper/levels/SCREEN.DAT", TwoObjects());
  const std::pair<std::string, std::string> cases[] = {
      {"work/NONE.DAT", "No such file or directory"},
      {"work/BAD.DAT", "not a valid screen file"},
      {"work/deeper/levels/SCREEN.DAT",
       "its DOS path DEEPER\\LEVELS\\SCREEN.DAT is longer than the 14 characters of the Load field; start loxtrim "
       "in the file's directory"},
  };
  for (const auto& [path, reason] : cases) {
    std::string got, message;
    EXPECT_FALSE(PrepareStartFile(t.disk.HostPath(path), got, message)) << path;
    EXPECT_EQ(message, "loxtrim: " + t.disk.HostPath(path) + ": " + reason);
  }
}

TEST(StartFile, AFileNoDriveReachesIsRefused) {
  Designer d;
  pc::ScriptedDisk disk;
  disk.MakeDirectory("drive");
  disk.StartDos("C=drive", "drive");
  disk.MakeFile("outside/SCREEN.DAT", TwoObjects());
  std::string got, message;
  EXPECT_FALSE(PrepareStartFile(disk.HostPath("outside/SCREEN.DAT"), got, message));
  EXPECT_EQ(message, "loxtrim: " + disk.HostPath("outside/SCREEN.DAT") + ": no DOS drive reaches it (see DOS_DRIVES)");
}

}  // namespace
