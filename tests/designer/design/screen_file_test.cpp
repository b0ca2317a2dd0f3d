// Screen files: reading and writing them byte for byte, their refusals, and saving safely.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "designer/common/shared_routines.h"
#include "designer/design/design_table.h"
#include "platform/testing/scripted_disk.h"
#include "tests/designer/screen_file_fixtures.h"
#include "tests/loxtrim_test_support.h"

namespace {

using namespace loxtrim_test;

// The base class is built first and destroyed last, so the scripted machine exists for as long as
// the disk does. DOS is already started when a test adds its files.
struct DesignerOnDisk : Designer {
  pc::ScriptedDisk disk;
  DesignerOnDisk() { disk.StartDos(); }
};

// A small design of every object type, one of them deleted.
void MakeDesign() {
  // The arguments run top, left, bottom, right, background, whereas HeaderRecord takes left,
  // right, background, bottom, top: this window is HeaderRecord(5, 70, 1, 20, 3).
  SetScreenWindow(3, 5, 20, 70, 1);
  // Entry 1 belongs to the header, so objects start at 2.
  DesignTable[2] = DesignRec{'T', 4, 6, 0x1F, 5, ToStr80("Name:")};
  DesignTable[3] = DesignRec{'F', 4, 12, 0x4E, 10, Str80{}};
  // Type 'X' marks a deleted entry, which keeps its place in the table until a save leaves it out.
  DesignTable[4] = DesignRec{'X', 6, 6, 0x1F, 3, ToStr80("old")};
  DesignTable[5] = DesignRec{'H', 8, 6, 0x0E, 7, ToStr80("\xCD\xCD\xCD\xCD\xCD\xCD\xCD")};
  DesignTable[6] = DesignRec{'V', 5, 69, 0x8F, 3, ToStr80("abc")};
  // The count is the index of the last entry in use, with the header and the deleted entry
  // included.
  EntryCount = 6;
}

TEST(ScreenFile, SavingWritesTheHeaderAndTheLiveObjectsAsTheLayoutSays) {
  DesignerOnDisk d;
  MakeDesign();
  // The header record has to be built from the screen window before the write, so each saving test
  // makes this call first.
  BuildHeaderRecord();
  ASSERT_TRUE(WriteScreenFile("DESIGN.DAT"));
  // Six entries become five records of 90 bytes, 450 in all: the deleted one is skipped and the
  // others keep their order.
  const std::string expected = HeaderRecord(5, 70, 1, 20, 3) + ObjectRecord('T', 4, 6, 0x1F, 5, "Name:") +
                               ObjectRecord('F', 4, 12, 0x4E, 10, "") +
                               ObjectRecord('H', 8, 6, 0x0E, 7, "\xCD\xCD\xCD\xCD\xCD\xCD\xCD") +
                               ObjectRecord('V', 5, 69, 0x8F, 3, "abc");
  EXPECT_EQ(d.disk.ReadBack("DESIGN.DAT"), expected);
  EXPECT_EQ(d.disk.Names(), std::vector<std::string>{"DESIGN.DAT"}) << "no temporary file is left";
}

TEST(ScreenFile, ADesignWithoutObjectsIsOneHeaderRecord) {
  DesignerOnDisk d;
  BuildHeaderRecord();
  ASSERT_TRUE(WriteScreenFile("EMPTY.DAT"));
  // A new design covers the whole 80 by 25 screen on background 0.
  EXPECT_EQ(d.disk.ReadBack("EMPTY.DAT"), HeaderRecord(1, 80, 0, 25, 1));
}

TEST(ScreenFile, ReadingTakesTheScreenWindowAndTheObjectsInFileOrder) {
  DesignerOnDisk d;
  d.disk.MakeFile("FIX.DAT", HeaderRecord(7, 60, 4, 22, 2) + ObjectRecord('V', 3, 9, 0x8F, 2, "xy") +
                                 ObjectRecord('F', 5, 10, 0x4E, 12, ""));
  ASSERT_EQ(ReadScreenFile("FIX.DAT"), ScreenFileOutcome::kLoaded);
  EXPECT_EQ(LeftCol, 7);
  EXPECT_EQ(RightCol, 60);
  EXPECT_EQ(Background, 4);
  EXPECT_EQ(BottomRow, 22);
  EXPECT_EQ(TopRow, 2);
  // Two objects and the header make three.
  EXPECT_EQ(EntryCount, 3);
  EXPECT_EQ(DesignTable[1].Typ, 'B');
  EXPECT_EQ(View(DesignTable[1].Txt), "ValidScreenFile");
  const DesignRec& v = DesignTable[2];
  EXPECT_EQ(v.Typ, 'V');
  EXPECT_EQ(v.Row, 3);
  EXPECT_EQ(v.Col, 9);
  EXPECT_EQ(v.Atr, 0x8F);
  EXPECT_EQ(v.Len, 2);
  EXPECT_EQ(View(v.Txt), "xy");
  EXPECT_EQ(DesignTable[3].Typ, 'F');
  EXPECT_EQ(DesignTable[3].Len, 12);
  EXPECT_EQ(DesignTable[4].Typ, ' ') << "entries after the file's objects stay blank";
}

TEST(ScreenFile, AFileReadAndSavedAgainIsTheSameByteForByte) {
  DesignerOnDisk d;
  // Bytes that do not count (after the marker, after each text) hold something.
  const std::string fixture = HeaderRecord(2, 79, 3, 24, 2, "ValidScreenFile", '~') +
                              ObjectRecord('T', 2, 3, 0x1F, 4, "Text", '#') +
                              ObjectRecord('F', 9, 3, 0x4E, 20, "", '*') +
                              ObjectRecord('H', 24, 1, 0x70, 80, std::string(80, '\xC4'));
  d.disk.MakeFile("ROUND.DAT", fixture);
  ASSERT_EQ(ReadScreenFile("ROUND.DAT"), ScreenFileOutcome::kLoaded);
  // Building the header again must leave the bytes after its marker alone, or the '~' filling
  // would be lost and the files would differ.
  BuildHeaderRecord();
  ASSERT_TRUE(WriteScreenFile("AGAIN.DAT"));
  EXPECT_EQ(d.disk.ReadBack("AGAIN.DAT"), fixture);
}

// Nothing is clamped on the way in or out. Each value fits in a byte, so even a right column of
// 200 or a top row below the bottom one comes back unchanged on saving.
TEST(ScreenFile, HeaderValuesAreTakenAsStoredEvenOutOfRange) {
  DesignerOnDisk d;
  d.disk.MakeFile("ODD.DAT", HeaderRecord(0, 200, 9, 255, 250));
  ASSERT_EQ(ReadScreenFile("ODD.DAT"), ScreenFileOutcome::kLoaded);
  EXPECT_EQ(LeftCol, 0);
  EXPECT_EQ(RightCol, 200);
  EXPECT_EQ(Background, 9);
  EXPECT_EQ(BottomRow, 255);
  EXPECT_EQ(TopRow, 250);
  BuildHeaderRecord();
  ASSERT_TRUE(WriteScreenFile("ODD2.DAT"));
  EXPECT_EQ(d.disk.ReadBack("ODD2.DAT"), d.disk.ReadBack("ODD.DAT"));
}

TEST(ScreenFile, ATextLengthByteAbove80ReadsAs80Characters) {
  DesignerOnDisk d;
  // The last argument overrides the length byte with 200, though the text field holds only 80
  // characters. Reading has to cap it, or later uses of the text would run past the field.
  d.disk.MakeFile("LONG.DAT", HeaderRecord(1, 80, 0, 25, 1) + ObjectRecord('T', 1, 1, 7, 80, std::string(80, 'z'), 0, 200));
  ASSERT_EQ(ReadScreenFile("LONG.DAT"), ScreenFileOutcome::kLoaded);
  EXPECT_EQ(DesignTable[2].Txt.length, 80);
}

TEST(ScreenFile, UpTo300RecordsLoadAndMoreAreRefusedWithABlankTable) {
  DesignerOnDisk d;
  // The header counts as a record: 299 objects make exactly 300 records, and 300 objects make 301,
  // one more than the table holds.
  d.disk.MakeFile("FULL.DAT", ScreenFileWithObjects(299));
  d.disk.MakeFile("OVER.DAT", ScreenFileWithObjects(300));
  ASSERT_EQ(ReadScreenFile("FULL.DAT"), ScreenFileOutcome::kLoaded);
  EXPECT_EQ(EntryCount, 300);
  EXPECT_EQ(DesignTable[300].Typ, 'T');

  // FULL.DAT has just filled the table, so the blank entries checked next show that a refusal
  // clears the earlier design instead of leaving it or part of the new file.
  EXPECT_EQ(ReadScreenFile("OVER.DAT"), ScreenFileOutcome::kTooManyRecords);
  for (int n = 1; n <= MaxEntries; ++n) ASSERT_EQ(DesignTable[n].Typ, ' ') << n;
  EXPECT_EQ(EntryCount, 1);
}

TEST(ScreenFile, FilesThatAreNotScreenFilesAreRefusedWithAMessage) {
  // The first three cases have the right size but a wrong marker. The others are 0, 89, 225 and
  // 181 bytes long, none of them a positive multiple of 90.
  const struct {
    const char* behaviour;
    std::string bytes;
  } cases[] = {
      {"marker in another letter case", HeaderRecord(1, 80, 0, 25, 1, "validscreenfile")},
      {"marker with a trailing space", HeaderRecord(1, 80, 0, 25, 1, "ValidScreenFile ")},
      {"marker cut short", HeaderRecord(1, 80, 0, 25, 1, "ValidScreenFil")},
      {"an empty file", ""},
      {"shorter than one record", HeaderRecord(1, 80, 0, 25, 1).substr(0, 89)},
      {"a record and a half", ScreenFileWithObjects(1) + std::string(45, 'T')},
      {"one byte over two records", ScreenFileWithObjects(1) + "T"},
  };
  for (const auto& c : cases) {
    // A new machine for each case keeps the beep count at one and the message line free of the
    // previous case's text.
    DesignerOnDisk d;
    d.disk.MakeFile("BAD.DAT", c.bytes);
    // An object is put in place first, so that the checks below can tell a cleared table from one
    // that was never filled.
    DesignTable[2] = DesignRec{'T', 1, 1, 7, 1, ToStr80("a")};
    EntryCount = 2;
    EXPECT_EQ(ReadScreenFile("BAD.DAT"), ScreenFileOutcome::kNotValid) << c.behaviour;
    EXPECT_EQ(d.machine.RowText(2, 1, 23), "Not a valid screen file") << c.behaviour;
    EXPECT_EQ(MenuBeeps(d.machine), 1) << c.behaviour;
    EXPECT_EQ(DesignTable[2].Typ, ' ') << c.behaviour;
    EXPECT_EQ(EntryCount, 1) << c.behaviour;
  }
}

TEST(ScreenFile, NamesMayCarryADriveAndDirectoriesInAnyLetterCase) {
  DesignerOnDisk d;
  d.disk.MakeFile("work/Designs/My.Dat", ScreenFileWithObjects(2));
  ASSERT_TRUE(FileExists("c:\\WORK\\designs\\my.dat"));
  ASSERT_EQ(ReadScreenFile("c:\\WORK\\designs\\my.dat"), ScreenFileOutcome::kLoaded);
  EXPECT_EQ(EntryCount, 3);
  DesignTable[2].Txt = ToStr80("new");
  BuildHeaderRecord();
  ASSERT_TRUE(WriteScreenFile("C:\\WORK\\DESIGNS\\MY.DAT"));
  // The file keeps its host spelling, My.Dat, although the save named it in capitals.
  EXPECT_EQ(d.disk.Names("work/Designs"), std::vector<std::string>{"My.Dat"}) << "the old file is replaced";
  // The first object starts at byte 90, after the header, and its text at byte 9 of the record: a
  // length byte, 3, then the characters.
  EXPECT_EQ(d.disk.ReadBack("work/Designs/My.Dat").substr(90 + 9, 4), std::string("\x03new", 4));
}

// Directories whose names move under a naive reading: case twins, long names that share a stem,
// and entries that are no files. A save onto one name replaces that file and touches no other.
struct AliasSaveCase {
  const char* directory;
  std::vector<std::pair<std::string, std::string>> files;  // host name, contents
  const char* saveAs;                                      // the DOS name typed
  // Must equal one of the host names in files, because the test skips the unchanged-contents check
  // for that name only.
  std::string saved;                                       // the host file that must get the design
};
// GoogleTest finds this by its name and uses it to show the parameter in test listings and
// failures.
void PrintTo(const AliasSaveCase& c, std::ostream* os) { *os << c.directory << ", " << c.saveAs; }

class SaveOntoAnAlias : public ::testing::TestWithParam<AliasSaveCase> {};

TEST_P(SaveOntoAnAlias, ReplacesTheFileOfThatNameAndNoOther) {
  const AliasSaveCase& c = GetParam();
  DesignerOnDisk d;
  for (const auto& [name, contents] : c.files) d.disk.MakeFile(name, contents);
  // A named pipe is a directory entry but no regular file; it must survive the saves and stay in
  // the listing.
  d.disk.MakeFifo("pipe");
  MakeDesign();
  BuildHeaderRecord();
  // The names are shown first, as the user sees them before typing one.
  ASSERT_TRUE(FileExists(c.saveAs));
  ASSERT_TRUE(WriteScreenFile(c.saveAs));
  ASSERT_TRUE(WriteScreenFile(c.saveAs));  // twice: the first save's new file keeps the name
  std::vector<std::string> names{"pipe"};
  for (const auto& [name, contents] : c.files) {
    names.push_back(name);
    if (name == c.saved) continue;
    EXPECT_EQ(d.disk.ReadBack(name), contents) << name << " was not named";
  }
  // The listing is compared in byte order, where capitals come before small letters: T.DAT, pipe,
  // t.dat. The equality also proves that no temporary file was left and no second file made.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(d.disk.Names(), names);
  // The first 90 bytes are the header, enough to tell the saved design from the short texts the
  // files started with.
  EXPECT_EQ(d.disk.ReadBack(c.saved).substr(0, 90), HeaderRecord(5, 70, 1, 20, 3));
  EXPECT_EQ(ReadScreenFile(c.saveAs), ScreenFileOutcome::kLoaded);
}

// With case twins, T.DAT names the file in capitals and the small-letter one is reached as
// T~1.DAT. Long names with a common stem differ only in the number after the tilde, so a wrong
// mapping would overwrite a neighbour.
INSTANTIATE_TEST_SUITE_P(
    Directories, SaveOntoAnAlias,
    ::testing::Values(
        AliasSaveCase{"case twins", {{"T.DAT", "upper"}, {"t.dat", "lower"}}, "T~1.DAT", "t.dat"},
        AliasSaveCase{"case twins", {{"T.DAT", "upper"}, {"t.dat", "lower"}}, "T.DAT", "T.DAT"},
        AliasSaveCase{"shared stems",
                      {{"screen design 1.dat", "one"}, {"screen design 2.dat", "two"}, {"screen design 3.dat", "three"}},
                      "SCREEN~2.DAT",
                      "screen design 2.dat"},
        AliasSaveCase{"shared stems",
                      {{"screen design 1.dat", "one"}, {"screen design 2.dat", "two"}},
                      "SCREEN~1.DAT",
                      "screen design 1.dat"}));

TEST(ScreenFile, ASaveOntoALinkSavesTheFileItLeadsToAndKeepsTheLink) {
  DesignerOnDisk d;
  d.disk.MakeFile("designs/real.dat", "old");
  d.disk.MakeSymlink("SCREEN.DAT", "designs/real.dat");
  MakeDesign();
  BuildHeaderRecord();
  // Renaming a new file over SCREEN.DAT itself would turn the link into a plain file and leave the
  // real one old, so the save has to follow the link first.
  ASSERT_TRUE(WriteScreenFile("SCREEN.DAT"));
  char target[64] = {};
  // readlink writes no terminating zero; the zeroed buffer and the size less one supply it.
  ASSERT_GT(::readlink(d.disk.HostPath("SCREEN.DAT").c_str(), target, sizeof target - 1), 0);
  EXPECT_STREQ(target, "designs/real.dat");
  EXPECT_EQ(d.disk.ReadBack("designs/real.dat").substr(0, 90), HeaderRecord(5, 70, 1, 20, 3));
  EXPECT_EQ(d.disk.Names("designs"), std::vector<std::string>{"real.dat"}) << "no temporary file is left";
}

TEST(ScreenFile, FileExistsOnlyForAFileThatOpens) {
  DesignerOnDisk d;
  // The content is no valid screen file, and need not be: only opening counts here, and
  // ReadScreenFile judges the bytes.
  d.disk.MakeFile("THERE.DAT", "x");
  d.disk.MakeDirectory("ADIR");
  EXPECT_TRUE(FileExists("there.dat"));
  EXPECT_FALSE(FileExists("MISSING.DAT"));
  EXPECT_FALSE(FileExists("ADIR"));
  EXPECT_FALSE(FileExists(""));
}

TEST(ScreenFile, AFailedSaveLeavesTheOldFileAsItWas) {
  DesignerOnDisk d;
  const std::string old = ScreenFileWithObjects(3);
  d.disk.MakeFile("KEEP.DAT", old);
  MakeDesign();
  BuildHeaderRecord();
  // The new design needs 450 bytes, so the write runs out of room after it has begun.
  d.machine.files.LimitDiskSpace(200);
  EXPECT_FALSE(WriteScreenFile("KEEP.DAT"));
  EXPECT_EQ(d.disk.ReadBack("KEEP.DAT"), old);
  EXPECT_EQ(d.disk.Names(), std::vector<std::string>{"KEEP.DAT"}) << "the partial file is removed";
}

TEST(ScreenFile, ASaveWhereNoNewFileCanBeMadeWritesTheOldFileOnceTheNewBytesAreWhole) {
  DesignerOnDisk d;
  d.disk.MakeFile("KEEP.DAT", ScreenFileWithObjects(3));
  MakeDesign();
  BuildHeaderRecord();
  // Saved while new files are still allowed, this copy is the reference for the bytes that
  // KEEP.DAT must hold at the end.
  ASSERT_TRUE(WriteScreenFile("SAVED.DAT"));
  // From here a temporary file beside the old one is refused, so the save has to collect the new
  // bytes elsewhere and then write into KEEP.DAT itself.
  d.machine.files.RefuseNewFilesIn(d.disk.Root());
  // A full disk while the new bytes wait elsewhere: the old file is as it was.
  d.machine.files.LimitDiskSpace(200);
  EXPECT_FALSE(WriteScreenFile("KEEP.DAT"));
  EXPECT_EQ(d.disk.ReadBack("KEEP.DAT"), ScreenFileWithObjects(3));
  // With room again the same save goes through, which shows that the failed attempt left nothing
  // behind that blocks it.
  d.machine.files.LimitDiskSpace(1 << 20);
  EXPECT_TRUE(WriteScreenFile("KEEP.DAT"));
  EXPECT_EQ(d.disk.ReadBack("KEEP.DAT"), d.disk.ReadBack("SAVED.DAT"));
  EXPECT_EQ(d.disk.Names(), (std::vector<std::string>{"KEEP.DAT", "SAVED.DAT"}));
}

TEST(ScreenFile, SavingWhereNoFileCanBeMadeFails) {
  DesignerOnDisk d;
  d.disk.MakeReadOnlyFile("LOCKED.DAT", "old");
  BuildHeaderRecord();
  // Two different refusals: a directory that does not exist, and a file that exists but is
  // read-only and must keep its contents.
  EXPECT_FALSE(WriteScreenFile("NODIR\\X.DAT"));
  EXPECT_FALSE(WriteScreenFile("LOCKED.DAT"));
  EXPECT_EQ(d.disk.ReadBack("LOCKED.DAT"), "old");
  EXPECT_EQ(d.disk.Names(), std::vector<std::string>{"LOCKED.DAT"});
}

}  // namespace
