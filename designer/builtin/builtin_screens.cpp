// The procedures that append the built-in screens' objects to the toolkit's list, with the
// same steps as a generated overlay procedure.
#include "designer/builtin/builtin_screens.h"

#include "platform/pc/heap.h"
#include "platform/pc/machine.h"
#include "toolkit/windows.h"

namespace {

constexpr char kNoMemoryForScreens[] = "Not enough memory for the screen objects.";

// Copies the table's records, in table order, to the end of one list; LLWindow tells which window
// an element belongs to. A window number outside 1 to kWindowCount leaves both the flag and the
// list untouched. A second call for the same window appends the objects again.
void AppendScreenObjects(const FldTyp* table, int count, int16_t winNum) {
  if (winNum < 1 || winNum > kWindowCount) return;
  LX_RiteFlag[winNum] = true;
  for (int i = 0; i < count; ++i) {
    const FldTyp& rec = table[i];
    auto* element = static_cast<ScreenObjLL*>(pc::HeapAllocate(sizeof(ScreenObjLL)));
    // The fields below are written through this pointer, so a failed allocation has to end the
    // program here.
    if (element == nullptr) pc::EndProgramWithMessage(1, kNoMemoryForScreens);
    element->LLForward = nullptr;
    element->LLWindow = static_cast<uint8_t>(winNum);
    element->LLTyp = rec.Typ;
    element->LLCol = rec.Col;
    element->LLRow = rec.Row;
    element->LLAtr = rec.Atr;
    element->LLlen = rec.Len;
    element->LLTxt = rec.Txt;
    // LX_ScreenLLBase is the head and LX_ScreenObjLL the tail. A null head alone marks the list as
    // empty, so the tail is followed only when an element exists.
    if (LX_ScreenLLBase == nullptr) {
      LX_ScreenLLBase = element;
    } else {
      LX_ScreenObjLL->LLForward = element;
    }
    LX_ScreenObjLL = element;
  }
}

}  // namespace

void MainMenuScreen(int16_t winNum) {
  AppendScreenObjects(BuiltinScreens.MainMenu, kMainMenuCount, winNum);
}

void FieldPromptScreen(int16_t winNum) {
  AppendScreenObjects(BuiltinScreens.FieldPrompt, kFieldPromptCount, winNum);
}

void ColourChartScreen(int16_t winNum) {
  AppendScreenObjects(BuiltinScreens.ColourChart, kColourChartCount, winNum);
}
