// Loxtrim from its first statement to its last: the menu between the set-up and the clean-up.
#include "designer/menu/loxtrim_main.h"

#include "designer/common/designer_state.h"
#include "designer/common/designer_windows.h"
#include "designer/common/menu_texts.h"
#include "designer/common/shared_routines.h"
#include "designer/design/design_table.h"
#include "designer/generator/include_generator.h"
#include "designer/menu/main_menu.h"
#include "platform/pc/colours.h"
#include "platform/pc/console.h"
#include "platform/pc/small_terminal.h"
#include "toolkit/field_edit.h"
#include "toolkit/windows.h"

namespace {

constexpr int kEndCursorRow = 6;

}  // namespace

void DesignerInit() {
  FileLoaded = false;
  IncludeMade = false;
  StartScreenFile = Str80{};
  DesignTableInit();
  IncludeGeneratorInit();
}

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
