// "Define a screen": the four corners of the screen window edited on the menu's row 8, then
// its background chosen from a list; Up and code 10 go back a value, Esc leaves.
#include "designer/menu/screen_window_dialog.h"

#include "designer/common/designer_state.h"
#include "designer/common/designer_windows.h"
#include "designer/design/design_table.h"
#include "platform/pc/colours.h"
#include "platform/pc/console.h"
#include "platform/pc/keys.h"
#include "toolkit/field_edit.h"
#include "toolkit/pick_list.h"

namespace {

constexpr uint8_t kCornerRow = 8;
constexpr uint8_t kCornerWidth = 2;
constexpr int kSteps = 5;

constexpr char kBackgroundItems[] =
    "  Black     \\  Blue      \\  Green     \\  Cyan      \\  Red       \\"
    "  Magenta   \\  Brown     \\  White     \\";
constexpr uint8_t kBackgroundCount = 8;

// One corner value: where it is edited, its limits (the lower one from another value when
// `minFrom` is set) and the keys that leave it.
struct CornerField {
  int16_t* value;
  uint8_t col;
  int16_t min;
  const int16_t* minFrom;
  int16_t max;
  bool first;  // the first field cannot go back
};

const CornerField kCornerFields[4] = {
    {&TopRow, 5, 1, nullptr, 24, true},
    {&LeftCol, 10, 1, nullptr, 79, false},
    {&BottomRow, 18, 0, &TopRow, 25, false},
    {&RightCol, 22, 0, &LeftCol, 80, false},
};

int16_t EditCorner(const CornerField& field) {
  static const CharSet kFirstFieldKeys{pc::key::kEsc, pc::scan::kDown, pc::key::kCtrlK};
  static const CharSet kInnerFieldKeys{pc::key::kEsc, pc::scan::kUp, pc::scan::kDown, pc::key::kLineFeed,
                                       pc::key::kCtrlK};
  IntMin = field.minFrom != nullptr ? *field.minFrom : field.min;
  IntMax = field.max;
  return FieldEdit(*field.value, 'I', field.col, kCornerRow, kCornerWidth, 0, FieldAttr(),
                   CursorAttr(), field.first ? kFirstFieldKeys : kInnerFieldKeys);
}

// The background list: Esc, Left as Up, or the colour chosen.
int16_t PickBackground() {
  const uint8_t picked = PickList(window::kBackgroundList, kBackgroundItems, kBackgroundCount,
                                  ListNormalAttr(), ListHighlightAttr(), CharSet{pc::scan::kLeft});
  if (picked == 0) return pc::key::kEsc;
  if (picked == pc::scan::kLeft) return pc::scan::kUp;
  Background = static_cast<int16_t>(picked - 1);
  return picked;
}

int16_t RunStep(int step) { return step <= 4 ? EditCorner(kCornerFields[step - 1]) : PickBackground(); }

bool GoesBack(int16_t result) {
  const auto code = static_cast<uint8_t>(result);
  return code == pc::key::kLineFeed || code == pc::scan::kUp;
}

}  // namespace

bool DefineScreen() {
  TopRow = 1;
  LeftCol = 1;
  BottomRow = 25;
  RightCol = 80;
  Background = 0;
  int step = 1;
  do {
    const int16_t result = RunStep(step);
    if (result == pc::key::kEsc) {
      pc::SetTextForeground(pc::colour::kWhite);
      return true;
    }
    step = step > 1 && GoesBack(result) ? step - 1 : step + 1;
  } while (step <= kSteps);
  ClearDesign();
  EntryCount = 1;
  pc::SetTextForeground(pc::colour::kWhite);
  return false;
}
