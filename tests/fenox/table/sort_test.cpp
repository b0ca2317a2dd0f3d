// The orders of the table and the S dialog.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fenox/table/sort.h"
#include "tests/fenox/fenox_state.h"
#include "tests/fenox/fenox_texts.h"

namespace {

using fenox_test::AddTestEntry;
using fenox_test::DosDate;
using fenox_test::DosTime;
using fenox_test::FenoxState;
using fenox_test::kSortChoices;
using fenox_test::Out;
using fenox_test::TypedLine;

// Follows the entry pointers in table order, so the list shows what a sort did to that order.
std::vector<std::string> TableNames() {
  std::vector<std::string> names;
  for (int i = 0; i < FileTable.count; ++i) names.emplace_back(FileTable.entries[i]->name);
  return names;
}

// Entries whose sizes and dates all differ, in no order at all.
void FillMixedTable() {
  // Names take 12 characters: eight filled with blanks, a dot and three more. Some entries tie on
  // the first thing compared: ABC occurs with and without an extension, and AB and ABC share a day
  // but not a time (9:00 and 8:00).
  AddTestEntry("README  .TXT", 300, DosDate(1990, 1, 1), DosTime(10, 0));
  AddTestEntry("AB      .TXT", 10, DosDate(1985, 3, 5), DosTime(9, 0));
  AddTestEntry("ABC     .   ", 2000, DosDate(1985, 3, 5), DosTime(8, 0));
  AddTestEntry("SRC     .   ", 0, DosDate(1999, 9, 9), DosTime(0, 0), 0x10);
  AddTestEntry("ZOO     .BAK", 5, DosDate(2001, 1, 1), DosTime(0, 0));
  AddTestEntry("ABC     .BAK", 70000, DosDate(1980, 1, 1), DosTime(0, 0));
}

struct OrderCase {
  char sortKey;
  std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OrderCase.
void PrintTo(const OrderCase& c, std::ostream* out) { *out << "sort key " << c.sortKey; }

class SortTableTest : public ::testing::TestWithParam<OrderCase> {};

// SortTable takes no argument, so the key has to be in SweepState before the call.
TEST_P(SortTableTest, ShowsTheTableInTheOrderOfTheSortKey) {
  FenoxState fenox;
  FillMixedTable();
  SweepState.sortKey = GetParam().sortKey;
  SortTable();
  EXPECT_EQ(TableNames(), GetParam().expected) << "sort key " << GetParam().sortKey;
}

// Each upper-case list is the exact reverse of its lower-case one, which holds because no two
// entries tie completely under a key. By 'n', AB meets ABC at the third place, where a blank
// (0x20) is below C (0x43). An entry added to FillMixedTable has to go into all eight lists.
INSTANTIATE_TEST_SUITE_P(
    Orders, SortTableTest,
    ::testing::Values(
        // Blanks fill the shorter names, so AB comes before ABC and names count before extensions.
        OrderCase{'n', {"AB      .TXT", "ABC     .   ", "ABC     .BAK", "README  .TXT", "SRC     .   ", "ZOO     .BAK"}},
        OrderCase{'N', {"ZOO     .BAK", "SRC     .   ", "README  .TXT", "ABC     .BAK", "ABC     .   ", "AB      .TXT"}},
        // No extension first, then by extension, and by name within one extension.
        OrderCase{'e', {"ABC     .   ", "SRC     .   ", "ABC     .BAK", "ZOO     .BAK", "AB      .TXT", "README  .TXT"}},
        OrderCase{'E', {"README  .TXT", "AB      .TXT", "ZOO     .BAK", "ABC     .BAK", "SRC     .   ", "ABC     .   "}},
        // A directory's size is 0, so it comes first.
        OrderCase{'s', {"SRC     .   ", "ZOO     .BAK", "AB      .TXT", "README  .TXT", "ABC     .   ", "ABC     .BAK"}},
        OrderCase{'S', {"ABC     .BAK", "ABC     .   ", "README  .TXT", "AB      .TXT", "ZOO     .BAK", "SRC     .   "}},
        // The date first, then the time on the same day.
        OrderCase{'d', {"ABC     .BAK", "ABC     .   ", "AB      .TXT", "README  .TXT", "SRC     .   ", "ZOO     .BAK"}},
        OrderCase{'D', {"ZOO     .BAK", "SRC     .   ", "README  .TXT", "AB      .TXT", "ABC     .   ", "ABC     .BAK"}}));

// 0xE9 is 233 as an unsigned byte but -23 as a signed one, so only the unsigned comparison puts it
// after Z (90). The test sets no sort key and relies on the one FenoxState leaves.
TEST(CompareEntriesTest, ComparesNamesAsUnsignedBytes) {
  FenoxState fenox;
  // The literal is split because A is a hex digit and would be read as part of the escape.
  AddTestEntry("\xE9" "A      .   ", 1);
  AddTestEntry("ZA      .   ", 1);
  EXPECT_GT(CompareEntries(&FileTable.entries[0], &FileTable.entries[1]), 0);
}

// The sizes are set through the reference AddTestEntry returns. Read as unsigned, -5 would be a
// huge number and the first two results would change places.
TEST(CompareEntriesTest, ComparesSizesAsSignedNumbers) {
  FenoxState fenox;
  AddTestEntry("HUGE    .   ", 1).size = -5;
  AddTestEntry("SMALL   .   ", 1).size = 3;
  SweepState.sortKey = 's';
  EXPECT_EQ(CompareEntries(&FileTable.entries[0], &FileTable.entries[1]), -1);
  EXPECT_EQ(CompareEntries(&FileTable.entries[1], &FileTable.entries[0]), 1);
  EXPECT_EQ(CompareEntries(&FileTable.entries[0], &FileTable.entries[0]), 0);
}

// The entries differ in name and size, so the 0 comes from the unknown key and not from a tie.
TEST(CompareEntriesTest, ReportsASortKeyItDoesNotKnow) {
  FenoxState fenox;
  fenox.StartDos();
  AddTestEntry("A       .   ", 1);
  AddTestEntry("B       .   ", 2);
  SweepState.sortKey = 'x';
  EXPECT_EQ(CompareEntries(&FileTable.entries[0], &FileTable.entries[1]), 0);
  EXPECT_EQ(fenox.machine.stdoutBytes, Out("Error in sort order in compare 'x'\n"));
}

struct AnswerCase {
  const char* answer;
  char sortKey;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << ::testing::PrintToString(std::string(c.answer)); }

class AskSortOrderTest : public ::testing::TestWithParam<AnswerCase> {};

// Only the minus inverts the order, not the case of the letter typed: "E" gives 'e', while "-d"
// gives 'D'. Letters after the first do not count, so "-Name" gives 'N'.
TEST_P(AskSortOrderTest, TakesTheFirstLetterAndAMinusForInvertedOrder) {
  FenoxState fenox;
  fenox.StartDos();
  fenox.machine.TypeWhenAsked(std::string(GetParam().answer) + "\r");
  EXPECT_TRUE(AskSortOrder());
  EXPECT_EQ(SweepState.sortKey, GetParam().sortKey) << GetParam().answer;
  EXPECT_EQ(fenox.machine.stdoutBytes, "S]ort order -> " + TypedLine(GetParam().answer));
}

INSTANTIATE_TEST_SUITE_P(Answers, AskSortOrderTest,
                         ::testing::Values(AnswerCase{"n", 'n'}, AnswerCase{"E", 'e'}, AnswerCase{"size", 's'},
                                           AnswerCase{"-d", 'D'}, AnswerCase{"-Name", 'N'},
                                           AnswerCase{"date", 'd'}));

// Three answers are queued, each with its own carriage return. A lone minus has no letter after it
// and is refused just as x is; "-s" then ends the asking.
TEST(AskSortOrderTest, ShowsTheChoicesForAnUnknownKeyAndAsksAgain) {
  FenoxState fenox;
  fenox.StartDos();
  fenox.machine.TypeWhenAsked("x\r-\r-s\r");
  EXPECT_TRUE(AskSortOrder());
  EXPECT_EQ(SweepState.sortKey, 'S');
  EXPECT_EQ(fenox.machine.stdoutBytes, "S]ort order -> " + TypedLine("x") + kSortChoices + "S]ort order -> " + TypedLine("-") +
                                           kSortChoices + "S]ort order -> " + TypedLine("-s"));
}

// The refused q must leave the key alone too: 'D' survives both answers, and false reports that no
// order was chosen.
TEST(AskSortOrderTest, KeepsTheOrderOnAnEmptyAnswer) {
  FenoxState fenox;
  fenox.StartDos();
  SweepState.sortKey = 'D';
  fenox.machine.TypeWhenAsked("q\r\r");
  EXPECT_FALSE(AskSortOrder());
  EXPECT_EQ(SweepState.sortKey, 'D');
  EXPECT_EQ(fenox.machine.stdoutBytes, "S]ort order -> " + TypedLine("q") + kSortChoices + "S]ort order -> " + TypedLine(""));
}

}  // namespace
