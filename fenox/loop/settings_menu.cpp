/*
 * Runs a one-key menu that flips bool settings in the shared SweepState. SettingsMenu prompts,
 * lowers the key's case and hands it to ActOn, whose result decides whether the loop goes on.
 * ActOn tries ignored keys, help keys, the toggle table and exit keys in that order; what is left
 * gets an error message.
 */
#include "fenox/loop/settings_menu.h"

#include <string_view>

#include "fenox/services/console_services.h"
#include "fenox/services/string_services.h"
#include "fenox/table/banner.h"
#include "fenox/table/sweep_state.h"
#include "platform/pc/ascii.h"
#include "platform/pc/keys.h"

namespace {

// The two backspaces leave the cursor on the blank between the brackets, so a reply such as "M]"
// writes over the blank and the closing bracket.
constexpr std::string_view kPrompt = "    Settings menu command:[ ]\b\b";
constexpr std::string_view kExitMessage = "] exit settings menu\n";
constexpr std::string_view kIllegalMessage = "] Illegal settings menu command\n";

// ctrl/Q, ctrl/S and DEL do nothing but show the prompt again.
constexpr char kIgnoredKeyList[] = {pc::key::kCtrlQ, pc::key::kCtrlS, pc::key::kCtrlBackspace};
// The array has no closing zero, so its length is passed explicitly.
constexpr std::string_view kIgnoredKeys{kIgnoredKeyList, std::size(kIgnoredKeyList)};
constexpr std::string_view kHelpKeys = "?/";
constexpr std::string_view kExitKeys = "=qx";

// A setting that a key toggles, and the words that announce it.
struct Toggle {
  char key;
  std::string_view label;
  bool SweepStateRecord::*setting;
};

constexpr Toggle kToggles[] = {
    {'m', "M] Toggle main menu ", &SweepStateRecord::menuPrinting},
    {'p', "P] Toggle path display ", &SweepStateRecord::pathDisplay},
    {'z', "Z] Toggle ctrl/Z processing ", &SweepStateRecord::ctrlZProcessing},
};

const Toggle* ToggleOf(char key) {
  for (const Toggle& toggle : kToggles)
    if (toggle.key == key) return &toggle;
  return nullptr;
}

void Flip(const Toggle& toggle) {
  bool& setting = SweepState.*toggle.setting;
  setting = !setting;
  PutString(toggle.label);
  PutString(setting ? "On\n" : "Off\n");
}

// Acts on one key; false when it ends the menu.
bool ActOn(char key) {
  if (Holds(kIgnoredKeys, key)) return true;
  if (Holds(kHelpKeys, key)) {
    PutString("?\n");
    Banner('=', true);
    return true;
  }
  if (const Toggle* toggle = ToggleOf(key)) {
    Flip(*toggle);
    return true;
  }
  if (Holds(kExitKeys, key)) {
    PutChar(pc::AsciiUpper(key));
    PutString(kExitMessage);
    return false;
  }
  // The unsigned cast keeps bytes from 0x80 up out of the blank case where char is signed; control
  // characters show as a blank so that they don't move the cursor.
  PutChar(static_cast<unsigned char>(key) <= 0x20 ? ' ' : pc::AsciiUpper(key));
  PutString(kIllegalMessage);
  return true;
}

}  // namespace

void SettingsMenu() {
  for (;;) {
    PutString(kPrompt);
    if (!ActOn(pc::AsciiLower(GetKey()))) break;
  }
  PutString("\n");
}
