// The text step: the object's text typed in the prompt's text line, in line-drawing characters
// for horizontal and vertical texts.
#include "designer/common/designer_state.h"
#include "designer/store/store_field_dialog.h"
#include "platform/pc/keys.h"
#include "toolkit/field_edit.h"

namespace {

constexpr uint8_t kCursorCellAttr = 0xF0;
constexpr uint8_t kFirstLineChar = 179;
constexpr uint8_t kLastLineChar = 218;
// The text line starts on the prompt's first interior column; a field wider than the
// interior's 78 cells starts on the frame column so that it fits on its row.
constexpr int kInteriorWidth = 78;

char TextKind(char objType) {
  if (objType != 'H' && objType != 'V') return 'S';
  MaskChars.Clear();
  MaskChars.IncludeRange(kFirstLineChar, kLastLineChar);
  return 'M';
}

}  // namespace

void EnterText(Placement& placement) {
  const char kind = TextKind(placement.ObjType);
  const auto width = static_cast<uint8_t>(placement.ObjLen);
  // A text typed at a greater length is cut to the length chosen since.
  if (placement.ObjText.length > width) placement.ObjText.length = width;
  const uint8_t col = placement.ObjLen > kInteriorWidth ? 0 : 1;
  const CharSet endKeys{pc::key::kEsc, pc::scan::kUp, pc::scan::kDown, pc::key::kLineFeed};
  for (;;) {
    int16_t result = FieldEdit(placement.ObjText, kind, col, 2, width, 0, FieldAttr(), kCursorCellAttr, endKeys);
    if (result == kEnterWithCtrl) continue;  // the field keeps its old text
    if (result == kFilledByTyping) result = pc::key::kEnter;
    placement.LastKey = static_cast<uint8_t>(result);
    if (result == pc::key::kEsc) {
      placement.Cancelled = true;
      return;
    }
    if (result != pc::key::kEnter || placement.ObjText.length > 0) return;
  }
}
