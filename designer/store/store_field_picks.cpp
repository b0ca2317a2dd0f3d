// The store dialog's four pick lists: object type, background, foreground and blinking.
#include "designer/common/designer_state.h"
#include "designer/common/designer_windows.h"
#include "designer/store/store_field_dialog.h"
#include "designer/store/store_field_texts.h"
#include "platform/pc/keys.h"
#include "toolkit/pick_list.h"

namespace {

// What sets one pick step apart from another; RunPick holds the flow they share. The count must
// equal the number of entries in the items text, and take receives the item's number counted from
// 1.
struct PickStep {
  uint8_t window;
  std::string_view items;
  uint8_t count;
  bool leftGoesBack;  // the first step has nowhere to go back to
  void (*take)(Placement&, uint8_t item);
};

// The letters stand in the order of kTypeItems, so item 3, Horiz, gives 'H'. Reordering one
// without the other would store the wrong type.
void TakeType(Placement& p, uint8_t item) { p.ObjType = "TFHV"[item - 1]; }
// List position less one is the colour number: item 8, Lt. Gray, gives 7. Staying within 0 to 7
// keeps background * 16 at 112 or less, clear of the blink bit in ObjectAttribute.
void TakeBackground(Placement& p, uint8_t item) { p.BackColour = static_cast<int16_t>(item - 1); }
void TakeForeground(Placement& p, uint8_t item) { p.ForeColour = static_cast<int16_t>(item - 1); }
void TakeBlink(Placement& p, uint8_t item) { p.Blink = "NY"[item - 1]; }

constexpr PickStep kTypeStep{window::kObjectTypeList, kTypeItems, 4, false, TakeType};
constexpr PickStep kBackgroundStep{window::kBackgroundColourList, kBackgroundItems, 8, true,
                                   TakeBackground};
constexpr PickStep kForegroundStep{window::kForegroundColourList, kForegroundItems, 16, true,
                                   TakeForeground};
constexpr PickStep kBlinkStep{window::kBlinkList, kBlinkItems, 2, true, TakeBlink};

// A choice always moves forward, as Enter does, whatever its number: item 10 is not the key
// code 10.
void RunPick(const PickStep& step, Placement& placement) {
  const CharSet exits =
      step.leftGoesBack ? CharSet{pc::scan::kLeft, pc::scan::kRight} : CharSet{pc::scan::kRight};
  // One number carries three kinds of answer: 0 for cancelling, an exit key's scan code, or an
  // item number. The longest list has 16 items, well below the scan codes of Left and Right, so
  // they cannot be confused.
  const uint8_t result =
      PickList(step.window, step.items, step.count, ListNormalAttr(), ListHighlightAttr(), exits);
  if (result == 0) {
    placement.Cancelled = true;
    placement.LastKey = pc::key::kEsc;
  } else if (result == pc::scan::kLeft || result == pc::scan::kRight) {
    // An arrow leaves the step without calling take, so the value chosen before stays as it was.
    placement.LastKey = result;
  } else {
    // The take functions index short strings with the item number, so a number beyond the list
    // must not reach them.
    if (result <= step.count) step.take(placement, result);
    placement.LastKey = pc::key::kEnter;
  }
}

}  // namespace

void PickObjectType(Placement& placement) { RunPick(kTypeStep, placement); }
void PickBackground(Placement& placement) { RunPick(kBackgroundStep, placement); }
void PickForeground(Placement& placement) { RunPick(kForegroundStep, placement); }
void PickBlinking(Placement& placement) { RunPick(kBlinkStep, placement); }
