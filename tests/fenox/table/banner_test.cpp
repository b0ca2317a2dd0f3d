// The entry line, the banner, the help pages, the totals and the path.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fenox/table/banner.h"
#include "tests/fenox/fenox_state.h"
#include "tests/fenox/fenox_texts.h"

namespace {

using namespace fenox_test;

// The viewed drive, path and free space are set by hand, not learned by a scan, so the table holds
// only the entries a test adds and the totals can be stated exactly.
struct BannerFenox : FenoxState {
  BannerFenox() {
    StartDos();
    SweepState.viewedDrive = "B:";
    SweepState.viewedPath = "B:\\SUB\\";
    SweepState.freeBytes = 1048576;
  }
};

TEST(ShowEntryTest, PrintsIndexDriveNameDateSizeAndMark) {
  BannerFenox fenox;
  // The six fillers take indexes 0 to 5, so README gets index 6 and is printed as number 7: the
  // number shown is the index plus one.
  for (int i = 0; i < 6; ++i) AddTestEntry("FILLER  .   ", 1);
  AddTestEntry("README  .TXT", 3000, DosDate(1985, 3, 5), 0, 0x20, '*');
  ShowEntry(6);
  EXPECT_EQ(fenox.machine.stdoutBytes, "  7. B:README  .TXT 05-Mar-1985     3K*:");
}

TEST(ShowEntryTest, ShowsADirectoryAsDir) {
  BannerFenox fenox;
  // Attribute 0x10 is the DOS directory bit; it is what puts "<Dir>" in the place of the size.
  AddTestEntry("SRC     .   ", 0, DosDate(2001, 12, 24), 0, 0x10);
  ShowEntry(0);
  EXPECT_EQ(fenox.machine.stdoutBytes, "  1. B:SRC     .    24-Dec-2001  <Dir> :");
}

// Sizes are rounded up to 1024 bytes: 1 and 1024 both give 1K, and 1025 gives 2K.
TEST(ShowEntryTest, CountsAPartialKilobyteAsAWholeOne) {
  BannerFenox fenox;
  AddTestEntry("ONE     .   ", 1, DosDate(1985, 3, 5), 0, 0x20, '#');
  AddTestEntry("EXACT   .   ", 1024, DosDate(1985, 3, 5));
  AddTestEntry("MORE    .   ", 1025, DosDate(1985, 3, 5));
  ShowEntry(0);
  ShowEntry(1);
  ShowEntry(2);
  // ShowEntry writes no line end, so the three entries follow each other directly after their
  // colons.
  EXPECT_EQ(fenox.machine.stdoutBytes,
            "  1. B:ONE     .    05-Mar-1985     1K#:"
            "  2. B:EXACT   .    05-Mar-1985     1K :"
            "  3. B:MORE    .    05-Mar-1985     2K :");
}

// Pairs a prefix with the text expected between the title and the totals; a blank prefix means
// that none was typed.
struct PageCase {
  char prefix;
  const std::string* page;
};

void PrintTo(const PageCase& c, std::ostream* out) {
  if (c.prefix == ' ')
    *out << "no prefix";
  else
    *out << "prefix " << c.prefix;
}

class BannerPageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(BannerPageTest, ShowsThePageOfThePrefix) {
  BannerFenox fenox;
  Banner(GetParam().prefix, true);
  EXPECT_EQ(fenox.machine.stdoutBytes, kTitleLines + *GetParam().page + TotalsLines(0, 0, 0, "B:\\SUB\\"));
}

// Stands for a prefix without a help page, such as 'x': the totals must then follow the title at
// once, even with the help flag on.
const std::string kNoPage;
INSTANTIATE_TEST_SUITE_P(Prefixes, BannerPageTest,
                         ::testing::Values(PageCase{' ', &kMainHelpPage}, PageCase{'-', &kMinusHelpPage},
                                           PageCase{'+', &kPlusHelpPage}, PageCase{'=', &kSettingsHelpPage},
                                           PageCase{'x', &kNoPage}));

TEST(BannerTest, ShowsTheRightsPageAfterTheTilde) {
  BannerFenox fenox;
  Banner('~', true);
  const std::string& out = fenox.machine.stdoutBytes;
  ASSERT_EQ(out.rfind(kTitleLines, 0), 0u);
  // The page is whatever remains between the title and the totals. The title has to be asserted
  // first, because the cut relies on its length alone.
  std::string page = out.substr(kTitleLines.size(), out.size() - kTitleLines.size() - TotalsLines(0, 0, 0, "B:\\SUB\\").size());
  EXPECT_NE(page.find("FENOX"), std::string::npos);
  // A notice line and a contact block of two lines, each beginning with two tabs.
  EXPECT_EQ(page.rfind("\t\t", 0), 0u);
  int lines = 0;
  // Each LF CR pair ends a line, and stepping by 2 passes over it. The tabs are checked only where
  // text follows, so the last line end does not ask for another line.
  for (std::size_t at = 0; (at = page.find("\n\r", at)) != std::string::npos; at += 2) {
    ++lines;
    if (at + 2 < page.size()) {
      EXPECT_EQ(page.substr(at + 2, 2), "\t\t");
    }
  }
  EXPECT_EQ(lines, 3);
}

TEST(BannerTest, LeavesThePageOutWithoutTheHelpFlag) {
  BannerFenox fenox;
  Banner(' ', false);
  EXPECT_EQ(fenox.machine.stdoutBytes, kTitleLines + TotalsLines(0, 0, 0, "B:\\SUB\\"));
}

TEST(BannerTest, LeavesThePathOutWhenPathDisplayIsOff) {
  BannerFenox fenox;
  SweepState.pathDisplay = false;
  Banner(' ', false);
  EXPECT_EQ(fenox.machine.stdoutBytes, kTitleLines + TotalsLines(0, 0, 0, ""));
}

TEST(BannerTest, SumsBytesAndWholeKilobytesOfEveryEntry) {
  BannerFenox fenox;
  // Ten files of 1 byte make 10 bytes but also 10K, since each is rounded up before the sum;
  // rounding the sum would give 1K. The directory raises the entry count to 11 and adds no size.
  for (int i = 0; i < 10; ++i) AddTestEntry("ONE     .   ", 1);
  AddTestEntry("SRC     .   ", 0, 0, 0, 0x10);
  Banner(' ', false);
  EXPECT_EQ(fenox.machine.stdoutBytes, kTitleLines + TotalsLines(11, 10, 10, "B:\\SUB\\"));
}

TEST(BannerTest, ShowsAnInvalidDrivesFreeSpaceAsMinusOneAndNoKilobytes) {
  BannerFenox fenox;
  // The -1 has to reach the totals as it is, not rounded or scaled into a kilobyte figure.
  SweepState.freeBytes = -1;
  Banner(' ', false);
  EXPECT_EQ(fenox.machine.stdoutBytes, kTitleLines + TotalsLines(0, 0, 0, "B:\\SUB\\", -1));
}

TEST(BannerTest, GoesToThePrinterTooWhenItWasRequested) {
  BannerFenox fenox;
  SweepState.printerRequested = true;
  Banner(' ', true);
  std::string expected = kTitleLines + kMainHelpPage + TotalsLines(0, 0, 0, "B:\\SUB\\");
  EXPECT_EQ(fenox.machine.stdoutBytes, expected);
  EXPECT_EQ(fenox.machine.printerBytes, expected);
  // The request lets Banner copy its output to the printer, but the copying must be off again when
  // it returns, or later output would be printed too.
  EXPECT_FALSE(SweepState.printerActive);
}

TEST(BannerTest, StaysOffThePrinterWithoutARequest) {
  BannerFenox fenox;
  Banner(' ', true);
  EXPECT_EQ(fenox.machine.printerBytes, "");
}

}  // namespace
