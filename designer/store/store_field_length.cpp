// The length step, with the question about an object that the new object's span would cover.
#include <algorithm>

#include "designer/canvas/canvas_cells.h"
#include "designer/canvas/canvas_prompt.h"
#include "designer/common/designer_state.h"
#include "designer/common/shared_routines.h"
#include "designer/store/store_field_dialog.h"
#include "designer/store/store_field_texts.h"
#include "platform/pc/console.h"
#include "platform/pc/keys.h"
#include "toolkit/field_edit.h"

namespace {

constexpr uint8_t kCursorCellAttr = 0xF0;
// The cap is the capacity of Str80, because the object's text is kept in one and has to hold a
// character for each cell of the length.
constexpr int kWidestObject = static_cast<int>(kStr80Capacity);

// Yields Y, N or O; what each answer does to the placement is decided in EnterLength.
char AskAboutNextField() {
  MoveToPromptMessage();
  pc::ClearToEndOfLine();
  pc::SetTextAttribute(kMessageAttr);
  pc::WriteText(kReplaceNextField);
  Beep();
  pc::SetTextAttribute(kMenuTextAttr);
  return ReadKeyFrom(CharSet{'Y', 'N', 'O'}, true);
}

}  // namespace

// Both edges count as usable cells, hence the + 1: with the right edge at 79 and the object at
// column 70, the room is 10. The result is at least 1 even when no room is left, so the clamp in
// EnterLength never gets an upper limit below its lower one.
int16_t LengthBound(const Placement& placement) {
  const CanvasArea area = CanvasBounds();
  const int room = placement.ObjType == 'V' ? area.bottom - placement.CurRow + 1
                                            : area.right - placement.CurCol + 1;
  return static_cast<int16_t>(std::clamp(room, 1, kWidestObject));
}

void EnterLength(Placement& placement) {
  const int16_t bound = LengthBound(placement);
  // A length chosen earlier may exceed the bound once the type or position differs, so it is
  // brought into range before it is shown for editing.
  placement.ObjLen = std::clamp<int16_t>(placement.ObjLen, 1, bound);
  const CharSet endKeys{pc::key::kEsc, pc::scan::kUp, pc::scan::kDown, pc::key::kLineFeed, pc::key::kCtrlK};
  for (;;) {
    IntMin = 1;
    IntMax = bound;
    const int16_t result =
        FieldEdit(placement.ObjLen, 'I', 63, 3, 2, 0, FieldAttr(), kCursorCellAttr, endKeys);
    if (result == kEnterWithCtrl) continue;  // the field keeps its old value
    placement.LastKey = static_cast<uint8_t>(result);
    if (result == pc::key::kEsc) {
      placement.Cancelled = true;
      return;
    }
    if (result != pc::key::kEnter) return;  // Up, Down, code 10 or Ctrl+K: no span test
    FindOverlap(OverlapMode::SpanTest, placement);
    if (!placement.Found) return;
    const char answer = AskAboutNextField();
    if (answer == 'Y') {
      // Only the index of the covered object is recorded here; the design itself is not touched by
      // this step.
      placement.Replace2 = true;
      placement.Replace2Idx = placement.FoundIdx;
      return;
    }
    // O accepts the length with the overlap and marks no replacement. N falls through to the loop,
    // so the length is asked again, starting from the value just entered.
    if (answer == 'O') return;
  }
}
