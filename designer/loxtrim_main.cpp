// Loxtrim from its first statement to its last: the menu between the set-up and the clean-up.
#include "designer/design_table.h"
#include "designer/menu.h"
#include "designer/menu_texts.h"
#include "platform/console.h"
#include "platform/small_terminal.h"
#include "toolkit/field_edit.h"
#include "toolkit/windows.h"

namespace {

constexpr uint8_t kWhite = 15;
constexpr uint8_t kBlue = 1;
constexpr uint8_t kBlack = 0;
constexpr int kEndCursorRow = 6;

}  // namespace

void LoxtrimMain(std::string_view startFile) {
  // While the terminal is too small the menu's keys wait; this is the one way out meanwhile.
  pc::OfferWayOutOfSmallTerminal(kSmallTerminalWayOut, kSmallTerminalQuestion);
  StartTextAttr = pc::TextAttribute();
  pc::ClearWindow();
  SetFieldBounds();
  DesignerInit();
  StartScreenFile = ToStr80(startFile);
  DefineDesignerWindows();
  if (DisplayType == 'C') {
    pc::SetTextForeground(kWhite);
    pc::SetTextBackground(kBlue);
    MainMenu();
    pc::SetTextForeground(kWhite);
    pc::SetTextBackground(kBlack);
  } else {
    MainMenu();
  }
  ToolkitDone();
  pc::ClearWindow();
  pc::ClearIntensity();
  pc::MoveCursor(1, kEndCursorRow);
}
