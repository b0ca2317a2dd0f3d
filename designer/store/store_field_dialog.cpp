// The store dialog's step sequence: forward and back through the six steps, then
// "Store field? (Y/N): ", starting over on N.
#include "designer/store/store_field_dialog.h"

#include "designer/canvas/canvas_prompt.h"
#include "designer/common/shared_routines.h"
#include "designer/store/store_field_texts.h"
#include "platform/pc/console.h"
#include "platform/pc/keys.h"

namespace {

constexpr void (*kSteps[])(Placement&) = {
    PickObjectType, PickBackground, PickForeground, PickBlinking, EnterLength, EnterText,
};
constexpr int kLastPickStep = 4;
constexpr int kLengthStep = 5;
constexpr int kTextStep = 6;

// Left in a pick list; Up or code 10 in a field.
bool WentBack(uint8_t key) {
  return key == pc::scan::kLeft || key == pc::scan::kUp || key == pc::key::kLineFeed;
}

// An input field has no text step.
int LastStep(const Placement& placement) { return placement.ObjType == 'F' ? kLengthStep : kTextStep; }

void StartValues(Placement& placement) {
  placement.ObjType = 'T';
  placement.BackColour = 0;
  placement.ForeColour = 15;
  placement.Blink = 'N';
  placement.ObjLen = LengthBound(placement);
  placement.ObjText = Str80{};
  ShowSample(placement);
}

// The steps from the first until the last is left forward; false after Esc.
bool RunSteps(Placement& placement) {
  int step = 1;
  while (step <= LastStep(placement)) {
    kSteps[step - 1](placement);
    if (placement.Cancelled) return false;
    if (step <= kLastPickStep) ShowSample(placement);
    step = step > 1 && WentBack(placement.LastKey) ? step - 1 : step + 1;
  }
  return true;
}

char AskStoreField() {
  MoveToPromptMessage();
  pc::ClearToEndOfLine();
  pc::WriteText(kStoreField);
  return ReadKeyFrom(CharSet{'Y', 'N'}, true);
}

}  // namespace

void StoreFieldDialog(Placement& placement) {
  placement.Cancelled = false;
  for (;;) {
    StartValues(placement);
    if (!RunSteps(placement)) return;
    if (AskStoreField() == 'Y') {
      StoreObject(placement);
      return;
    }
    placement.Replace2 = false;  // the replacement agreed to in the length step is dropped
  }
}
