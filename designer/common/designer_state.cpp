// The designer's own state and the attributes its dialogs share.
#include "designer/common/designer_state.h"

#include "toolkit/windows.h"

bool FileLoaded = false;
bool IncludeMade = false;
uint8_t StartTextAttr = 0x07;

namespace {

bool Colour() { return DisplayType != 'M'; }

}  // namespace

uint8_t FieldAttr() { return Colour() ? 0x4E : 0x07; }
uint8_t CursorAttr() { return Colour() ? 0x9F : 0xF0; }
uint8_t ListNormalAttr() { return Colour() ? 0x1F : 0x07; }
uint8_t ListHighlightAttr() { return Colour() ? 0x4E : 0x70; }
