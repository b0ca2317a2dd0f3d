/*
 * Checks how DOS paths are resolved against a tree of host files, and the drive state that this
 * depends on. StartDos or Start sets the drive mapping, the default drive and the current
 * directories; later calls such as ResolvePath, SetCurrentDirectory and SelectDisk read or change
 * that state without being handed it. A test therefore has to start DOS before it asks anything
 * that depends on drives. The fixture does so for the path tests, while the drive tests call it
 * themselves because the setting is what they vary. A refused setting ends the program, which
 * shows up here as a ProgramEnded exception.
 */
#include "platform/dos/dos_paths.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/dos/dos.h"
#include "platform/dos/dos_names.h"
#include "platform/testing/scripted_disk.h"
#include "platform/testing/scripted_machine.h"

namespace dos {
namespace {

// The tree holds the cases that make resolving hard: two names that differ in case alone, names
// that need an alias, and a directory reachable through two drives.
class DosPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    disk.MakeFile("README.TXT", "upper");
    disk.MakeFile("readme.txt", "lower");
    disk.MakeFile("long file name.text");
    disk.MakeFile("plain.dat");
    disk.MakeFile("sub/file.c");
    disk.MakeDirectory("sub/deeper");
    disk.MakeFile("My Documents/note.txt");
    disk.MakeDirectory("empty");
    // D: is mapped to the directory that is sub on C:, and DOS starts there. C: is then the
    // default drive with SUB current, while D: stands at its own root.
    disk.StartDos("C=;D=sub", "sub");
  }

  // Members are built in this order and destroyed in reverse, so the machine exists before the
  // disk and outlives it. The tests without the fixture declare the two in the same order.
  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
};

// Of two names that differ in case, the plain DOS name reaches README.TXT whichever way it is
// typed, and readme.txt needs its alias. Going up from a drive's root stays there, so
// D:\..\PLAIN.DAT looks inside sub and not above it. A missing last component still succeeds, with
// Exists() false and the name as typed; new names keep their case but are cut to 8.3.
TEST_F(DosPaths, DosPathsBecomeHostPaths) {
  struct Case {
    const char* path;
    NameUse use;
    const char* host;  // relative to the tree's root
    bool exists;
  } cases[] = {
      {"C:\\README.TXT", NameUse::kExisting, "README.TXT", true},
      {"c:\\readme.txt", NameUse::kExisting, "README.TXT", true},
      {"C:\\README~1.TXT", NameUse::kExisting, "readme.txt", true},
      {"C:\\LONGFI~1.TEX", NameUse::kExisting, "long file name.text", true},
      {"C:\\README  .TXT", NameUse::kExisting, "README.TXT", true},
      {"C:\\SUB     .   \\FILE.C", NameUse::kExisting, "sub/file.c", true},
      {"C:\\SUB\\..\\PLAIN.DAT", NameUse::kExisting, "plain.dat", true},
      {"C:\\..\\..\\PLAIN.DAT", NameUse::kExisting, "plain.dat", true},
      {"C:\\SUB\\.\\FILE.C", NameUse::kExisting, "sub/file.c", true},
      {"C:/sub/file.c", NameUse::kExisting, "sub/file.c", true},
      {"C:\\MYDOCU~1\\NOTE.TXT", NameUse::kExisting, "My Documents/note.txt", true},
      {"D:\\FILE.C", NameUse::kExisting, "sub/file.c", true},
      {"D:\\..\\PLAIN.DAT", NameUse::kExisting, "sub/PLAIN.DAT", false},
      {"FILE.C", NameUse::kExisting, "sub/file.c", true},
      {"C:FILE.C", NameUse::kExisting, "sub/file.c", true},
      {"..\\PLAIN.DAT", NameUse::kExisting, "plain.dat", true},
      {"\\plain.dat", NameUse::kExisting, "plain.dat", true},
      {"C:\\sub\\New.Txt", NameUse::kNew, "sub/New.Txt", false},
      {"C:\\sub\\Newname  .c  ", NameUse::kNew, "sub/Newname.c", false},
      {"C:\\sub\\averylongname.text", NameUse::kNew, "sub/averylon.tex", false},
      {"C:\\*.TXT", NameUse::kPattern, "*.TXT", false},
  };
  for (const Case& c : cases) {
    ResolvedPath resolved;
    // Without a successful answer the resolved path has nothing worth comparing, so a failing row
    // ends the test.
    ASSERT_EQ(ResolvePath(c.path, c.use, resolved), kSuccess) << c.path;
    EXPECT_EQ(resolved.HostPath(), disk.HostPath(c.host)) << c.path;
    EXPECT_EQ(resolved.Exists(), c.exists) << c.path;
  }
}

// A fault in a directory part or a malformed name gives path not found. A wildcard in the last
// component depends on the use: it is file not found for an existing file, but path not found for
// a new one.
TEST_F(DosPaths, PathsThatCannotBeResolvedGetTheirDosErrorCode) {
  struct Case {
    const char* path;
    NameUse use;
    uint16_t error;
  } cases[] = {
      {"Q:\\FILE.C", NameUse::kExisting, kPathNotFound},         // a drive with no disk
      {"1:\\FILE.C", NameUse::kExisting, kPathNotFound},         // not a drive letter
      {"C:\\NOSUCH\\FILE.C", NameUse::kExisting, kPathNotFound},  // a missing directory
      {"C:\\PLAIN.DAT\\X", NameUse::kExisting, kPathNotFound},    // a file is no directory
      {"C:\\RE ADME.TXT", NameUse::kExisting, kPathNotFound},     // a blank inside a name
      {"C:\\A.B.C", NameUse::kNew, kPathNotFound},                // a second dot
      {"C:\\A+B", NameUse::kNew, kPathNotFound},                  // a character DOS forbids
      {"C:\\SUB\\\\FILE.C", NameUse::kExisting, kPathNotFound},   // an empty component
      {"C:\\S*\\FILE.C", NameUse::kPattern, kPathNotFound},       // a wildcard in a directory
      {"C:\\*.TXT", NameUse::kExisting, kFileNotFound},           // a wildcard in a file's name
      {"C:\\NEW?.TXT", NameUse::kNew, kPathNotFound},             // a wildcard in a new name
  };
  for (const Case& c : cases) {
    ResolvedPath resolved;
    EXPECT_EQ(ResolvePath(c.path, c.use, resolved), c.error) << c.path;
  }
}

// Two numberings meet here. GetDefaultDrive counts from 0 for A:, so C: is 2; GetCurrentDirectory
// counts from 1 and keeps 0 for the default drive, so C: is 3 and 27 lies beyond Z:.
TEST_F(DosPaths, EachDriveKeepsItsOwnCurrentDirectory) {
  std::string path;
  EXPECT_EQ(GetDefaultDrive(), 2);
  EXPECT_EQ(GetCurrentDirectory(0, path), kSuccess);
  EXPECT_EQ(path, "SUB");
  EXPECT_EQ(GetCurrentDirectory(4, path), kSuccess);
  EXPECT_EQ(path, "");  // the start-up directory is D:'s root
  EXPECT_EQ(GetCurrentDirectory(1, path), kInvalidDrive);
  EXPECT_EQ(GetCurrentDirectory(27, path), kInvalidDrive);

  // The answer comes back as the short name in upper case, without a drive or a leading backslash,
  // though the directory was named in lower case.
  EXPECT_EQ(SetCurrentDirectory("\\mydocu~1"), kSuccess);
  EXPECT_EQ(GetCurrentDirectory(3, path), kSuccess);
  EXPECT_EQ(path, "MYDOCU~1");
  // A drive letter in the path moves that drive's current directory and leaves the default drive
  // alone. The path has no leading backslash, so it starts from D:'s root, where D: stood.
  EXPECT_EQ(SetCurrentDirectory("D:deeper"), kSuccess);
  EXPECT_EQ(GetCurrentDirectory(4, path), kSuccess);
  EXPECT_EQ(path, "DEEPER");
  EXPECT_EQ(GetCurrentDirectory(0, path), kSuccess);
  EXPECT_EQ(path, "MYDOCU~1");  // C: did not move
  EXPECT_EQ(SetCurrentDirectory(".."), kSuccess);
  EXPECT_EQ(SetCurrentDirectory(".."), kSuccess);  // the root stays the root
  EXPECT_EQ(GetCurrentDirectory(0, path), kSuccess);
  EXPECT_EQ(path, "");
  // The trailing backslash is accepted here. This is the same host directory that D: calls DEEPER,
  // yet C: reports it by its longer path.
  EXPECT_EQ(SetCurrentDirectory("sub\\deeper\\"), kSuccess);
  EXPECT_EQ(GetCurrentDirectory(0, path), kSuccess);
  EXPECT_EQ(path, "SUB\\DEEPER");
}

TEST_F(DosPaths, ADirectoryChangeToWhatIsNoDirectoryAnswersPathNotFound) {
  for (const char* path : {"\\NOSUCH", "\\PLAIN.DAT", "Q:\\", "", "\\SU?", "\\A+B"}) {
    EXPECT_EQ(SetCurrentDirectory(path), kPathNotFound) << path;
  }
  // After six refusals the current directory must still be the one from the start, so a failed
  // change may not move it part of the way.
  std::string current;
  GetCurrentDirectory(0, current);
  EXPECT_EQ(current, "SUB");
}

TEST_F(DosPaths, ACurrentDirectoryLongerThanDosKeepsIsRefused) {
  // Seven levels of eight letters make 62 characters, an eighth would make 71.
  std::string deep;
  // The result is AAAAAAAA/BBBBBBBB and so on up to eight H's; the slash is left out before the
  // first level only.
  for (char level = 'A'; level < 'A' + 8; ++level) deep += std::string(deep.empty() ? "" : "/") + std::string(8, level);
  disk.MakeDirectory(deep);
  EXPECT_EQ(SetCurrentDirectory("\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG"), kSuccess);
  // The eighth directory does exist on the host, so it is the length that gets it refused. The
  // size checked below shows that the seven levels stay current.
  EXPECT_EQ(SetCurrentDirectory("HHHHHHHH"), kPathNotFound);
  std::string current;
  GetCurrentDirectory(0, current);
  EXPECT_EQ(current.size(), 62u);
}

// SelectDisk numbers drives from 0 for A: and answers a count of drives, which is 5 here although
// D: is the highest mapped letter. GetDiskFreeSpace numbers them from 1, with 0 for the default
// drive, and marks a drive without a disk by 0xFFFF sectors per cluster.
TEST_F(DosPaths, UnmappedLettersAreDrivesWithoutADisk) {
  EXPECT_EQ(SelectDisk(0), 5);  // A: has no disk and is not selected
  EXPECT_EQ(GetDefaultDrive(), 2);
  EXPECT_EQ(SelectDisk(3), 5);
  EXPECT_EQ(GetDefaultDrive(), 3);
  EXPECT_EQ(GetDiskFreeSpace(1).sectorsPerCluster, 0xFFFF);
  EXPECT_NE(GetDiskFreeSpace(0).sectorsPerCluster, 0xFFFF);

  // Starting again replaces the mapping. K is the eleventh letter, which now exceeds the five
  // answered before.
  disk.StartDos("C=;K=sub");
  EXPECT_EQ(SelectDisk(2), 11);  // as many as the highest letter
}

// The arguments of ReportDiskSize are the free and then the total bytes, here 10 and 20 TiB. Both
// are far more than 65535 clusters of 64 sectors can express, so both counts stop at their limit.
TEST_F(DosPaths, FreeSpaceIsCappedAtWhatSixteenBitClusterCountsHold) {
  machine.files.ReportDiskSize(uint64_t{10} << 40, uint64_t{20} << 40);
  DiskSpace space = GetDiskFreeSpace(3);
  EXPECT_EQ(space.sectorsPerCluster, 64);
  EXPECT_EQ(space.bytesPerSector, 512);
  EXPECT_EQ(space.availableClusters, 65535);
  EXPECT_EQ(space.totalClusters, 65535);
  // The product is one cluster of 32768 bytes short of 2 to the 31st, so it still fits a signed
  // 32-bit number.
  EXPECT_EQ(uint32_t{space.availableClusters} * space.sectorsPerCluster * space.bytesPerSector, 2147450880u);

  machine.files.ReportDiskSize(300000, 1440 * 1024);  // a small disk gets small clusters
  space = GetDiskFreeSpace(3);
  EXPECT_EQ(space.sectorsPerCluster, 1);
  // The division drops the remainder: 300000 bytes are 585 whole clusters of 512 bytes.
  EXPECT_EQ(space.availableClusters, 300000 / 512);
  EXPECT_EQ(space.totalClusters, 2880);
}

// With an empty setting C: covers the whole host file system, so the expected current directory is
// the temporary directory's own path in DOS form.
TEST(DosDrives, ByDefaultCIsTheHostRootWithTheStartUpDirectoryCurrent) {
  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
  disk.MakeDirectory("work");
  std::string expected;
  std::string host = disk.HostPath("work");
  // The walk starts at 1 to step over the leading slash. After the last component find answers
  // npos, which min turns into the length of the path, and the next start then lies beyond it and
  // ends the loop.
  for (std::size_t start = 1; start < host.size();) {
    std::size_t end = std::min(host.find('/', start), host.size());
    std::string name = ValidShortName(host.substr(start, end - start));
    // A component that needs an alias gets a number that depends on its neighbours in the
    // directory, which this test can't predict.
    if (name.empty()) GTEST_SKIP() << "the temporary directory has no plain DOS form: " << host;
    expected += (expected.empty() ? "" : "\\") + name;
    start = end + 1;
  }
  if (expected.size() > 63) GTEST_SKIP() << "the temporary directory is too deep: " << host;
  Start(Settings{"", host});
  std::string current;
  EXPECT_EQ(GetDefaultDrive(), 2);
  EXPECT_EQ(GetCurrentDirectory(3, current), kSuccess);
  EXPECT_EQ(current, expected);
  ResolvedPath resolved;
  ASSERT_EQ(ResolvePath("\\ETC", NameUse::kExisting, resolved), kSuccess);
  EXPECT_EQ(resolved.HostPath(), "/etc");
}

TEST(DosDrives, AStartUpDirectoryTooDeepForDosBecomesTheRootOfC) {
  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
  // Ten digits don't fit eight places, so a level counts as 012345~1. Seven such levels with their
  // separators make 62 characters, and the directory of the tree above them takes the path past
  // 63.
  std::string deep = "0123456789/0123456789/0123456789/0123456789/0123456789/0123456789/0123456789";
  disk.MakeFile(deep + "/here.txt");
  Start(Settings{"", disk.HostPath(deep)});
  std::string current;
  EXPECT_EQ(GetCurrentDirectory(3, current), kSuccess);
  EXPECT_EQ(current, "");
  ResolvedPath resolved;
  ASSERT_EQ(ResolvePath("C:\\HERE.TXT", NameUse::kExisting, resolved), kSuccess);
  EXPECT_TRUE(resolved.Exists());
}

// One usable letter is enough, and letters beyond P may stand beside it. The empty setting passes
// because it maps C: by default.
TEST(DosDrives, AProgramLimitedToDrivesAToPStopsAtASettingWithoutOneOfThemAndAcceptsLettersBeside) {
  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
  disk.MakeDirectory("floppy");
  std::string floppy = disk.HostPath("floppy");
  const std::string problem = "DOS_DRIVES: maps no drive from A to P, the drives this program can use";
  struct Case {
    std::string setting;
    bool usable;
  } cases[] = {
      {"Q=" + floppy, false},
      {"Z=" + floppy + ";Q=" + floppy, false},
      {"P=" + floppy, true},
      {"A=" + floppy + ";Z=" + floppy, true},
      {"C=" + floppy + ";Q=" + floppy, true},
      {"", true},
  };
  struct Limited {  // for this test only: the next tests may name every letter
    Limited() { LimitDriveLetters(16); }
    ~Limited() { LimitDriveLetters(26); }
  };
  // Held by pointer so that the limit can be lifted in the middle of the test; if the test is left
  // early, the destructor still restores all 26 letters.
  auto limited = std::make_unique<Limited>();
  for (const Case& c : cases) {
    Settings settings{c.setting, disk.Root()};
    // DriveSettingProblem only reports, while Start acts on the same finding; the catch below
    // requires the two texts to be identical.
    EXPECT_EQ(DriveSettingProblem(settings, machine.files), c.usable ? "" : problem) << c.setting;
    try {
      Start(settings);
      EXPECT_TRUE(c.usable) << c.setting << " started";
      EXPECT_LT(GetDefaultDrive(), 16) << c.setting;
    } catch (const pc::ProgramEnded& ended) {
      EXPECT_FALSE(c.usable) << c.setting << " stopped: " << ended.message;
      EXPECT_EQ(ended.code, 1) << c.setting;
      EXPECT_EQ(ended.message, problem) << c.setting;
    }
  }
  // A setting that does not parse says so first.
  EXPECT_NE(DriveSettingProblem(Settings{"Q=" + floppy + ";Q=" + floppy, disk.Root()}, machine.files).find("twice"),
            std::string::npos);
  // With the limit gone the setting refused above is accepted, and Q:, number 16 counted from 0,
  // becomes the default drive.
  limited.reset();
  EXPECT_EQ(DriveSettingProblem(Settings{"Q=" + floppy, disk.Root()}, machine.files), "");
  Start(Settings{"Q=" + floppy, disk.Root()});
  EXPECT_EQ(GetDefaultDrive(), 16);
}

// Neither the order nor the case of the letters in the setting matters: b is found to be the
// lowest though it comes second. The answer 6 from SelectDisk follows from F.
TEST(DosDrives, WithoutCTheLowestMappedLetterIsTheDefaultDrive) {
  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
  disk.MakeDirectory("floppy");
  disk.StartDos("f=floppy;b=floppy");
  EXPECT_EQ(GetDefaultDrive(), 1);
  EXPECT_EQ(SelectDisk(1), 6);
  std::string current;
  EXPECT_EQ(GetCurrentDirectory(6, current), kSuccess);
  EXPECT_EQ(GetCurrentDirectory(3, current), kInvalidDrive);
}

// The rows hold just a part of the message, because the rest may contain the path of the temporary
// directory. A comma does not separate entries, so the last row is read as a single directory name
// that doesn't exist.
TEST(DosDrives, ADriveSettingThatDoesNotParseStopsTheProgramAndSaysWhy) {
  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
  disk.MakeDirectory("floppy");
  disk.MakeFile("file.txt");
  std::string floppy = disk.HostPath("floppy");
  struct Case {
    std::string setting;
    std::string problem;
  } cases[] = {
      {"C:" + floppy, ": C:" + floppy + " is not LETTER=DIRECTORY"},
      {"C=", "drive C: has no directory"},
      {"CC=" + floppy, ": CC in 'CC=" + floppy + "' is not a drive letter"},
      {"=;;", ": '' in '=' is not a drive letter"},
      {"1=" + floppy, ": 1 in '1=" + floppy + "' is not a drive letter"},
      // The value's control bytes never reach the terminal raw.
      {"C=" + floppy + "\x1B]2:title\a", ": '" + floppy + "'$'\\033'']2:title'$'\\a' is not an existing directory"},
      {"\x1B[2J", ": ''$'\\033''[2J' is not LETTER=DIRECTORY"},
      {"C=" + floppy + ";;", "an empty entry"},
      {"C=" + floppy + ";c=" + floppy, "drive C: is given twice"},
      {"C=" + floppy + "/missing", "is not an existing directory"},
      {"C=" + disk.HostPath("file.txt"), "is not an existing directory"},
      {"C=" + floppy + ",B=" + floppy, "is not an existing directory"},
  };
  for (const Case& c : cases) {
    Settings settings{c.setting, disk.Root()};
    std::string problem = DriveSettingProblem(settings, machine.files);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(problem.rfind("DOS_DRIVES: ", 0), 0u) << c.setting << ": " << problem;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.setting << ": " << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << c.setting;
    try {
      Start(settings);
      // Start has to leave by the exception; coming back from it normally is the failure.
      ADD_FAILURE() << c.setting << " started";
    } catch (const pc::ProgramEnded& ended) {
      EXPECT_EQ(ended.code, 1) << c.setting;
      EXPECT_EQ(ended.message, problem) << c.setting;
    }
  }
  // An empty setting, a small letter and blanks around the letter, the equals sign and the
  // semicolon are all acceptable.
  for (std::string good : {std::string(), "c=" + floppy, " B = " + floppy + " ; C=" + disk.Root()})
    EXPECT_EQ(DriveSettingProblem(Settings{good, disk.Root()}, machine.files), "") << good;
  Start(Settings{"C=floppy", disk.Root()});  // relative to the start-up directory
  ResolvedPath resolved;
  // The use is kNew because X does not exist; what matters is the host directory it would be
  // created in.
  ASSERT_EQ(ResolvePath("C:\\X", NameUse::kNew, resolved), kSuccess);
  EXPECT_EQ(resolved.hostDirectory, floppy);
}

TEST(DosDrives, VersionIsThreeThirty) {
  EXPECT_EQ(GetVersion().major, 3);
  EXPECT_EQ(GetVersion().minor, 30);
}

}  // namespace
}  // namespace dos
