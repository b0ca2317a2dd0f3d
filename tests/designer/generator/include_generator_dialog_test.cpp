// "Make procedures" as the user meets it on the menu's message line: the file name, the
// question before an existing file is replaced, the procedure name and the overlay choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/common/designer_state.h"
#include "designer/common/designer_windows.h"
#include "designer/common/shared_routines.h"
#include "designer/design/design_table.h"
#include "designer/generator/include_generator.h"
#include "platform/pc/console.h"
#include "platform/testing/scripted_disk.h"
#include "tests/loxtrim_test_support.h"
#include "toolkit/windows.h"

namespace {

using namespace loxtrim_test;

// The length field is taken from the text, so the two agree: "first" gets length 5.
DesignRec Object(char typ, int16_t row, int16_t col, std::string_view txt) {
  return DesignRec{typ, row, col, 0x1F, static_cast<int16_t>(txt.size()), ToStr80(txt)};
}

// The menu window open over an unsorted design of three objects in a screen window at (1, 1).
struct Dialog {
  // Members are constructed in the order they are declared, so the scripted machine is there
  // before the disk starts on it. Keep this order.
  Designer d;
  pc::ScriptedDisk disk;

  Dialog() {
    disk.StartDos();
    // The windows must be defined before window 1, the menu, can be opened. The prompts and
    // messages are read from its second row.
    DefineDesignerWindows();
    WinOpen(1);
    pc::SetTextAttribute(kMenuTextAttr);
    TopRow = 1;
    LeftCol = 1;
    // The rows are 9, 2 and 5, so a sort must move all three entries, the deleted one included.
    // The two checks at the end of this struct rely on these values.
    DesignTable[2] = Object('T', 9, 9, "last");
    DesignTable[3] = Object('T', 2, 5, "first");
    DesignTable[4] = Object('X', 5, 1, "gone");
    EntryCount = 4;
    FileLoaded = true;
  }

  void Run(std::string_view keys) {
    // The keys are typed before the dialog runs. They have to answer it to its end, because a
    // script that runs out of keys throws.
    TypeKeys(d.machine, keys);
    MakeProcedures();
  }
  void RunUntilItWaits(std::string_view keys) {
    TypeKeys(d.machine, keys);
    RunUntilWaiting([] { MakeProcedures(); });
  }
  // The deleted entry at row 5 is sorted in between the live ones, not dropped or moved to the
  // end.
  bool DesignSorted() const { return DesignTable[2].Row == 2 && DesignTable[3].Row == 5 && DesignTable[4].Row == 9; }
  bool DesignAsItWas() const { return DesignTable[2].Row == 9 && DesignTable[3].Row == 2 && DesignTable[4].Row == 5; }
};

// The message line while the dialog waits, and the attribute of its first cell.
struct PromptStep {
  // These are the keys that lead to the prompt, typed into a new dialog for each step. An empty
  // string stops at the first prompt.
  const char* keys;
  std::string_view line;
};

// The prompts with their fields as the field editor shows them, empty places as '_'.
constexpr std::string_view kFileNamePrompt = "Include file name : SCREEN.INC____";
constexpr std::string_view kProcNamePrompt = "Procedure name : ____________________";

TEST(MakeProcedures, EachPromptStandsOnTheMessageLineInBlackOnLightGrey) {
  const PromptStep steps[] = {
      {"", kFileNamePrompt},
      {"\r", kProcNamePrompt},
      {"\rDemo\r", "Overlay? : ?"},
  };
  for (const PromptStep& step : steps) {
    Dialog t;
    t.RunUntilItWaits(step.keys);
    EXPECT_EQ(MessageLine(t.d.machine), step.line) << "after keys: " << step.keys;
    EXPECT_EQ(t.d.machine.AttrAt(MenuCol(1), MenuRow(2)), 0x70) << step.keys;
    // The last cell inside the frame is checked as well, so the bar of colour has to span the
    // whole line and not just the prompt.
    EXPECT_EQ(t.d.machine.AttrAt(kMenuX2 - 1, MenuRow(2)), 0x70) << step.keys;
  }
}

TEST(MakeProcedures, AnsweringEveryPromptSortsTheDesignWritesTheFileAndRemembersIt) {
  Dialog t;
  // Enter takes the offered file name, "Demo" and Enter give the procedure name, and "y" chooses
  // the overlay. No file exists yet, so no overwrite question comes in between.
  t.Run("\rDemo\ry");
  const std::string file = t.disk.ReadBack("SCREEN.INC");
  // A search backwards from position 0 can only match at the very start, so this tests how the
  // file begins.
  EXPECT_EQ(file.rfind("Overlay Procedure Demo(WinNum:Integer);\r\n", 0), 0u);
  // In the table "last" came before "first". The reverse order in the file shows that the sort ran
  // before the writing.
  EXPECT_LT(file.find("Txt:'first'"), file.find("Txt:'last'"));
  EXPECT_TRUE(t.DesignSorted());
  EXPECT_TRUE(IncludeMade);
  EXPECT_EQ(View(IncludeFileName), "SCREEN.INC");
  EXPECT_EQ(MessageLine(t.d.machine), "Overlay? : Y");  // nothing is shown after a write
  EXPECT_EQ(pc::TextAttribute(), 0x1F);
  EXPECT_EQ(MenuBeeps(t.d.machine), 0);
}

TEST(MakeProcedures, NoToOverlayWritesTheDisplayProcedure) {
  Dialog t;
  t.Run("\rShow\rn");
  EXPECT_EQ(t.disk.ReadBack("SCREEN.INC").rfind("Procedure Show;\r\n", 0), 0u);
}

TEST(MakeProcedures, TheFileFieldOffersScreenIncWhateverNameWasWrittenLast) {
  Dialog t;
  // A remembered name that differs from the default shows whether the prompt takes its offer from
  // there.
  IncludeFileName = ToStr80("OTHER.INC");
  t.RunUntilItWaits("");
  EXPECT_EQ(MessageLine(t.d.machine), kFileNamePrompt);
}

TEST(MakeProcedures, AnotherNameIsWrittenAndRemembered) {
  Dialog t;
  t.Run(Retyped("MINE.INC\rP\rn"));
  EXPECT_TRUE(t.disk.Exists("MINE.INC"));
  EXPECT_FALSE(t.disk.Exists("SCREEN.INC"));
  EXPECT_EQ(View(IncludeFileName), "MINE.INC");
}

TEST(MakeProcedures, AnEmptyFileNameIsAskedForAgain) {
  Dialog t;
  // The field is emptied and then confirmed, so the dialog gets an empty name. It must come back
  // to the same prompt with SCREEN.INC offered again.
  t.RunUntilItWaits(Retyped("\r"));
  EXPECT_EQ(MessageLine(t.d.machine), kFileNamePrompt);
  EXPECT_TRUE(t.disk.Names().empty());
}

TEST(MakeProcedures, AnExistingFileBringsTheOverwriteQuestionWithABeep) {
  Dialog t;
  t.disk.MakeFile("SCREEN.INC", "old");
  t.RunUntilItWaits("\r");
  EXPECT_EQ(MessageLine(t.d.machine), "Overwrite file? (Y/N)?");
  EXPECT_EQ(MenuBeeps(t.d.machine), 1);
}

TEST(MakeProcedures, YesToOverwriteReplacesTheFile) {
  Dialog t;
  t.disk.MakeFile("SCREEN.INC", "old");
  // Here "y" agrees to the overwrite, "P" and Enter name the procedure, and "n" declines the
  // overlay.
  t.Run("\ryP\rn");
  EXPECT_EQ(t.disk.ReadBack("SCREEN.INC").rfind("Procedure P;\r\n", 0), 0u);
}

TEST(MakeProcedures, NoToOverwriteOffersScreenIncAgain) {
  Dialog t;
  t.disk.MakeFile("SCREEN.INC", "old");
  t.RunUntilItWaits("\rn");
  EXPECT_EQ(MessageLine(t.d.machine), kFileNamePrompt);
}

TEST(MakeProcedures, NoToOverwriteKeepsTheFileAndAnotherNameCanBeGiven) {
  Dialog t;
  t.disk.MakeFile("SCREEN.INC", "old");
  // After "n" the file prompt returns with SCREEN.INC in the field, so that name has to be cleared
  // before NEW.INC is typed.
  t.Run("\rn" + Retyped("NEW.INC\rP\rn"));
  EXPECT_EQ(t.disk.ReadBack("SCREEN.INC"), "old");
  EXPECT_TRUE(t.disk.Exists("NEW.INC"));
  EXPECT_EQ(View(IncludeFileName), "NEW.INC");
}

struct EscCase {
  const char* name;
  const char* keys;
};

// In the second case the file name has been accepted and a procedure name typed before Esc, so
// even then nothing may have been sorted, written or remembered.
TEST(MakeProcedures, EscInEitherNameFieldEndsWithoutSortingOrWriting) {
  const EscCase cases[] = {{"file name", "\x1b"}, {"procedure name", "\rDemo\x1b"}};
  for (const EscCase& c : cases) {
    Dialog t;
    // Values that differ from the starting ones are set first, so that a dialog which resets or
    // replaces them is noticed.
    IncludeMade = true;
    IncludeFileName = ToStr80("BEFORE.INC");
    t.Run(c.keys);
    EXPECT_TRUE(t.disk.Names().empty()) << c.name;
    EXPECT_TRUE(t.DesignAsItWas()) << c.name;
    EXPECT_TRUE(IncludeMade) << c.name;
    EXPECT_EQ(View(IncludeFileName), "BEFORE.INC") << c.name;
    EXPECT_EQ(MessageLine(t.d.machine), "") << c.name;
    EXPECT_EQ(pc::TextAttribute(), 0x1F) << c.name;
  }
}

TEST(MakeProcedures, AFullDiskKeepsTheOldFileAndSaysFileNotWritten) {
  Dialog t;
  t.disk.MakeFile("SCREEN.INC", "old contents");
  IncludeFileName = ToStr80("BEFORE.INC");
  // The 64 bytes are less than the fixed record declarations alone need, so the write fails
  // whatever the design holds.
  t.d.machine.files.LimitDiskSpace(64);
  t.Run("\ryDemo\rn");
  EXPECT_EQ(t.disk.ReadBack("SCREEN.INC"), "old contents");
  EXPECT_EQ(t.disk.Names(), std::vector<std::string>{"SCREEN.INC"});
  EXPECT_EQ(MessageLine(t.d.machine), "File not written.");
  EXPECT_EQ(t.d.machine.AttrAt(MenuCol(1), MenuRow(2)), 0x70);
  EXPECT_EQ(MenuBeeps(t.d.machine), 2);  // the question and the message
  EXPECT_FALSE(IncludeMade);
  EXPECT_EQ(View(IncludeFileName), "BEFORE.INC");
  EXPECT_EQ(pc::TextAttribute(), 0x1F);
}

TEST(MakeProcedures, ANameThatCannotBeCreatedSaysFileNotWritten) {
  Dialog t;
  // There is no directory NODIR on the disk, so the create fails after all the questions have been
  // answered. A name that does not exist brings no overwrite question, which is why the keys hold
  // no answer to one.
  t.Run(Retyped("NODIR\\X.INC\rDemo\rn"));
  EXPECT_EQ(MessageLine(t.d.machine), "File not written.");
  EXPECT_FALSE(IncludeMade);
  // The name that failed is not remembered, and the starting name stays.
  EXPECT_EQ(View(IncludeFileName), "SCREEN.INC");
}

}  // namespace
