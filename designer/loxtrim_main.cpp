// Loxtrim from its first statement to its last: the menu between the set-up and the clean-up.
#include "designer/design_table.h"
#include "designer/designer_windows.h"
#include "designer/menu.h"
#include "designer/menu_texts.h"
#include "platform/pc/colours.h"
#include "platform/pc/console.h"
#include "platform/pc/small_terminal.h"
#include "toolkit/field_edit.h"
#include "toolkit/windows.h"

namespace {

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
    pc::SetTextAttribute(kMenuTextAttr);
    MainMenu();
    pc::SetTextForeground(pc::colour::kWhite);
    pc::SetTextBackground(pc::colour::kBlack);
  } else {
    MainMenu();
  }
  ToolkitDone();
  pc::ClearWindow();
  pc::ClearIntensity();
  pc::MoveCursor(1, kEndCursorRow);
}
