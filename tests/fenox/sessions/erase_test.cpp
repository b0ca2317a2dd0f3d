// D deletes the current entry; E erases the tagged or the untagged entries, with or without a
// question for each. A file that stays on disk stays in the table, and says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fenox/commands/erase.h"
#include "tests/fenox/fenox_test_support.h"

namespace {

using namespace fenox_test;
using pc::HostCall;

// C:\WORK\ with A.TXT to D.TXT, of 1 to 4 bytes, and the directory SUB.
struct EraseSession : Session {
  // The sizes differ so that a byte total tells which files are tagged: 10 for all four, 2 for B
  // alone. SUB is the entry that fails to be erased in any run that reaches it.
  EraseSession() {
    File("work/a.txt", "a");
    File("work/b.txt", "bb");
    File("work/c.txt", "ccc");
    File("work/d.txt", "dddd");
    Directory("work/sub");
  }
  std::string Run(std::string_view keys) { return Session::Run(keys, {"-?"}, "work"); }
};

// The number is the entry's place at the moment it is printed, not a fixed one: D starts as 4 and
// becomes 2 once two entries before it are gone. Sizes of 1 to 4 bytes all round up to 1K.
std::string Line(int number, char letter, char mark = ' ') {
  return EntryLine(number, "C:", std::string(1, letter) + "       .TXT", 1, mark);
}
std::string Sub(int number, char mark = ' ') { return DirectoryLine(number, "C:", "SUB     .   ", mark); }

// Covers only a dialogue in which both questions are answered, with the words that the keys are
// echoed as: Tagged or Untagged for T or U, Yes or No for Y or N. A run aborted at a question has
// to spell out its own text.
std::string EraseQuestions(const std::string& selection, const std::string& query) {
  return Out("E]rase files\n") + Out("\n") + "Erase Tagged or Untagged files --> " + Out(selection + "\n") +
         "              Query for delete --> " + Out(query + "\n") + Out("\n");
}

const std::string kDeletePrompt = "D]elete file? ";
// Y deletes the file, N leaves it, A ends the run, and R deletes this file and goes through the
// remaining ones without asking.
const std::string kFilePrompt = " (Y/N/A/R) --> ";

TEST(DeleteOneTest, NoChangesNothingAndYesDeletesKeepingThePlace) {
  EraseSession fenox;
  // D and N leave A current. D and Y remove it, and B takes over number 1. The space moves to C at
  // number 2, whose deletion brings D to that number. The extra newline appears only after the
  // first deletion, which leaves entry 1 current.
  std::string out = fenox.Run("dndy dyx");
  EXPECT_EQ(out, Prompt(Line(1, 'A')) + kDeletePrompt + Out("No  -- deletion aborted\n") + Prompt(Line(1, 'A')) +
                     kDeletePrompt + Out("YES - Deleting file-done\n") + Out("\n") + Prompt(Line(1, 'B')) +
                     Out("\n") + Prompt(Line(2, 'C')) + kDeletePrompt + Out("YES - Deleting file-done\n") +
                     ExitAt(Line(2, 'D')));
  EXPECT_EQ(fenox.disk.Names("work"), (std::vector<std::string>{"b.txt", "d.txt", "sub"}));
}

TEST(DeleteOneTest, DeletingTheLastEntryMakesTheFirstCurrent) {
  Session fenox;
  fenox.File("a.txt", "a");
  fenox.File("b.txt", "bb");
  // No entry moves up into place 2, so the current entry wraps to the first, with the same newline
  // as when stepping past the end.
  std::string out = fenox.Run(" dyx");
  EXPECT_EQ(out, Prompt(Line(1, 'A')) + Out("\n") + Prompt(Line(2, 'B')) + kDeletePrompt +
                     Out("YES - Deleting file-done\n") + Out("\n") + ExitAt(Line(1, 'A')));
  EXPECT_EQ(fenox.disk.Names(), std::vector<std::string>{"a.txt"});
}

TEST(DeleteOneTest, AFileThatCannotBeDeletedIsReportedAndStays) {
  EraseSession fenox;
  // A failed deletion leaves both the table and the current entry alone, so B keeps number 2 and
  // the next prompt shows it again.
  fenox.disk.MakeReadOnly("work/b.txt");
  std::string out = fenox.Run(" dyx");
  EXPECT_EQ(out, Prompt(Line(1, 'A')) + Out("\n") + Prompt(Line(2, 'B')) + kDeletePrompt +
                     "YES - Deleting file-" + Out("\afailed\n") + ExitAt(Line(2, 'B')));
  EXPECT_TRUE(fenox.disk.Exists("work/b.txt"));
}

TEST(EraseFilesTest, AbortsAtEitherQuestion) {
  EraseSession fenox;
  // The first E is aborted at the choice of files, the second at the query after T. The two
  // messages differ in wording, and both return to the prompt with A still current.
  std::string out = fenox.Run("eaetax");
  EXPECT_EQ(out, Prompt(Line(1, 'A')) + Out("E]rase files\n") + Out("\n") + "Erase Tagged or Untagged files --> " +
                     Out("ABORT  <== Aborting erase function\n") + Prompt(Line(1, 'A')) + Out("E]rase files\n") +
                     Out("\n") + "Erase Tagged or Untagged files --> " + Out("Tagged\n") +
                     "              Query for delete --> " + Out("ABORT  <== Abort erase function\n") +
                     ExitAt(Line(1, 'A')));
  EXPECT_EQ(fenox.disk.Names("work").size(), 5u);
}

TEST(EraseFilesTest, FindsNothingToEraseWithoutTaggedEntries) {
  EraseSession fenox;
  // The query is asked even though nothing is tagged. The run then prints no line for any file and
  // goes straight back to the prompt.
  std::string out = fenox.Run("etnx");
  EXPECT_EQ(out, Prompt(Line(1, 'A')) + EraseQuestions("Tagged", "No") + ExitAt(Line(1, 'A')));
  EXPECT_EQ(fenox.disk.Names("work").size(), 5u);
}

TEST(EraseFilesTest, ErasesEveryUntaggedEntryWithoutQuestionsAndKeepsTheCurrentEntry) {
  EraseSession fenox;
  // B is tagged, and C is current when E starts.
  std::string out = fenox.Run(" teunbx");
  // A deleted entry gives its number to the next one, while an entry that stays keeps its own. A
  // goes as 1, B moves to 1 and is passed over, C and D each go as 2, and SUB remains as 2.
  EXPECT_EQ(out, Prompt(Line(1, 'A')) + Out("\n") + Prompt(Line(2, 'B')) + Out("T]agged      1K (      2 bytes) total\n") +
                     Prompt(Line(3, 'C')) + EraseQuestions("Untagged", "No") + Line(1, 'A') + " -- " +
                     Out("Deleted\n") + Line(2, 'C') + " -- " + Out("Deleted\n") + Line(2, 'D') + " -- " +
                     Out("Deleted\n") +
                     // DOS deletes no directory: it stays, and is said to stay.
                     Sub(2) + " -- " + Out("\aNot deleted\n") +
                     // The place of C now shows SUB; back from it is B, still tagged.
                     Prompt(Sub(2)) + Out("B]ack\n") + Out("     -------------Backwards------------\n") +
                     ExitAt(Line(1, 'B', '*')));
  EXPECT_EQ(fenox.disk.Names("work"), (std::vector<std::string>{"b.txt", "sub"}));
}

TEST(EraseFilesTest, AKeyStopsARunWithoutQuestions) {
  EraseSession fenox;
  // The key arrives during the first deletion, which is still completed and reported. The run
  // stops before B, and the key is used up by stopping it: the next prompt takes the X.
  fenox.PressDuring(HostCall::kRemove, 1, "k", "x");
  std::string out = fenox.Run("eun");
  EXPECT_EQ(out, Prompt(Line(1, 'A')) + EraseQuestions("Untagged", "No") + Line(1, 'A') + " -- " + Out("Deleted\n") +
                     Out("ABORT <== Aborting\n") + ExitAt(Line(1, 'B')));
  EXPECT_EQ(fenox.disk.Names("work"), (std::vector<std::string>{"b.txt", "c.txt", "d.txt", "sub"}));
}

TEST(EraseFilesTest, AsksForEachFileUntilRestAndTakesDeletedEntriesOutOfTheTotals) {
  EraseSession fenox;
  // After W has tagged everything, T and Y start a run with questions. Then Y deletes A, N keeps
  // B, and R deletes C and carries on through D and SUB unasked. The last T is a command at the
  // prompt again, there to show the totals.
  std::string out = fenox.Run("w*.*\retyynrtx");
  // The kilobytes add up file by file, each rounded up to 1K, so 10 bytes in four files count as
  // 4K. The directory counts among the 5 tagged but adds no size.
  std::string tagging = Prompt(Line(1, 'A')) + "W]ildcard matching ->" + TypedLine("*.*") + Line(1, 'A') +
                        Out("Tagging       1K (      1 bytes) total\n") + Line(2, 'B') +
                        Out("Tagging       2K (      3 bytes) total\n") + Line(3, 'C') +
                        Out("Tagging       3K (      6 bytes) total\n") + Line(4, 'D') +
                        Out("Tagging       4K (     10 bytes) total\n") + Sub(5) +
                        Out("Tagging       4K (     10 bytes) total\n") +
                        Out("\n\t5 files tagged, using 10 bytes (4K)\n\n");
  // Deleting A, C and D takes 1, 3 and 4 bytes off the total of 10, which leaves 2 bytes and 1K
  // for B. Pressing T on B, which is already tagged, must not add it a second time.
  EXPECT_EQ(out, tagging + Prompt(Line(1, 'A', '*')) + EraseQuestions("Tagged", "Yes") + "Erase " +
                     Line(1, 'A', '*') + kFilePrompt + "Yes  " + Out("Deleted\n") + "Erase " + Line(1, 'B', '*') +
                     kFilePrompt + Out("No   \n") + "Erase " + Line(2, 'C', '*') + kFilePrompt + "Rest " +
                     Out("Deleted\n") + Line(2, 'D', '*') + " -- " + Out("Deleted\n") + Sub(2, '*') + " -- " +
                     Out("\aNot deleted\n") +
                     // What is left tagged: B and the directory.
                     Prompt(Line(1, 'B', '*')) + Out("T]agged      1K (      2 bytes) total\n") +
                     ExitAt(Sub(2, '*')));
  EXPECT_EQ(fenox.disk.Names("work"), (std::vector<std::string>{"b.txt", "sub"}));
}

TEST(EraseFilesTest, AbortsAtAnAnswerOfA) {
  EraseSession fenox;
  // U and Y answer the opening questions, the next Y deletes A, and A at the question for B ends
  // the run. What was deleted before the abort stays deleted, so B is now entry 1 and current.
  std::string out = fenox.Run("euyyax");
  EXPECT_EQ(out, Prompt(Line(1, 'A')) + EraseQuestions("Untagged", "Yes") + "Erase " + Line(1, 'A') + kFilePrompt +
                     "Yes  " + Out("Deleted\n") + "Erase " + Line(1, 'B') + kFilePrompt + Out("ABORT <== Aborting\n") +
                     ExitAt(Line(1, 'B')));
  EXPECT_EQ(fenox.disk.Names("work"), (std::vector<std::string>{"b.txt", "c.txt", "d.txt", "sub"}));
}

TEST(EraseFilesTest, GoesOnPastAFileThatCannotBeDeleted) {
  EraseSession fenox;
  // The first entry fails here, so A keeps number 1 and stays current, while B, C and D each come
  // up as number 2 and are deleted. Neither this failure nor the one on SUB ends the run early.
  fenox.disk.MakeReadOnly("work/a.txt");
  std::string out = fenox.Run("eunx");
  EXPECT_EQ(out, Prompt(Line(1, 'A')) + EraseQuestions("Untagged", "No") + Line(1, 'A') + " -- " +
                     Out("\aNot deleted\n") + Line(2, 'B') + " -- " + Out("Deleted\n") + Line(2, 'C') + " -- " +
                     Out("Deleted\n") + Line(2, 'D') + " -- " + Out("Deleted\n") + Sub(2) + " -- " +
                     Out("\aNot deleted\n") + ExitAt(Line(1, 'A')));
  EXPECT_EQ(fenox.disk.Names("work"), (std::vector<std::string>{"a.txt", "sub"}));
}

}  // namespace
