// The object being stored: its attribute, its sample, and its entry in the design.
#include <algorithm>
#include <string>

#include "designer/common/designer_state.h"
#include "designer/store/store_field_dialog.h"
#include "designer/store/store_field_texts.h"
#include "toolkit/windows.h"

DesignRec NewObject{};

namespace {

constexpr int16_t kSampleCol = 68;
constexpr int16_t kSampleRow = 4;
constexpr uint8_t kBlinkBit = 128;

// The text cut or padded with blanks to exactly `length` characters.
Str80 FittedText(const Str80& text, int length) {
  std::string fitted(View(text).substr(0, static_cast<std::size_t>(std::max(length, 0))));
  fitted.resize(static_cast<std::size_t>(std::max(length, 0)), ' ');
  return ToStr80(fitted);
}

}  // namespace

uint8_t ObjectAttribute(const Placement& placement) {
  const int attr = placement.BackColour * 16 + placement.ForeColour + (placement.Blink == 'Y' ? kBlinkBit : 0);
  return static_cast<uint8_t>(attr & 0xFF);
}

void ShowSample(const Placement& placement) {
  ScreenRite(placement.ObjType == 'F' ? kFieldSample : kTextSample, kSampleCol, kSampleRow,
             ObjectAttribute(placement));
}

void StoreObject(Placement& placement) {
  if (EntryCount < 1 || EntryCount >= MaxEntries) {  // no room: nothing is stored or drawn
    placement.Cancelled = true;
    return;
  }
  NewObject.Typ = placement.ObjType;
  NewObject.Row = placement.CurRow;
  NewObject.Col = placement.CurCol;
  NewObject.Atr = ObjectAttribute(placement);
  NewObject.Len = placement.ObjLen;
  NewObject.Txt = placement.ObjType == 'F' ? Str80{} : FittedText(placement.ObjText, placement.ObjLen);
  ++EntryCount;
  DesignTable[EntryCount] = NewObject;
  FileLoaded = true;
}
