// F reports a drive's free space, Z changes DOS's current directory and rebuilds the table when
// the viewed drive is concerned, L logs a new file spec, J jumps to the first entry that does not
// come before a typed name.
#include <gtest/gtest.h>

#include <string>

#include "tests/fenox/fenox_texts.h"
#include "tests/fenox/fenox_test_support.h"
#include "tests/platform/deep_directory.h"

namespace {

using namespace fenox_test;

std::string FreeLine(const std::string& target, const std::string& bytes, const std::string& kilobytes) {
  return Out("\nFree space on drive '" + target + "' is " + bytes + " bytes (" + kilobytes + "K)\n\n");
}

const std::string kFreePrompt = Out("F]ree space on drive ->");
const std::string kChangePrompt = Out("Z] Change directory -> ");
const std::string kLogPrompt = Out("L]og in drive and files -> ");
const std::string kJumpPrompt = Out("J]ump to -> ");

// C: over the disk's root with A.TXT, B: over "floppy" with a directory SUB.
struct TwoDrives : Session {
  TwoDrives() {
    File("a.txt", "a");
    File("floppy/z.txt", "zz");
    File("floppy/m.doc", "m");
    Directory("floppy/sub");
    Directory("floppy");
  }
  std::string Run(std::string_view keys) { return Session::Run(keys, {"-?"}, "", "C=;B=floppy"); }
};

const std::string kA = EntryLine(1, "C:", "A       .TXT", 1);

TEST(FreeSpaceTest, NamesTheDrivesCurrentDirectoryWithOrWithoutAVerifySuffix) {
  TwoDrives fenox;
  // Z moves B's current directory only: no table is rebuilt for another drive.
  std::string out = fenox.Run("zb:\\sub\rfb\rfB:V\rx");
  std::string free = std::to_string(kFixtureFreeBytes), freeK = std::to_string(kFixtureFreeBytes / 1024);
  EXPECT_EQ(out, Prompt(kA) + kChangePrompt + TypedLine("b:\\sub") + Out("Subdirectory changed: B:\\SUB\n\n") + Prompt(kA) +
                     kFreePrompt + TypedLine("b") + FreeLine("B:\\SUB\\", free, freeK) + Prompt(kA) + kFreePrompt +
                     TypedLine("B:V") + FreeLine("B:\\SUB\\", free, freeK) + ExitAt(kA));
}

TEST(FreeSpaceTest, ShowsMinusOneForADriveWithoutADiskAndNothingForALetterThatIsNoDrive) {
  TwoDrives fenox;
  // DOS reports the drives A to E; D has no disk, Q is no drive at all.
  std::string out = fenox.Run("fd\rfq\rf\rx");
  EXPECT_EQ(out, Prompt(kA) + kFreePrompt + TypedLine("d") + FreeLine("D:\\", "-1", "0") + Prompt(kA) + kFreePrompt +
                     TypedLine("q") + Prompt(kA) + kFreePrompt + TypedLine("") + ExitAt(kA));
}

TEST(FreeSpaceTest, GivesTheFigureInAWorkingDirectoryLongerThanAHostPathMayBe) {
  Session fenox;
  pc::DeepDirectory deep(fenox.disk.Root());
  // Without DOS_DRIVES, C: is the working directory itself when its DOS path is too long.
  std::string out = fenox.Run("fc\rx", {"-?"}, deep.Relative(), "");
  std::string free = std::to_string(kFixtureFreeBytes), freeK = std::to_string(kFixtureFreeBytes / 1024);
  EXPECT_NE(out.find(kFreePrompt + TypedLine("c") + FreeLine("C:\\", free, freeK)), std::string::npos) << out;
  EXPECT_EQ(fenox.machine.stdoutBytes.find("-1 bytes"), std::string::npos) << fenox.machine.stdoutBytes;
}

TEST(DeepStartTest, AWorkingDirectoryLongerThanAHostPathMayBeIsListedAndItsCommandsWork) {
  // Without DOS_DRIVES C: is the directory itself; with C=. it is too.
  for (const char* drives : {"", "C=."}) {
    Session fenox;
    pc::DeepDirectory deep(fenox.disk.Root());
    deep.MakeFile("notes.txt", "notes");
    dos::Start(dos::Settings{drives, deep.Path(), {3, 30}});
    // A copy to a new name there, verified, the checksum of the file, its rename and its delete.
    fenox.machine.TypeWhenAsked("-ccopy.txt:v\r  n rmoved.txt\r dyx");
    EXPECT_EQ(fenox.Fenox::Run({"-?"}), 0) << drives;
    const std::string out = fenox.machine.stdoutBytes;
    EXPECT_NE(out.find(Out("1 files, using 5 bytes")), std::string::npos) << drives << out;
    EXPECT_NE(out.find("C:NOTES   .TXT"), std::string::npos) << drives;
    EXPECT_NE(out.find(" Verifying" + Out("  Done\n")), std::string::npos) << drives << out;
    EXPECT_NE(out.find("N] CRC = "), std::string::npos) << drives;
    EXPECT_NE(out.find("renamed to 'C:\\MOVED   .TXT'"), std::string::npos) << drives << out;
    EXPECT_NE(out.find("Deleting file-done"), std::string::npos) << drives << out;
    EXPECT_EQ(deep.ReadBack("COPY.TXT"), "notes") << drives;
    EXPECT_EQ(deep.ReadBack("notes.txt"), "<none>") << drives << ": renamed, then deleted";
    EXPECT_EQ(deep.ReadBack("MOVED.TXT"), "<none>") << drives;
    // The drive's root is held open for the run, and given back at its end.
    EXPECT_EQ(dos::HeldDriveRoots(), 1) << drives;
    dos::Stop();
    EXPECT_EQ(fenox.machine.files.OpenDescriptors(), 0) << drives;
  }
}

// C:\WORK holds ONE.TXT and a directory WORK that holds TWO.TXT; FENOX starts in C:\ with the
// relative spec WORK\*.*.
struct NestedWork : Session {
  NestedWork() {
    File("work/one.txt", "one");
    File("work/work/two.txt", "two");
    Directory("work/work");
  }
};

TEST(ChangeDirectoryTest, RebuildsTheTableWhichARelativeSpecFollowsIntoTheDirectoryAndBack) {
  NestedWork fenox;
  std::string out = fenox.Session::Run("tzwork\rz..\rtx", {"-?", "WORK\\*.*"});
  std::string one = EntryLine(1, "C:", "ONE     .TXT", 1), two = EntryLine(1, "C:", "TWO     .TXT", 1);
  std::string work = DirectoryLine(2, "C:", "WORK    .   ");
  EXPECT_EQ(out, Prompt(one) + Out("T]agged      1K (      3 bytes) total\n") + Prompt(work) + kChangePrompt +
                     TypedLine("work") + Out("Subdirectory changed: WORK\n\n") + kTitleLines +
                     TotalsLines(1, 3, 1, "C:\\WORK\\WORK\\") + Prompt(two) + kChangePrompt + TypedLine("..") +
                     Out("Subdirectory changed: ..\n\n") + kTitleLines + TotalsLines(2, 3, 1, "C:\\WORK\\") +
                     // The new table has nothing tagged: the totals start again.
                     Prompt(one) + Out("T]agged      1K (      3 bytes) total\n") + ExitAt(work));
}

TEST(ChangeDirectoryTest, ShowsTheViewedDirectoryAfreshForASpecWithoutADirectory) {
  TwoDrives fenox;
  std::string out = fenox.Run("tzfloppy\rfc\rx");
  std::string free = std::to_string(kFixtureFreeBytes), freeK = std::to_string(kFixtureFreeBytes / 1024);
  // The table is C:\ again, without the tag; DOS's current directory has moved.
  EXPECT_EQ(out, Prompt(kA) + Out("T]agged      1K (      1 bytes) total\n") +
                     Prompt(DirectoryLine(2, "C:", "FLOPPY  .   ")) + kChangePrompt + TypedLine("floppy") +
                     Out("Subdirectory changed: FLOPPY\n\n") + kTitleLines + TotalsLines(2, 1, 1, "C:\\") + Prompt(kA) +
                     kFreePrompt + TypedLine("c") + FreeLine("C:\\FLOPPY\\", free, freeK) + ExitAt(kA));
}

TEST(ChangeDirectoryTest, RefusesADirectoryThatDosDoesNotFindAndChangesNothing) {
  Session fenox;
  fenox.File("a.txt", "a");
  // D: is a drive without a disk, Q: no drive at all.
  std::string out = fenox.Run("tznope\rzd:\\\rzq:\\\rz\rx");
  std::string tagged = EntryLine(1, "C:", "A       .TXT", 1, '*');
  const std::string refused = Out("Illegal CHDIR command; no change made\n");
  EXPECT_EQ(out, Prompt(kA) + Out("T]agged      1K (      1 bytes) total\n") + Out("\n") + Prompt(tagged) +
                     kChangePrompt + TypedLine("nope") + refused + Prompt(tagged) + kChangePrompt + TypedLine("d:\\") +
                     refused + Prompt(tagged) + kChangePrompt + TypedLine("q:\\") + refused + Prompt(tagged) + kChangePrompt + TypedLine("") + ExitAt(tagged));
}

TEST(LogNewTest, ShowsTheCurrentDirectoryOfALoneDriveLetterSorted) {
  TwoDrives fenox;
  std::string out = fenox.Run("lb\r  x");
  EXPECT_EQ(out, Prompt(kA) + kLogPrompt + TypedLine("b") + kTitleLines + TotalsLines(3, 3, 2, "B:\\") +
                     Prompt(EntryLine(1, "B:", "M       .DOC", 1)) + Out("\n") +
                     Prompt(DirectoryLine(2, "B:", "SUB     .   ")) + Out("\n") +
                     ExitAt(EntryLine(3, "B:", "Z       .TXT", 1)));
}

TEST(LogNewTest, KeepsTheViewedDirectoryForANamePattern) {
  Session fenox;
  fenox.File("a.txt", "a");
  fenox.File("b.doc", "b");
  fenox.File("c.txt", "c");
  std::string out = fenox.Run("l*.TXT\r x");
  EXPECT_EQ(out, Prompt(kA) + kLogPrompt + TypedLine("*.TXT") + kTitleLines + TotalsLines(2, 2, 2, "C:\\") + Prompt(kA) +
                     Out("\n") + ExitAt(EntryLine(2, "C:", "C       .TXT", 1)));
}

TEST(LogNewTest, ChangesNothingForASpecThatDoesNotParse) {
  Session fenox;
  fenox.File("a.txt", "a");
  fenox.File("b.txt", "b");
  std::string b = EntryLine(2, "C:", "B       .TXT", 1);
  // The tag and the current entry stay.
  std::string out = fenox.Run("tl1:*.*\rl\rx");
  EXPECT_EQ(out, Prompt(kA) + Out("T]agged      1K (      1 bytes) total\n") + Prompt(b) + kLogPrompt + TypedLine("1:*.*") +
                     Prompt(b) + kLogPrompt + TypedLine("") + ExitAt(b));
}

TEST(LogNewTest, LeavesAnEmptyTableForADriveLetterThatIsNoDrive) {
  Session fenox;
  fenox.File("a.txt", "a");
  std::string out = fenox.Run("lg:\rlc\rx");
  EXPECT_EQ(out, Prompt(kA) + kLogPrompt + TypedLine("g:") + "No files. " + kBracket + kLogPrompt + TypedLine("c") +
                     kTitleLines + TotalsLines(1, 1, 1, "C:\\") + ExitAt(kA));
}

// BAR.TXT, FOO.TXT, FOOD.TXT and ZED.TXT.
struct JumpFiles : Session {
  JumpFiles() {
    for (const char* name : {"bar.txt", "foo.txt", "food.txt", "zed.txt"}) File(name, "x");
  }
  static std::string Line(int number, std::string_view name12) { return EntryLine(number, "C:", name12, 1); }
};

TEST(JumpToTest, LandsOnTheFirstEntryThatDoesNotComeBeforeTheTypedName) {
  JumpFiles fenox;
  std::string bar = JumpFiles::Line(1, "BAR     .TXT"), foo = JumpFiles::Line(2, "FOO     .TXT"),
              food = JumpFiles::Line(3, "FOOD    .TXT"), zed = JumpFiles::Line(4, "ZED     .TXT");
  // A shorter name reaches the first entry that begins with it; a name beyond all, the last.
  std::string out = fenox.Run("jfo\rjfood.txt\rjzzz\rjb*\rx");
  EXPECT_EQ(out, Prompt(bar) + kJumpPrompt + TypedLine("fo") + Prompt(foo) + kJumpPrompt + TypedLine("food.txt") +
                     Prompt(food) + kJumpPrompt + TypedLine("zzz") + Prompt(zed) + kJumpPrompt + TypedLine("b*") +
                     ExitAt(bar));
}

TEST(JumpToTest, StaysForAnEmptyLineAndRefusesANameThatDoesNotParse) {
  JumpFiles fenox;
  std::string bar = JumpFiles::Line(1, "BAR     .TXT");
  std::string out = fenox.Run(" j\rj1:foo\rx");
  std::string foo = JumpFiles::Line(2, "FOO     .TXT");
  EXPECT_EQ(out, Prompt(bar) + Out("\n") + Prompt(foo) + kJumpPrompt + TypedLine("") + Prompt(foo) + kJumpPrompt +
                     TypedLine("1:foo") + Out("\aIllegal file name string\n") + ExitAt(foo));
}

TEST(JumpToTest, FollowsTheInvertedNameOrder) {
  JumpFiles fenox;
  // ZED, FOOD, FOO, BAR: Y comes after ZED; FOO without its extension comes after FOO.TXT.
  std::string out = fenox.Session::Run("jy\rjfoo.txt\rjfoo\rx", {"-?", "--n"});
  std::string zed = JumpFiles::Line(1, "ZED     .TXT"), food = JumpFiles::Line(2, "FOOD    .TXT"),
              foo = JumpFiles::Line(3, "FOO     .TXT"), bar = JumpFiles::Line(4, "BAR     .TXT");
  EXPECT_EQ(out, Prompt(zed) + kJumpPrompt + TypedLine("y") + Prompt(food) + kJumpPrompt + TypedLine("foo.txt") + Prompt(foo) +
                     kJumpPrompt + TypedLine("foo") + ExitAt(bar));
}

TEST(JumpToTest, ComparesTheExtensionFirstInExtensionOrder) {
  Session fenox;
  for (const char* name : {"a.c", "b.txt", "c.doc", "d.txt"}) fenox.File(name, "x");
  std::string out = fenox.Run("j*.txt\rx", {"-?", "-e"});
  EXPECT_EQ(out, Prompt(EntryLine(1, "C:", "A       .C  ", 1)) + kJumpPrompt + TypedLine("*.txt") +
                     ExitAt(EntryLine(3, "C:", "B       .TXT", 1)));
}

TEST(JumpToTest, OnlyWorksInNameAndExtensionOrder) {
  for (const char* order : {"-s", "-d", "--s", "--d"}) {
    JumpFiles fenox;
    std::string out = fenox.Session::Run("jx", {"-?", order});
    EXPECT_NE(out.find(Out("J]ump only works in name, ext order\n")), std::string::npos) << order;
  }
}

}  // namespace
