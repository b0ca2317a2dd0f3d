// F1 on the canvas: a new object at the cursor, or the object already there replaced,
// overlaid or removed.
#include "designer/editing/canvas_place.h"

#include "designer/canvas/canvas.h"
#include "designer/canvas/canvas_prompt.h"
#include "designer/common/designer_windows.h"
#include "designer/common/shared_routines.h"
#include "designer/editing/canvas_texts.h"
#include "designer/store/store_field_dialog.h"
#include "platform/pc/console.h"
#include "toolkit/windows.h"

namespace {

// Black on light grey on the prompt's message line, until a key is pressed.
void ReportFullTable() {
  MoveToPromptMessage();
  pc::SetTextAttribute(kMessageAttr);
  pc::ClearToEndOfLine();
  pc::WriteText(kTableSizeReached);
  pc::SetTextAttribute(kMenuTextAttr);
  Beep();
  WaitForAnyKey();
}

char AskAboutCurrentField() {
  MoveToPromptMessage();
  pc::ClearToEndOfLine();
  pc::WriteText(kReplaceCurrentField);
  Beep();
  return ReadKeyFrom(CharSet{'Y', 'N', 'O', 'R'}, true);
}

// The object found goes; the design is drawn again without it.
void RemoveFound(const Placement& placement) {
  DesignTable[placement.FoundIdx].Typ = 'X';
  RedrawDesign();
  pc::MoveCursor(placement.CurCol, placement.CurRow);
}

}  // namespace

void PlaceObject(uint8_t col, uint8_t row) {
  Placement placement{};
  placement.CurCol = col;
  placement.CurRow = row;
  placement.Answer = 'N';
  placement.Replace2 = false;
  WinOpen(window::kFieldPrompt);
  if (EntryCount >= MaxEntries) {
    ReportFullTable();
    WinClose();
    return;
  }
  FindOverlap(OverlapMode::PointTest, placement);
  if (placement.Found) {
    placement.Answer = AskAboutCurrentField();
    if (placement.Answer == 'N') {
      WinClose();
      return;
    }
    if (placement.Answer == 'R') {
      WinClose();
      RemoveFound(placement);
      return;
    }
    if (placement.Answer == 'Y') placement.ReplaceIdx = placement.FoundIdx;
  }
  StoreFieldDialog(placement);
  WinClose();
  if (placement.Cancelled) return;
  // The old objects go before the new one is drawn, so that their blanks never cover it.
  if (placement.Answer == 'Y') EraseObject(placement.ReplaceIdx);
  if (placement.Replace2) EraseObject(placement.Replace2Idx);
  DrawObject(NewObject);
  pc::MoveCursor(placement.CurCol, placement.CurRow);
}
