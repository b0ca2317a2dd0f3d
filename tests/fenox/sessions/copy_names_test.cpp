// C, M and P copy a file under its own host name: a long or lower-case name arrives as it is,
// the entry that differs from it only in letter case is the one replaced, and a file that
// merely shares its alias in the target directory is never asked about nor touched. The
// messages show the target by its DOS name there.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/fenox/fenox_test_support.h"

namespace {

using namespace fenox_test;
using pc::HostCall;

using Files = std::map<std::string, std::string>;  // host name -> contents

struct NameSession : Session {
  Files Contents(const std::string& folder) const {
    Files files;
    for (const std::string& name : disk.Names(folder)) files[name] = disk.ReadBack(folder + "/" + name);
    return files;
  }
};

struct NameCase {
  const char* what;
  Files sources;  // in C:\WORK
  Files targets;  // in B:, before the copy
  std::string keys;
  Files after;    // all of B: after the copy
  std::vector<std::string> said;  // parts of the output, in this order
  std::function<void(NameSession&)> fault = {};
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class CopiesKeepTheirNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(CopiesKeepTheirNames, AndTouchNoOtherFile) {
  const NameCase& c = GetParam();
  NameSession fenox;
  for (const auto& [name, contents] : c.sources) fenox.File("work/" + name, contents);
  fenox.Directory("floppy");
  for (const auto& [name, contents] : c.targets) fenox.File("floppy/" + name, contents);
  if (c.fault) c.fault(fenox);
  // A question that should not come takes the x, beeps, and finds no more keys.
  std::string out = fenox.Run(c.keys, {"-?"}, "work", "C=;B=floppy");
  EXPECT_EQ(fenox.Contents("floppy"), c.after);
  EXPECT_EQ(fenox.Contents("work"), c.sources) << "the sources are as they were";
  std::size_t at = 0;
  for (const std::string& part : c.said) {
    at = out.find(part, at);
    ASSERT_NE(at, std::string::npos) << part << "\n" << out;
  }
  if (c.keys.find('y') == std::string::npos) {
    EXPECT_EQ(out.find("Output file"), std::string::npos) << "no file was asked about\n" << out;
  }
}

const char* const kCafe = "caf\xc3\xa9.txt";
const char* const k2024 = "Quarterly Report 2024.docx";
const char* const k2025 = "Quarterly Report 2025.docx";

INSTANTIATE_TEST_SUITE_P(
    Names, CopiesKeepTheirNames,
    ::testing::Values(
        NameCase{"a lower-case name arrives in lower case",
                 {{"notes.txt", "notes"}},
                 {},
                 "cb:\rx",
                 {{"notes.txt", "notes"}},
                 {"Copying C:\\WORK\\NOTES   .TXT   -> B:\\NOTES   .TXT        :   Done"}},
        NameCase{"a plain upper-case name arrives as it did before",
                 {{"README.TXT", "readme"}},
                 {},
                 "tmb:v\rx",
                 {{"README.TXT", "readme"}},
                 {"-> B:\\README  .TXT        :  Verifying  Done"}},
        NameCase{"a name that is no DOS name arrives as it is, shown by its alias there",
                 {{kCafe, "coffee"}},
                 {{"CAF_~1.TXT", "a file named like the alias"}},
                 "cb:\rx",
                 {{kCafe, "coffee"}, {"CAF_~1.TXT", "a file named like the alias"}},
                 {"Copying C:\\WORK\\CAF_~1  .TXT   -> B:\\CAF_~2  .TXT        :   Done"}},
        NameCase{"a.txt onto A.TXT replaces A.TXT, which keeps its host name",
                 {{"a.txt", "new a"}},
                 {{"A.TXT", "old A"}},
                 "tpb:\ryx",
                 {{"A.TXT", "new a"}},
                 {"Output file B:\\A       .TXT    (05-Mar-1985 14:06 5 bytes) exists.", "Yes",
                  "-> B:\\A       .TXT        :   Done"}},
        NameCase{"a long name onto one that differs only in case replaces that one",
                 {{"Report Final.docx", "new"}},
                 {{"report final.docx", "old"}},
                 "cb:\ryx",
                 {{"report final.docx", "new"}},
                 {"Output file B:\\REPORT~1.DOC", "-> B:\\REPORT~1.DOC        :   Done"}},
        // The 2024 report is QUARTE~1.DOC on C:, and so is the 2025 report on B:.
        NameCase{"P of the 2024 report beside the 2025 report asks nothing and keeps both",
                 {{k2024, "2024"}},
                 {{k2025, "2025"}},
                 "tpb:\rx",
                 {{k2024, "2024"}, {k2025, "2025"}},
                 {"Copying C:\\WORK\\QUARTE~1.DOC   -> B:\\QUARTE~2.DOC        :   Done"}},
        NameCase{"C of it asks nothing and keeps both",
                 {{k2024, "2024"}},
                 {{k2025, "2025"}},
                 "cb:v\rx",
                 {{k2024, "2024"}, {k2025, "2025"}},
                 {"-> B:\\QUARTE~2.DOC        :  Verifying  Done"}},
        NameCase{"M of both reports replaces each one's own copy only",
                 {{k2024, "new 2024"}, {k2025, "new 2025"}},
                 {{k2025, "old 2025"}},
                 "w*.*\rmb:\rx",
                 {{k2024, "new 2024"}, {k2025, "new 2025"}},
                 {"Copying C:\\WORK\\QUARTE~1.DOC   -> B:\\QUARTE~2.DOC        :   Done",
                  "Copying C:\\WORK\\QUARTE~2.DOC   -> B:\\QUARTE~1.DOC        :   Done"}},
        NameCase{"P of the 2024 report asks about its own earlier copy only",
                 {{k2024, "new 2024"}},
                 {{k2024, "old 2024"}, {k2025, "2025"}},
                 "tpb:\ryx",
                 {{k2024, "new 2024"}, {k2025, "2025"}},
                 {"Output file B:\\QUARTE~1.DOC", "-> B:\\QUARTE~1.DOC        :   Done"}},
        NameCase{"M of case twins makes two files there, as cp makes them",
                 {{"NOTES.TXT", "upper"}, {"notes.txt", "lower"}},
                 {},
                 "w*.*\rmb:\rx",
                 {{"NOTES.TXT", "upper"}, {"notes.txt", "lower"}},
                 {"Copying C:\\WORK\\NOTES   .TXT   -> B:\\NOTES   .TXT        :   Done",
                  "Copying C:\\WORK\\NOTES~1 .TXT   -> B:\\NOTES~1 .TXT        :   Done"}},
        NameCase{"a name the target's file system refuses is made under its DOS name there",
                 {{"Meeting: notes.txt", "minutes"}},
                 {{"MEETIN~1.TXT", "another file"}},
                 "cb:\rx",
                 {{"MEETIN~1.TXT", "another file"}, {"MEETIN~2.TXT", "minutes"}},
                 {"Copying C:\\WORK\\MEETIN~1.TXT   -> B:\\MEETIN~2.TXT        :   Done"},
                 [](NameSession& f) {
                   f.machine.files.RefuseNamesHolding(":");
                 }}));

// A name kept for a copy means that host file for the rest of the run: FENOX finds it again
// by that name, and a second copy there replaces it.
TEST(CopyNames, TheTargetsNameMeansItsFileForTheRun) {
  NameSession fenox;
  fenox.File(std::string("work/") + k2024, "2024");
  fenox.File(std::string("floppy/") + k2025, "2025");
  std::string out = fenox.Run("cb:\rcb:\ryx", {"-?"}, "work", "C=;B=floppy");
  EXPECT_NE(out.find("Output file B:\\QUARTE~2.DOC"), std::string::npos) << out;
  EXPECT_EQ(fenox.Contents("floppy"), (Files{{k2024, "2024"}, {k2025, "2025"}}));
}

// The listings of a mass copy's target: read once, when the first name needs it (an alias does,
// which depends on the names there), whatever the number of files; not at all for plain names
// that the host has in none of their spellings, nor when FENOX has read it already.
TEST(CopyNames, AMassCopyReadsItsTargetDirectoryOnlyWhenANameNeedsIt) {
  auto listings = [](const std::string& keys, const std::string& stem) {
    NameSession fenox;
    for (int i = 0; i < 6; ++i) fenox.File("work/" + stem + std::to_string(i) + ".txt", "file");
    for (int i = 0; i < 40; ++i) fenox.File("floppy/another long name " + std::to_string(i) + ".txt");
    fenox.Run(keys, {"-?"}, "work", "C=;B=floppy");
    EXPECT_EQ(fenox.disk.Names("floppy").size(), keys == "x" ? 40u : 46u) << keys;
    return fenox.machine.files.Calls(HostCall::kListDirectory);
  };
  const int start = listings("x", "");
  for (const char* stem : {"long file number ", "plain"}) {
    const int reads = stem[0] == 'l' ? 1 : 0;
    EXPECT_EQ(listings("w*.*\rmb:\rx", stem), start + reads) << stem << ": M";
    EXPECT_EQ(listings("w*.*\rpb:\rx", stem), start + reads) << stem << ": P, which looks for each target";
    EXPECT_EQ(listings("w*.*\rmb:v\ramb:\rx", stem), start + reads) << stem << ": M twice, the second onto the copies";
  }
}

}  // namespace
