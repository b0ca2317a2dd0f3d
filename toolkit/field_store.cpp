// The end of an edit: the value checked against its kind and bounds and handed back, or the
// field left without storing.
#include "toolkit/field_edit.h"
#include "toolkit/internal/field_state.h"
#include "toolkit/windows.h"

namespace {

bool LeavesWithoutStoring(const FieldState& f) {
  return f.ctrlEnter || (f.termKeys.Contains(f.key) && AbandonKeys.Contains(f.key));
}

// The user stays in the field with the cursor at `pos`.
void Refuse(FieldState& f, int pos) {
  f.ending = false;
  f.pos = f.maxLen >= 1 && pos > f.maxLen ? f.maxLen : pos;
  ShowField(f);
  ErrorBeep();
}

bool WithinBounds(const FieldState& f, const NumberScan& n) {
  if (f.target.byteValue != nullptr) return n.whole >= ByteMin && n.whole <= ByteMax;
  if (f.target.intValue != nullptr) return n.whole >= IntMin && n.whole <= IntMax;
  return !n.realOutOfRange && n.real >= RealMin && n.real <= RealMax;
}

void StoreNumber(FieldState& f) {
  const std::string t = TrimmedOrBlank(f.text);
  const NumberScan n = f.target.realValue != nullptr ? ScanRealNumber(t) : ScanWholeNumber(t);
  if (!n.ok) return Refuse(f, n.failPos);
  if (!WithinBounds(f, n)) return Refuse(f, 1);
  if (f.target.byteValue != nullptr) *f.target.byteValue = static_cast<uint8_t>(n.whole);
  if (f.target.intValue != nullptr) *f.target.intValue = static_cast<int16_t>(n.whole);
  if (f.target.realValue != nullptr) *f.target.realValue = n.real;
  f.done = true;
  FormatNumber(f);
}

}  // namespace

void StoreField(FieldState& f) {
  if (LeavesWithoutStoring(f)) {
    f.done = true;
    f.text = f.savedText;
    ShowField(f);
    return;
  }
  if (f.numeric) return StoreNumber(f);
  *f.target.textValue = ToStr80(f.text);
  f.done = true;
  ShowField(f);
}
