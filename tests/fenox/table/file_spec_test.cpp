// File specs as the commands read them: drive, directory and the 8.3 name pattern.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fenox/table/file_spec.h"
#include "platform/testing/hooks.h"
#include "tests/fenox/fenox_state.h"

namespace {

using fenox_test::FenoxState;

// The viewed directory C:\WORK\ of these tests.
struct SpecFenox : FenoxState {
  // DOS is not started here; the viewed drive and path are filled in directly, as the defaults for
  // specs that leave them out.
  SpecFenox() {
    SweepState.viewedDrive = "C:";
    SweepState.viewedPath = "C:\\WORK\\";
  }
};

// When valid is false, name12 and path are not looked at.
struct SpecCase {
  std::string spec;
  bool valid;
  std::string name12;
  std::string path;
};

void PrintTo(const SpecCase& c, std::ostream* out) { *out << ::testing::PrintToString(std::string(c.spec)); }

class SplitSpecTest : public ::testing::TestWithParam<SpecCase> {};

TEST_P(SplitSpecTest, GivesTheName12AndTheDirectory) {
  const SpecCase& c = GetParam();
  SpecFenox fenox;
  // The marker text shows that a valid spec overwrites both outputs; for a refused one the test
  // ends before comparing them.
  Name12 name = "unchanged";
  std::string path = "unchanged";
  ASSERT_EQ(SplitSpec(c.spec, name, path), c.valid) << c.spec;
  // Checked before the early return, so refused specs too must give back the memory their parsing
  // took.
  EXPECT_EQ(pc::HeapInUse(), 0u) << c.spec;
  if (!c.valid) return;
  EXPECT_EQ(name, c.name12) << c.spec;
  EXPECT_EQ(path, c.path) << c.spec;
}

// Directory parts that come to exactly the 67-character limit and one beyond it.
const std::string kSevenSevens = "ABCDEFG\\ABCDEFG\\ABCDEFG\\ABCDEFG\\ABCDEFG\\ABCDEFG\\ABCDEFG\\";
// The count includes the closing backslash: 3 + 56 + 7 + 1 = 67. The next spec has one letter more
// and must be refused.
const std::string kPathOf67 = "c:\\" + kSevenSevens + "ABCDEFG\\x.y";
const std::string kPathOf68 = "c:\\" + kSevenSevens + "ABCDEFGH\\x.y";
// Six names of 7 and five backslashes make 47 characters. With the long component that is 3 + 20 +
// 1 + 47 + 1 = 72 as typed and 3 + 8 + 1 + 47 + 1 = 60 after the cut, so the limit has to be
// applied to the cut form.
const std::string kSixSevens = "ABCDEFG\\ABCDEFG\\ABCDEFG\\ABCDEFG\\ABCDEFG\\ABCDEFG";
// 72 characters as typed, 60 once the first component is cut to 8.
const std::string kLongComponentsCut = "c:\\ABCDEFGHIJKLMNOPQRST\\" + kSixSevens + "\\x.y";

INSTANTIATE_TEST_SUITE_P(
    Specs, SplitSpecTest,
    ::testing::Values(
        SpecCase{"*.*", true, "????????.???", "C:\\WORK\\"},
        SpecCase{"foo.txt", true, "FOO     .TXT", "C:\\WORK\\"},
        SpecCase{"README", true, "README  .   ", "C:\\WORK\\"},
        SpecCase{"a*b.t*", true, "A???????.T??", "C:\\WORK\\"},
        SpecCase{"f?o.*", true, "F?O     .???", "C:\\WORK\\"},
        SpecCase{"verylongname.text", true, "VERYLONG.TEX", "C:\\WORK\\"},
        SpecCase{"one.two.three", true, "ONE     .TWO", "C:\\WORK\\"},
        SpecCase{".txt", true, "        .TXT", "C:\\WORK\\"},
        SpecCase{"\xC1" "bc.t\xF8t", true, "ABC     .TXT", "C:\\WORK\\"},
        SpecCase{"c:foo.txt", true, "FOO     .TXT", "C:\\WORK\\"},
        SpecCase{"d:foo.txt", true, "FOO     .TXT", "D:"},
        SpecCase{"b:", true, "        .   ", "B:"},
        SpecCase{"p:x", true, "X       .   ", "P:"},
        SpecCase{"c:\\", true, "        .   ", "C:\\"},
        SpecCase{"\\*.*", true, "????????.???", "C:\\"},
        SpecCase{"\\sub\\x.y", true, "X       .Y  ", "C:\\SUB"},
        SpecCase{"sub\\deeper\\x.y", true, "X       .Y  ", "C:SUB\\DEEPER"},
        SpecCase{"..\\*.*", true, "????????.???", "C:.."},
        SpecCase{"d:\\verylongname\\*.*", true, "????????.???", "D:\\VERYLONG"},
        SpecCase{"d:\\dir.ext\\*.*", true, "????????.???", "D:\\DIR.EXT"},
        SpecCase{kPathOf67, true, "X       .Y  ", "C:\\" + kSevenSevens + "ABCDEFG"},
        SpecCase{kLongComponentsCut, true, "X       .Y  ", "C:\\ABCDEFGH\\" + kSixSevens},
        SpecCase{kPathOf68, false, "", ""},
        SpecCase{"q:foo.txt", false, "", ""},
        SpecCase{"@:foo.txt", false, "", ""},
        SpecCase{"1:foo.txt", false, "", ""},
        SpecCase{"fo\x01o.txt", false, "", ""},
        SpecCase{"foo.t\x1fx", false, "", ""},
        SpecCase{"foo\x85.txt", false, "", ""}));

// The record holds the spec before wildcards are expanded: the '*' is still in the name. Drives
// count from A as 1. The name and extension are read with explicit lengths of 8 and 3.
TEST(ParseSpecTest, GivesTheDriveNumberAndBlankFilledFields) {
  SpecFenox fenox;
  SpecRecord* record = ParseSpec("b:\\dir\\ab*.c");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->drive, 2);
  EXPECT_EQ(std::string(record->name, 8), "AB*     ");
  EXPECT_EQ(std::string(record->extension, 3), "C  ");
  EXPECT_STREQ(record->path, "B:\\DIR");
  // The record belongs to the caller, who must hand it to FreeSpec; the heap check below shows
  // that this releases all of it.
  FreeSpec(record);
  EXPECT_EQ(pc::HeapInUse(), 0u);
}

TEST(ParseSpecTest, RefusesASpecWhenNoMemoryIsLeftForItsRecord) {
  SpecFenox fenox;
  // 16 bytes are too few for a record, so a null result can mean lack of memory as well as a bad
  // spec.
  pc::ResetHeap(16);
  EXPECT_EQ(ParseSpec("foo.txt"), nullptr);
}

TEST(NormalizeNameTest, WorksInTheSpecsOwnString) {
  SpecFenox fenox;
  std::string line = "b:\\any\\where\\read*.t";
  ASSERT_TRUE(NormalizeName(line, line));
  EXPECT_EQ(line, "READ????.T  ");
  EXPECT_EQ(pc::HeapInUse(), 0u);
}

struct QualifyCase {
  const char* spec;
  const char* qualified;
};

void PrintTo(const QualifyCase& c, std::ostream* out) { *out << ::testing::PrintToString(std::string(c.spec)); }

class QualifyNameTest : public ::testing::TestWithParam<QualifyCase> {};

// Spec and output share one string here as well.
TEST_P(QualifyNameTest, JoinsTheDirectoryAndTheName12) {
  SpecFenox fenox;
  std::string output = GetParam().spec;
  ASSERT_TRUE(QualifyName(output, output));
  EXPECT_EQ(output, GetParam().qualified);
}

// A backslash is added where the directory lacks one: "C:\SUB" and the name are joined by it, and
// the bare "B:" that SplitSpec gives becomes "B:\". A '*' comes out as question marks.
INSTANTIATE_TEST_SUITE_P(Specs, QualifyNameTest,
                         ::testing::Values(QualifyCase{"new.txt", "C:\\WORK\\NEW     .TXT"},
                                           QualifyCase{"b:new.txt", "B:\\NEW     .TXT"},
                                           QualifyCase{"\\sub\\new", "C:\\SUB\\NEW     .   "},
                                           QualifyCase{"c:\\x.*", "C:\\X       .???"}));

TEST(QualifyNameTest, LeavesTheOutputAloneForASpecThatIsNotValid) {
  SpecFenox fenox;
  // Z lies beyond the last accepted drive, P. As the output is also the input, writing any part of
  // it before the check would destroy the caller's spec.
  std::string output = "z:new.txt";
  EXPECT_FALSE(QualifyName(output, output));
  EXPECT_EQ(output, "z:new.txt");
}

}  // namespace
