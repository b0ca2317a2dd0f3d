// Keys 7, 8, E and e: what the started program gets (its path, its command tail, the screen
// and the console) and what the menu shows when it comes back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "designer/builtin/builtin_screens.h"
#include "designer/common/cursor_shape.h"
#include "designer/common/designer_state.h"
#include "designer/common/designer_windows.h"
#include "designer/common/shared_routines.h"
#include "designer/design/design_table.h"
#include "designer/generator/include_generator.h"
#include "designer/launch/launch.h"
#include "platform/dos/dos.h"
#include "platform/pc/console.h"
#include "platform/testing/scripted_disk.h"
#include "tests/loxtrim_test_support.h"
#include "toolkit/windows.h"

namespace {

using namespace loxtrim_test;

// What a started program finds: the page, the cursor and the console attribute at its start.
struct SeenAtStart {
  // Holds two bytes for each cell, the character and then its attribute, row after row, so page[1]
  // is the colour of the top left cell.
  std::string page;
  int cursorColumn = 0;
  int cursorRow = 0;
  bool cursorVisible = false;
  uint8_t attribute = 0;
};

// Looks at the machine as each program starts, then lets the scripted machine record the start.
class WatchingPrograms final : public pc::Programs {
 public:
  explicit WatchingPrograms(pc::ScriptedMachine& machine) : machine_(machine) {}
  // Hands the start on and returns the scripted machine's own result, so programResult still
  // decides whether a launch succeeds.
  uint16_t Run(const std::string& hostPath, const std::vector<std::string>& arguments,
               const std::string& hostWorkingDirectory, pc::ProgramKind kind) override {
    // The screen is copied before the start is handed on, so the entry shows what the program
    // finds and nothing that happens later.
    const pc::ScreenState screen = pc::CurrentScreen();
    seen.push_back({std::string(reinterpret_cast<const char*>(screen.page), pc::kPageBytes), screen.cursorColumn,
                    screen.cursorRow, screen.cursorVisible, pc::TextAttribute()});
    return machine_.Run(hostPath, arguments, hostWorkingDirectory, kind);
  }
  std::vector<SeenAtStart> seen;

 private:
  pc::ScriptedMachine& machine_;
};

// One row takes 160 bytes, so row 4, column 1 is at offset 480 and only the even offsets, the
// characters, are gathered. Trailing blanks are cut. In a blank row find_last_not_of gives npos,
// which becomes 0 after the addition, and the result is the empty string.
std::string RowOf(const SeenAtStart& s, int row) {
  std::string text;
  for (int col = 1; col <= 80; ++col) text.push_back(s.page[(row - 1) * 160 + (col - 1) * 2]);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

constexpr uint8_t kStartAttr = 0x07;

// The menu as the launches find it: window 1 open on the built-in screens, the cursor hidden,
// white on blue, and a design in memory.
struct Launcher {
  // Has to stay ahead of programs, which keeps a reference to it: members are built in this order
  // and destroyed in the reverse one.
  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
  WatchingPrograms programs{machine};

  Launcher() {
    // Starts from the machine in force and swaps only its program runner, so the other parts of
    // the description stay as they were.
    pc::Machine watched = pc::CurrentMachine();
    watched.programs = &programs;
    pc::InstallMachine(watched, false);
    disk.StartDos();
    ToolkitInit();
    DesignerInit();
    // Set by hand because this fixture does not go through LoxtrimMain. The launch tests expect
    // the started program to find this value, not the menu's colours.
    StartTextAttr = kStartAttr;
    DefineDesignerWindows();
    MainMenuScreen(1);
    FieldPromptScreen(3);
    ColourChartScreen(8);
    pc::SetTextAttribute(kMenuTextAttr);
    WinOpen(1);
    HideCursor();
    // The single object sits in slot 2 with EntryCount at 2, as an empty design already has a
    // count of 1.
    DesignTable[2] = DesignRec{'T', 3, 4, 0x1F, 5, ToStr80("Hello")};
    EntryCount = 2;
    FileLoaded = true;
  }
  // The EXPECT only records a wrong count and goes on. With no start at all, at(0) then throws,
  // which ends the test as failed instead of reading past the vector.
  const pc::ProgramStart& OnlyStart() const {
    EXPECT_EQ(machine.programStarts.size(), 1u);
    return machine.programStarts.at(0);
  }
};

// Asks for exactly one window on the stack, that window being number 1, and for its title on the
// page. A launch that left a second window open, or reopened the menu without drawing it, would
// not pass.
bool MenuIsOpen(const pc::ScriptedMachine& m) {
  return WinStack != nullptr && WinStack->Next == nullptr && CurWin == WinTable[1] &&
         m.RowText(MenuRow(1), MenuCol(1), 36) == "** Loxtrim V1.3 Vistaform Utility **";
}

TEST(LaunchTurbo, WithoutTurboExeSaysSoAtOnceInBlackOnLightGreyWithoutABeep) {
  Launcher l;
  LaunchTurbo();
  EXPECT_TRUE(l.machine.programStarts.empty());
  // 2 is the DOS code for a file not found, and it is set here although no program was started.
  EXPECT_EQ(DosError, 2);
  EXPECT_EQ(MessageLine(l.machine), "TURBO.EXE not found");
  // The message is shorter than the line, so the loop runs on to the cell before the frame to show
  // that the blanks are coloured too.
  for (int col = MenuCol(1); col < kMenuX2; ++col) EXPECT_EQ(l.machine.AttrAt(col, MenuRow(2)), 0x70) << col;
  EXPECT_TRUE(l.machine.tones.empty());
  EXPECT_TRUE(MenuIsOpen(l.machine));
  EXPECT_FALSE(pc::CurrentScreen().cursorVisible);
}

TEST(LaunchTurbo, StartsTurboExeOfTheCurrentDirectoryOnAClearedScreenWithNoTail) {
  Launcher l;
  l.disk.MakeDirectory("WORK");
  l.disk.MakeFile("WORK/TURBO.EXE");
  ASSERT_EQ(dos::SetCurrentDirectory("\\WORK"), dos::kSuccess);
  // Set beforehand so that the check after the launch shows the flag being cleared by key 7 as
  // well, not only by the editor.
  IncludeMade = true;
  LaunchTurbo();
  const pc::ProgramStart& start = l.OnlyStart();
  EXPECT_EQ(start.hostPath, l.disk.HostPath("WORK/TURBO.EXE"));
  EXPECT_TRUE(start.arguments.empty());
  EXPECT_EQ(start.hostWorkingDirectory, l.disk.HostPath("WORK"));
  const SeenAtStart& seen = l.programs.seen.at(0);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowOf(seen, row), "") << row;
  EXPECT_EQ(seen.page[1], 0x0F);  // cleared on black
  // The cells and the console attribute are separate: the page was cleared with 0x0F, yet what the
  // program writes next comes out in the start attribute 0x07.
  EXPECT_EQ(seen.attribute, kStartAttr);
  EXPECT_TRUE(seen.cursorVisible);
  EXPECT_EQ(seen.cursorColumn, 1);
  EXPECT_EQ(seen.cursorRow, 1);
  EXPECT_FALSE(IncludeMade);
  EXPECT_EQ(MessageLine(l.machine), "Success");
  EXPECT_TRUE(MenuIsOpen(l.machine));
}

TEST(LaunchShell, WritesThreeLinesAndStartsTheHostsCommandInterpreter) {
  Launcher l;
  LaunchShell();
  const pc::ProgramStart& start = l.OnlyStart();
  const char* shell = std::getenv("SHELL");
  // SHELL counts only when it is an absolute path. A value such as "bash", an empty one or none at
  // all leads to /bin/sh, so the test holds on hosts with different shells.
  EXPECT_EQ(start.hostPath, shell != nullptr && shell[0] == '/' ? std::string(shell) : "/bin/sh");
  EXPECT_TRUE(start.arguments.empty());
  const SeenAtStart& seen = l.programs.seen.at(0);
  EXPECT_EQ(RowOf(seen, 1), "Type 'EXIT' to return to Loxtrim.");
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(RowOf(seen, row), "") << row;
  EXPECT_EQ(seen.cursorColumn, 1);
  // Only row 1 has text, but the cursor on row 4 shows that two blank lines were written after it.
  EXPECT_EQ(seen.cursorRow, 4);
  EXPECT_TRUE(seen.cursorVisible);
  EXPECT_EQ(MessageLine(l.machine), "Success");
}

TEST(LaunchShell, AShellThatIsNotFoundLeavesTheMessageLineClearedInBlackOnLightGrey) {
  Launcher l;
  // Makes the scripted start itself fail with code 2, since there is no file on the scripted disk
  // whose absence could do it for the shell.
  l.machine.programResult = 2;
  LaunchShell();
  EXPECT_EQ(MessageLine(l.machine), "");
  EXPECT_EQ(l.machine.AttrAt(MenuCol(1), MenuRow(2)), 0x70);
  EXPECT_EQ(l.machine.AttrAt(kMenuX2 - 1, MenuRow(2)), 0x70);
}

TEST(LaunchEditor, RightAfterAnIncludeFileTheEditorGetsItsNameAndTheNextTimeNone) {
  Launcher l;
  l.disk.MakeFile("RAZEVI.COM");
  IncludeMade = true;
  IncludeFileName = ToStr80("DEMO.INC");
  LaunchEditor();
  // The first launch uses up IncludeMade, so this one passes no argument although IncludeFileName
  // still holds DEMO.INC.
  LaunchEditor();
  ASSERT_EQ(l.machine.programStarts.size(), 2u);
  EXPECT_EQ(l.machine.programStarts[0].hostPath, l.disk.HostPath("RAZEVI.COM"));
  EXPECT_EQ(l.machine.programStarts[0].arguments, std::vector<std::string>{"DEMO.INC"});
  EXPECT_TRUE(l.machine.programStarts[1].arguments.empty());
  EXPECT_EQ(View(IncludeFileName), "DEMO.INC");
  EXPECT_EQ(MessageLine(l.machine), "Success");
}

TEST(LaunchEditor, WithoutRazeviComSaysSoAndTheIncludeFileIsForgotten) {
  Launcher l;
  IncludeMade = true;
  LaunchEditor();
  EXPECT_EQ(MessageLine(l.machine), "RAZEVI.COM not found");
  // The flag goes even when the editor could not start, so a later E would not pass the name
  // either.
  EXPECT_FALSE(IncludeMade);
}

TEST(Launches, TheDesignTheLoadedFlagAndTheScreenObjectsSurviveEveryLaunch) {
  Launcher l;
  l.disk.MakeFile("TURBO.EXE");
  l.disk.MakeFile("RAZEVI.COM");
  int elements = 0;
  // Counts the screen objects before the launches; a list that was emptied, or built a second time
  // on the way back, would give another count afterwards.
  for (LX_ScreenObjLLPtr e = LX_ScreenLLBase; e != nullptr; e = e->LLForward) ++elements;
  for (void (*launch)() : {LaunchTurbo, LaunchShell, LaunchEditor}) launch();
  EXPECT_EQ(l.machine.programStarts.size(), 3u);
  EXPECT_EQ(EntryCount, 2);
  EXPECT_EQ(View(DesignTable[2].Txt), "Hello");
  EXPECT_TRUE(FileLoaded);
  int after = 0;
  for (LX_ScreenObjLLPtr e = LX_ScreenLLBase; e != nullptr; e = e->LLForward) ++after;
  EXPECT_EQ(after, elements);
  EXPECT_TRUE(MenuIsOpen(l.machine));
}

struct ReportCase {
  uint16_t error;
  // Matters for error 2, where it picks the program named in the message: 7 gives TURBO.EXE, E and
  // e give RAZEVI.COM, and 8 gives no text.
  char key;
  std::string_view text;
  // The texts end before this cell, so it tells whether the whole line was refilled: 0x70 after an
  // error, the menu's 0x1F after success.
  uint8_t attr;  // of the message line's last cell
};

TEST(ReportDosError, ShowsEachOutcomeInItsWords) {
  const ReportCase cases[] = {
      {0, '7', "Success", 0x1F},
      {0, 'e', "Success", 0x1F},
      {2, '7', "TURBO.EXE not found", 0x70},
      {2, 'E', "RAZEVI.COM not found", 0x70},
      {2, 'e', "RAZEVI.COM not found", 0x70},
      {2, '8', "", 0x70},
      {8, '8', "Insufficient memory", 0x70},
      {8, '7', "Insufficient memory", 0x70},
      {5, 'E', "DosError = 5", 0x70},
      {1234, '7', "DosError = 1234", 0x70},
  };
  for (const ReportCase& c : cases) {
    // A new fixture for each case, because an error leaves both the message line and the console
    // attribute changed for whatever follows.
    Launcher l;
    DosError = c.error;
    ReportDosError(c.key);
    EXPECT_EQ(MessageLine(l.machine), c.text) << c.error << " " << c.key;
    EXPECT_EQ(l.machine.AttrAt(kMenuX2 - 1, MenuRow(2)), c.attr) << c.error << " " << c.key;
    EXPECT_TRUE(l.machine.tones.empty());
  }
}

TEST(ReportDosError, AnErrorLeavesTheConsoleInBlackOnLightGrey) {
  Launcher l;
  DosError = 8;
  ReportDosError('7');
  EXPECT_EQ(pc::TextAttribute(), 0x70);
}

}  // namespace

// ---- Whole runs of the program from its menu.

// The console's colours when the program starts: light green on black.
constexpr uint8_t kUsersAttr = 0x0A;

// The program from its start to Q, on a disk with a screen file of one object and the editor.
struct LoxtrimRun {
  Launcher l;
  // Saves the design that Launcher put in memory, then closes the menu Launcher opened, because
  // LoxtrimMain opens its own. The console colour and the keys must be in place before
  // LoxtrimMain, which returns when it reads Q.
  explicit LoxtrimRun(std::string_view keys) {
    SetScreenWindow(5, 10, 20, 70, 1);
    BuildHeaderRecord();
    EXPECT_TRUE(WriteScreenFile("SCREEN.DAT"));
    l.disk.MakeFile("RAZEVI.COM");
    WinCloseAll();
    pc::SetTextAttribute(kUsersAttr);
    TypeKeys(l.machine, keys);
    LoxtrimMain();
  }
};

// Loads SCREEN.DAT with key 1 and leaves the canvas with F10.
const std::string kLoadDesign = "1\r" + kF10;

TEST(LaunchEditor, EAfterMakeProceduresOpensTheIncludeFileAndASecondEOpensNone) {
  // The keys from 4 to n carry out Make procedures; E and e then each start the editor, and Q ends
  // the run.
  LoxtrimRun run(kLoadDesign + "4\rDemo\rnEeQ");
  const std::vector<pc::ProgramStart>& starts = run.l.machine.programStarts;
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_TRUE(run.l.disk.Exists("SCREEN.INC"));
  // The host editor gets the file it can open: the include file's host path.
  EXPECT_EQ(starts[0].arguments, std::vector<std::string>{run.l.disk.HostPath("SCREEN.INC")});
  EXPECT_TRUE(starts[1].arguments.empty());
}

TEST(LaunchEditor, KeySevenBetweenMakeProceduresAndEMakesTheEditorOpenNoFile) {
  // The 7 fails for want of TURBO.EXE, but even a failed launch forgets the include file, so E
  // starts the editor with no argument.
  LoxtrimRun run(kLoadDesign + "4\rDemo\rn7EQ");
  const std::vector<pc::ProgramStart>& starts = run.l.machine.programStarts;
  ASSERT_EQ(starts.size(), 1u);  // TURBO.EXE is not there
  EXPECT_TRUE(starts[0].arguments.empty());
}

TEST(Launches, TheProgramGetsTheConsoleAttributeFoundWhenLoxtrimStarted) {
  LoxtrimRun run("8Q");
  ASSERT_EQ(run.l.programs.seen.size(), 1u);
  // Launcher had set StartTextAttr to 0x07, so finding 0x0A here shows that LoxtrimMain took the
  // attribute from the console itself.
  EXPECT_EQ(run.l.programs.seen[0].attribute, kUsersAttr);
}
