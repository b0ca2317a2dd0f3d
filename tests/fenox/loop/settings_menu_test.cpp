// The '=' menu: it toggles menu printing, path display and ctrl/Z processing, shows its page,
// refuses other keys and ends with Q, X or '='; the settings last for the rest of the run.
#include <gtest/gtest.h>

#include <string>

#include "tests/fenox/fenox_texts.h"
#include "tests/fenox/fenox_test_support.h"

namespace {

using namespace fenox_test;

const std::string kMenuPrompt = "    Settings menu command:[ ]\b\b";
const std::string kEnter = Out("=] Going to settings menu\n\n") + kMenuPrompt;
const std::string kEntry = EntryLine(1, "C:", "A       .TXT", 1);

// A session over A.TXT started without switches, so that every setting starts on.
struct MenuSession : Session {
  MenuSession() { File("a.txt", "a"); }
  std::string Run(std::string_view keys) { return Session::Run(keys, {}); }
};

// The answer to one key, then the menu's prompt again.
std::string Answer(const std::string& text) { return Out(text) + kMenuPrompt; }

TEST(SettingsMenuTest, TogglesEachSettingAndShowsItsPageAndRefusesOtherKeys) {
  MenuSession fenox;
  std::string out = fenox.Run("=mmpz?kqx");
  EXPECT_EQ(out, Prompt(kEntry) + kEnter + Answer("M] Toggle main menu Off\n") + Answer("M] Toggle main menu On\n") +
                     Answer("P] Toggle path display Off\n") + Answer("Z] Toggle ctrl/Z processing Off\n") +
                     // The page without the path line, which is off now.
                     Out("?\n") + kTitleLines + kSettingsHelpPage + TotalsLines(1, 1, 1, "") + kMenuPrompt +
                     Answer("K] Illegal settings menu command\n") + Out("Q] exit settings menu\n") + Out("\n") +
                     ExitAt(kEntry));
  EXPECT_FALSE(SweepState.pathDisplay);
  EXPECT_FALSE(SweepState.ctrlZProcessing);
  EXPECT_TRUE(SweepState.menuPrinting);
}

TEST(SettingsMenuTest, EndsWithQXOrEqualsInEitherCase) {
  for (const char* key : {"q", "Q", "x", "X", "="}) {
    MenuSession fenox;
    std::string out = fenox.Run(std::string("=") + key + "x");
    char echo = key[0] >= 'a' ? static_cast<char>(key[0] - 'a' + 'A') : key[0];
    EXPECT_EQ(out, Prompt(kEntry) + kEnter + std::string(1, echo) + Out("] exit settings menu\n") + Out("\n") +
                       ExitAt(kEntry))
        << key;
  }
}

TEST(SettingsMenuTest, ShowsItsPageForSlashToo) {
  MenuSession fenox;
  std::string out = fenox.Run("=/qx");
  EXPECT_EQ(out, Prompt(kEntry) + kEnter + Out("?\n") + kTitleLines + kSettingsHelpPage +
                     TotalsLines(1, 1, 1, "C:\\") + kMenuPrompt + Out("Q] exit settings menu\n") + Out("\n") +
                     ExitAt(kEntry));
}

TEST(SettingsMenuTest, IgnoresFlowControlKeysAndDeleteAndEchoesControlCodesAsBlanks) {
  MenuSession fenox;
  std::string out = fenox.Run("=\x11\x13\x7F\x01 5qx");
  EXPECT_EQ(out, Prompt(kEntry) + kEnter + kMenuPrompt + kMenuPrompt + kMenuPrompt +
                     Answer(" ] Illegal settings menu command\n") + Answer(" ] Illegal settings menu command\n") +
                     Answer("5] Illegal settings menu command\n") + Out("Q] exit settings menu\n") + Out("\n") +
                     ExitAt(kEntry));
}

TEST(SettingsMenuTest, MenuPrintingShowsAtTheNextBannerAfterAScanWhileQuestionMarkAlwaysShowsItsPage) {
  MenuSession fenox;
  std::string out = fenox.Run("=mql*.*\r?x");
  EXPECT_EQ(out, Prompt(kEntry) + kEnter + Answer("M] Toggle main menu Off\n") + Out("Q] exit settings menu\n") +
                     Out("\n") + Prompt(kEntry) + Out("L]og in drive and files -> ") + TypedLine("*.*") + kTitleLines +
                     TotalsLines(1, 1, 1, "C:\\") + Prompt(kEntry) + Out("?\n") + kTitleLines + kMainHelpPage +
                     TotalsLines(1, 1, 1, "C:\\") + ExitAt(kEntry));
}

}  // namespace
