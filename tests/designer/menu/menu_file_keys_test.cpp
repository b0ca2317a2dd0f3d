// The menu's keys that load, save and clear a design: 1, 2, B, b and 5.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/common/designer_state.h"
#include "designer/design/design_table.h"
#include "platform/testing/scripted_disk.h"
#include "tests/designer/screen_file_fixtures.h"
#include "tests/loxtrim_test_support.h"

namespace {

using namespace loxtrim_test;

// F10 leaves the canvas; the menu ignores it.
struct MenuOnDisk : Designer {
  pc::ScriptedDisk disk;
  // The default file holds two objects, and loading it gives an EntryCount of 3: a loaded design
  // counts one entry more than its objects, so the first object lies at DesignTable[2].
  MenuOnDisk() {
    disk.StartDos();
    disk.MakeFile("SCREEN.DAT", ScreenFileWithObjects(2));
  }
};

// 1 opens the Load field, Enter takes the name offered there, and F10 leaves the canvas that a
// successful load opens. Whatever a test types after this goes to the menu again.
const std::string kLoadDefault = "1\r" + kF10;

TEST(MenuFileKeys, LoadingTheOfferedFileOpensTheDesignAndTheMenuComesBack) {
  MenuOnDisk d;
  d.RunLoxtrim(kLoadDefault);
  EXPECT_TRUE(FileLoaded);
  EXPECT_EQ(EntryCount, 3);
  EXPECT_EQ(d.machine.RowText(MenuRow(1), MenuCol(1), 36), "** Loxtrim V1.3 Vistaform Utility **");
  // Just one window is left on the stack, so leaving the canvas has left no window of its own
  // behind.
  EXPECT_EQ(WinStack->Next, nullptr);
  EXPECT_EQ(d.machine.KeysLeft(), 0u);
}

// A name pasted into the Load field replaces the offered one, whatever its length; pasted at
// the menu instead, it chooses nothing (its Q, E, B and digits are no menu keys).
TEST(MenuFileKeys, ANamePastedIntoTheLoadFieldLoadsThatFileAndAPasteAtTheMenuChoosesNothing) {
  MenuOnDisk d;
  d.disk.MakeFile("ORDERS.DAT", ScreenFileWithObjects(4));
  // This paste comes ahead of the typed 1 and so meets the menu; the next one comes after it and
  // meets the Load field. The Enter is typed because a paste leaves the field open.
  d.machine.Paste("QUBE1E8.DAT");
  TypeKeys(d.machine, "1");
  d.machine.Paste("ORDERS.DAT");
  d.RunLoxtrim("\r" + kF10);
  EXPECT_TRUE(FileLoaded);
  EXPECT_EQ(EntryCount, 5) << "ORDERS.DAT, not SCREEN.DAT, is loaded";
  EXPECT_EQ(View(ScreenFileName), "ORDERS.DAT");
  EXPECT_TRUE(d.machine.programStarts.empty());
  EXPECT_EQ(MenuBeeps(d.machine), 0);
}

TEST(MenuFileKeys, LoadingAgainWithADesignPresentSaysFileAlreadyLoaded) {
  MenuOnDisk d;
  d.RunLoxtrim(kLoadDefault + "1");
  EXPECT_EQ(MessageLine(d.machine), "File already loaded.");
  EXPECT_EQ(EntryCount, 3);
}

TEST(MenuFileKeys, TheLoadFieldOffersScreenDatOnTheMenusFirstLine) {
  MenuOnDisk d;
  d.RunLoxtrim("1");
  EXPECT_EQ(d.machine.RowText(MenuRow(3), MenuCol(22), 10), "SCREEN.DAT");
  // The colour is read at the name's second character because the first cell carries the cursor's
  // colour while the field is edited. 0x4E is yellow on red: 4 * 16 + 14.
  EXPECT_EQ(d.machine.AttrAt(MenuCol(23), MenuRow(3)), 0x4E);
}

TEST(MenuFileKeys, ANameThatDoesNotOpenIsAskedForAgainUntilEsc) {
  MenuOnDisk d;
  d.RunLoxtrim("1" + Retyped("NONE.DAT\r"));
  EXPECT_EQ(MessageLine(d.machine), "File does not exist.");
  EXPECT_EQ(MenuBeeps(d.machine), 1);
  EXPECT_FALSE(FileLoaded);

  MenuOnDisk esc;
  // Esc closes the field that the failed name left open, so the 9 reaches the menu, where it
  // changes nothing. The failed name is not kept as the one to offer.
  esc.RunLoxtrim("1" + Retyped("NONE.DAT\r") + kEsc + "9");
  EXPECT_FALSE(FileLoaded);
  EXPECT_EQ(View(ScreenFileName), "SCREEN.DAT");
  EXPECT_EQ(esc.machine.KeysLeft(), 0u);
}

TEST(MenuFileKeys, RefusedFilesAreAskedForAgainAndAGoodOneThenLoads) {
  MenuOnDisk d;
  // The marker differs from the valid one in the case of its letters alone, so the comparison must
  // be case-sensitive.
  d.disk.MakeFile("BAD.DAT", HeaderRecord(1, 80, 0, 25, 1, "validscreenfile"));
  d.disk.MakeFile("OVER.DAT", ScreenFileWithObjects(300));
  d.RunLoxtrim("1" + Retyped("BAD.DAT\r"));
  EXPECT_EQ(MessageLine(d.machine), "Not a valid screen file");

  MenuOnDisk over;
  over.disk.MakeFile("OVER.DAT", ScreenFileWithObjects(300));
  over.RunLoxtrim("1" + Retyped("OVER.DAT\r"));
  EXPECT_EQ(MessageLine(over.machine), "File over 300 elements");
  EXPECT_FALSE(FileLoaded);

  MenuOnDisk good;
  good.disk.MakeFile("OVER.DAT", ScreenFileWithObjects(300));
  // The disk's spelling is lower case and the typed one upper case: the file is still found, and
  // ScreenFileName keeps the name as typed.
  good.disk.MakeFile("good.dat", ScreenFileWithObjects(5));
  // A refused file leaves the Load field open, so GOOD.DAT is typed into the same field without
  // pressing 1 again.
  good.RunLoxtrim("1" + Retyped("OVER.DAT\r") + Retyped("GOOD.DAT\r") + kF10);
  EXPECT_TRUE(FileLoaded);
  EXPECT_EQ(EntryCount, 6);
  EXPECT_EQ(View(ScreenFileName), "GOOD.DAT");
}

TEST(MenuFileKeys, SaveWithBKeepsTheDesignAndWithTwoClearsIt) {
  for (const char* key : {"B", "b", "2"}) {
    MenuOnDisk d;
    d.RunLoxtrim(kLoadDefault + key + Retyped("OUT.DAT\r"));
    // The saved bytes are compared with a file built without the program's encoder, so a fault
    // shared by its reading and writing would still show.
    EXPECT_EQ(d.disk.ReadBack("OUT.DAT"), ScreenFileWithObjects(2)) << key;
    const bool keeps = key[0] != '2';
    EXPECT_EQ(FileLoaded, keeps) << key;
    // A blank Typ marks an emptied entry; 'T' is the type of the loaded text object.
    EXPECT_EQ(DesignTable[2].Typ, keeps ? 'T' : ' ') << key;
    EXPECT_EQ(MessageLine(d.machine), "") << "no message after a save";
  }
}

TEST(MenuFileKeys, AfterSaveWithTwoTheDesignIsGoneForMakeProcedures) {
  MenuOnDisk d;
  d.RunLoxtrim(kLoadDefault + "2\r" + "4");
  EXPECT_EQ(MessageLine(d.machine), "File not loaded.");
}

TEST(MenuFileKeys, SavingUnderANewNameKeepsOfferingTheLoadedName) {
  MenuOnDisk d;
  d.disk.MakeFile("FIRST.DAT", ScreenFileWithObjects(1));
  // The last B opens the Save field and leaves it open, so that the name it offers can be read on
  // the menu's row 4.
  d.RunLoxtrim("1" + Retyped("FIRST.DAT\r") + kF10 + "B" + Retyped("OTHER.DAT\r") + "B");
  EXPECT_TRUE(d.disk.Exists("OTHER.DAT"));
  EXPECT_EQ(View(ScreenFileName), "FIRST.DAT");
  EXPECT_EQ(d.machine.RowText(MenuRow(4), MenuCol(22), 9), "FIRST.DAT");
}

TEST(MenuFileKeys, EscInTheSaveFieldSavesNothing) {
  MenuOnDisk d;
  // The name is typed but not confirmed. Although 2 clears the design after a save, Esc means
  // there was no save, so the design must stay.
  d.RunLoxtrim(kLoadDefault + "2" + Retyped("NEW.DAT") + kEsc + "9");
  EXPECT_FALSE(d.disk.Exists("NEW.DAT"));
  EXPECT_TRUE(FileLoaded);
  EXPECT_EQ(DesignTable[2].Typ, 'T');
}

TEST(MenuFileKeys, ASaveThatFailsSaysFileNotWrittenAndKeepsTheDesignEvenAfterTwo) {
  MenuOnDisk d;
  d.disk.MakeReadOnlyFile("LOCKED.DAT", ScreenFileWithObjects(2));
  d.RunLoxtrim("1" + Retyped("LOCKED.DAT\r") + kF10 + "2\r");
  EXPECT_EQ(MessageLine(d.machine), "File not written.");
  EXPECT_EQ(MenuBeeps(d.machine), 1);
  EXPECT_TRUE(FileLoaded);
  EXPECT_EQ(EntryCount, 3);
  EXPECT_EQ(DesignTable[2].Typ, 'T');
  // The exact list of names also shows that the failed save left no temporary file behind.
  EXPECT_EQ(d.disk.Names(), (std::vector<std::string>{"LOCKED.DAT", "SCREEN.DAT"}));
}

TEST(MenuFileKeys, ClearAsksEraseLoadedFileOnTheMessageLine) {
  MenuOnDisk d;
  d.RunLoxtrim(kLoadDefault + "5");
  EXPECT_EQ(MessageLine(d.machine), "Erase loaded file? (Y/N) : ?");
  EXPECT_EQ(d.machine.AttrAt(MenuCol(1), MenuRow(2)), 0x70);
  // The question is 28 characters long with its closing ?, so column 28 is the cell of the answer.
  EXPECT_EQ(d.machine.AttrAt(MenuCol(28), MenuRow(2)), 0x70) << "the answer is asked in the same colours";
  EXPECT_EQ(MenuBeeps(d.machine), 1);
}

TEST(MenuFileKeys, ClearAnsweredYesErasesTheDesignAndNoKeepsIt) {
  for (const char* answer : {"y", "Y", "n", "N"}) {
    MenuOnDisk d;
    // The x is neither answer: it is consumed and the question stays open for the key after it.
    d.RunLoxtrim(kLoadDefault + "5" + "x" + answer);
    const bool erased = answer[0] == 'y' || answer[0] == 'Y';
    EXPECT_EQ(FileLoaded, !erased) << answer;
    EXPECT_EQ(DesignTable[2].Typ, erased ? ' ' : 'T') << answer;
    EXPECT_EQ(MessageLine(d.machine), "") << answer;
    EXPECT_EQ(d.machine.AttrAt(MenuCol(1), MenuRow(2)), 0x1F) << answer;
    EXPECT_EQ(d.machine.KeysLeft(), 0u) << answer;
  }
}

// Make procedures run to its end on the loaded design.
const std::string kMakeProcedures = "4\rDemo\ry";

TEST(MenuFileKeys, WhichMenuActionsForgetTheIncludeFileJustMade) {
  // Each case's keys follow a finished run of Make procedures, so IncludeMade is true before them.
  // An action can forget the include file without changing the design: Clear answered N does so,
  // while Define a screen does so only when completed.
  const struct {
    const char* behaviour;
    std::string keys;
    bool includeMade;
  } cases[] = {
      {"making procedures remembers the include file", "", true},
      {"nine changes nothing", "9", true},
      {"a message key changes nothing", "1", true},
      {"Define a screen left with Esc keeps it", std::string("3") + kEsc, true},
      {"Clear answered N forgets it", "5n", false},
      {"Resume editing forgets it", "6" + kF10, false},
      {"a save forgets it", "B\r", false},
      {"Define a screen completed forgets it", "3\r\r\r\r\r" + kF10, false},
  };
  for (const auto& c : cases) {
    MenuOnDisk d;
    d.RunLoxtrim(kLoadDefault + kMakeProcedures + c.keys);
    EXPECT_EQ(IncludeMade, c.includeMade) << c.behaviour;
    EXPECT_EQ(d.machine.KeysLeft(), 0u) << c.behaviour;
  }
}

TEST(MenuFileKeys, ResumeEditingShowsTheDesignAndComesBackToTheMenuWithIt) {
  MenuOnDisk d;
  // The closing 1 is a probe: its message can appear only if the menu is reading keys again and
  // still finds a design loaded.
  d.RunLoxtrim(kLoadDefault + "6" + kF10 + "1");
  EXPECT_TRUE(FileLoaded);
  EXPECT_EQ(EntryCount, 3);
  EXPECT_EQ(MessageLine(d.machine), "File already loaded.");
}

}  // namespace
