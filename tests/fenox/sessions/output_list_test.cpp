// -Q and +Q list the tagged or the other entries page by page; -O and +O write their names into a
// list file with CR LF line ends, after asking before an existing file is replaced.
#include <gtest/gtest.h>

#include <string>

#include "tests/fenox/fenox_test_support.h"

namespace {

using namespace fenox_test;

const std::string kMore = "[More]\r      \r";

// Files F01.TXT up to F<count>.TXT of 3 bytes each.
struct NumberedFiles : Session {
  explicit NumberedFiles(int count) {
    for (int i = 1; i <= count; ++i) File(Name(i, "f%02d.txt"), "abc");
  }
  static std::string Name(int i, const char* format) {
    char name[16];
    std::snprintf(name, sizeof name, format, i);
    return name;
  }
  static std::string Line(int i, char mark = ' ') { return EntryLine(i, "C:", Name(i, "F%02d     .TXT"), 1, mark); }
  // The listed entries from..to, tagged, one a line.
  static std::string Listed(int from, int to) {
    std::string lines;
    for (int i = from; i <= to; ++i) lines += Line(i, '*') + Out("\n");
    return lines;
  }
};

// What the session printed from the first time `start` appears.
std::string From(const std::string& out, const std::string& start) {
  std::size_t at = out.find(start);
  return at == std::string::npos ? "(not found: " + start + ")" : out.substr(at);
}

const std::string kListTagged = "- ]\b\b" + Out("Q] List tagged files\n\n");

TEST(ListTaggedTest, PausesAfterTwentyTwoAndFortyFourOfFortyFiveTaggedEntries) {
  NumberedFiles fenox(45);
  // W tags them all; a carriage return at "[More]" goes on like any other key.
  std::string out = fenox.Run("w*.*\r-q\r x");
  EXPECT_EQ(From(out, kListTagged), kListTagged + NumberedFiles::Listed(1, 22) + kMore + NumberedFiles::Listed(23, 44) +
                                        kMore + NumberedFiles::Listed(45, 45) + Out("\n\n") +
                                        ExitAt(NumberedFiles::Line(1, '*')));
}

TEST(ListTaggedTest, EndsAtACarriageReturnTypedDuringTheList) {
  NumberedFiles fenox(5);
  fenox.machine.TypeWhenAsked("w*.*\r-q");
  fenox.machine.TypeAhead("\r");
  std::string out = fenox.Run("x");
  EXPECT_EQ(From(out, kListTagged),
            kListTagged + NumberedFiles::Listed(1, 1) + Out("\n\n") + ExitAt(NumberedFiles::Line(1, '*')));
}

TEST(ListTaggedTest, GoesToThePrinterWithAFormFeedAfterEverySixtyEntries) {
  NumberedFiles fenox(61);
  std::string out = fenox.Run("w*.*\r@-qx");
  std::string firstPage = NumberedFiles::Listed(1, 60), rest = NumberedFiles::Listed(61, 61) + Out("\n\n");
  EXPECT_EQ(From(out, "@ ]\b\b"), "@ ]\b\b" + kListTagged + firstPage + rest + ExitAt(NumberedFiles::Line(1, '*')));
  EXPECT_EQ(fenox.machine.printerBytes, firstPage + "\f" + rest);
}

// A.TXT, B.TXT, C.TXT and the directory OUT; A and B tagged and mass-copied into OUT (so marked
// '#'), C tagged. The keys end with OUT as the current entry.
struct MarkedEntries : Session {
  MarkedEntries() {
    File("a.txt", "a");
    File("b.txt", "b");
    File("c.txt", "c");
    Directory("out");
  }
  static constexpr const char* kMarkKeys = "ttmout\rt";
  static std::string OutLine() { return DirectoryLine(4, "C:", "OUT     .   "); }
};

TEST(ListTaggedTest, PlusListsTheUntaggedEntriesCopiedOnesAndDirectoriesIncluded) {
  MarkedEntries fenox;
  std::string out = fenox.Run(std::string(MarkedEntries::kMarkKeys) + "+qx");
  std::string start = "+ ]\b\b";
  EXPECT_EQ(From(out, start), start + Out("Q] List untagged files\n\n") + EntryLine(1, "C:", "A       .TXT", 1, '#') +
                                  Out("\n") + EntryLine(2, "C:", "B       .TXT", 1, '#') + Out("\n") +
                                  MarkedEntries::OutLine() + Out("\n") + Out("\n\n") + ExitAt(MarkedEntries::OutLine()));
}

TEST(OutputListTest, WritesOneNameWithoutBlanksALineWithCrLf) {
  MarkedEntries fenox;
  std::string out = fenox.Run(std::string(MarkedEntries::kMarkKeys) + "-otagged.lst\r+o others.lst \rx");
  std::string prompt = Prompt(MarkedEntries::OutLine());
  EXPECT_EQ(From(out, "- ]\b\b"), "- ]\b\b" + Out("O]utput tagged to -> ") + TypedLine("tagged.lst") + prompt + "+ ]\b\b" +
                                      Out("O]utput untagged to -> ") + TypedLine(" others.lst ") + ExitAt(MarkedEntries::OutLine()));
  EXPECT_EQ(fenox.disk.ReadBack("TAGGED.LST"), "C.TXT\r\n");
  // A directory is written like a file, its empty extension keeping the dot.
  EXPECT_EQ(fenox.disk.ReadBack("OTHERS.LST"), "A.TXT\r\nB.TXT\r\nOUT.\r\n");
}

TEST(OutputListTest, MakesAnEmptyFileWhenNothingIsTagged) {
  Session fenox;
  fenox.File("a.txt", "a");
  fenox.Run("-onone.lst\rx");
  ASSERT_TRUE(fenox.disk.Exists("NONE.LST"));
  EXPECT_EQ(fenox.disk.ReadBack("NONE.LST"), "");
}

TEST(OutputListTest, DoesNothingForAnEmptyName) {
  Session fenox;
  fenox.File("a.txt", "a");
  std::string out = fenox.Run("-o\rx");
  std::string entry = EntryLine(1, "C:", "A       .TXT", 1);
  EXPECT_EQ(out, Prompt(entry) + "- ]\b\b" + Out("O]utput tagged to -> ") + TypedLine("") + ExitAt(entry));
  EXPECT_EQ(fenox.disk.Names(), (std::vector<std::string>{"a.txt"}));
}

const std::string kListEntry = EntryLine(1, "C:", "LIST    .TXT", 1);
const std::string kReplaceQuestion = "\aOutput file 'LIST.TXT" + Out("' exists.  Delete (Y/N) --> ");

TEST(OutputListTest, KeepsAnExistingFileWhenTheAnswerIsN) {
  Session fenox;
  fenox.File("list.txt", "old");
  // q is no answer and rings the bell.
  std::string out = fenox.Run("+olist.txt\rqnx");
  EXPECT_EQ(out, Prompt(kListEntry) + "+ ]\b\b" + Out("O]utput untagged to -> ") + TypedLine("list.txt") + kReplaceQuestion +
                     "\a" + Out("No - omitted\n") + ExitAt(kListEntry));
  EXPECT_EQ(fenox.disk.ReadBack("list.txt"), "old");
}

TEST(OutputListTest, ReplacesAnExistingFileWhenTheAnswerIsY) {
  Session fenox;
  fenox.File("list.txt", "old");
  std::string out = fenox.Run("+olist.txt\ryx");
  EXPECT_EQ(out, Prompt(kListEntry) + "+ ]\b\b" + Out("O]utput untagged to -> ") + TypedLine("list.txt") + kReplaceQuestion +
                     Out("Yes\n") + ExitAt(kListEntry));
  // The new list takes the old file's place, under its host name.
  EXPECT_EQ(fenox.disk.Names(), (std::vector<std::string>{"list.txt"}));
  EXPECT_EQ(fenox.disk.ReadBack("list.txt"), "LIST.TXT\r\n");
}

TEST(OutputListTest, SaysSoWhenTheFileCannotBeCreated) {
  for (const char* name : {"A?.TXT", "NODIR\\LIST.TXT"}) {
    Session fenox;
    fenox.File("a.txt", "a");
    std::string out = fenox.Run(std::string("-o") + name + "\rx");
    std::string entry = EntryLine(1, "C:", "A       .TXT", 1);
    EXPECT_EQ(out, Prompt(entry) + "- ]\b\b" + Out("O]utput tagged to -> ") + TypedLine(name) +
                       Out("Error opening output file '" + std::string(name) + "'\n\n") + ExitAt(entry));
    EXPECT_EQ(fenox.disk.Names(), (std::vector<std::string>{"a.txt"})) << name;
  }
}

TEST(OutputListTest, RemovesAListThatAFullDiskCutShort) {
  Session fenox;
  fenox.File("a.txt", "a");
  fenox.File("b.txt", "b");
  // The first line, A.TXT and CR LF, fits; the second does not.
  fenox.machine.files.LimitDiskSpace(10);
  std::string out = fenox.Run("+olist.txt\rx");
  std::string entry = EntryLine(1, "C:", "A       .TXT", 1);
  EXPECT_EQ(out, Prompt(entry) + "+ ]\b\b" + Out("O]utput untagged to -> ") + TypedLine("list.txt") +
                     Out("\aError writing output file 'LIST.TXT'\n\n") + ExitAt(entry));
  EXPECT_EQ(fenox.disk.Names(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST(OutputListTest, PutsTheListAndItsNameOnTheDiskAndRemovesAListTheDiskCannotTake) {
  Session fenox;
  fenox.File("a.txt", "a");
  std::string out = fenox.Run("+olist.txt\rx");
  EXPECT_EQ(fenox.machine.files.Calls(pc::HostCall::kSync), 1);
  EXPECT_EQ(fenox.machine.files.Calls(pc::HostCall::kSyncDirectory), 1);
  EXPECT_EQ(fenox.disk.ReadBack("LIST.TXT"), "A.TXT\r\n");

  Session failing;
  failing.File("a.txt", "a");
  failing.machine.files.FailCall(pc::HostCall::kSync, pc::HostError::kIoError);
  out = failing.Run("+olist.txt\rx");
  std::string entry = EntryLine(1, "C:", "A       .TXT", 1);
  EXPECT_EQ(out, Prompt(entry) + "+ ]\b\b" + Out("O]utput untagged to -> ") + TypedLine("list.txt") +
                     Out("\aError writing output file 'LIST.TXT'\n\n") + ExitAt(entry));
  EXPECT_EQ(failing.disk.Names(), (std::vector<std::string>{"a.txt"}));
}

}  // namespace
