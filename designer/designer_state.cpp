// The designer's own state and the attributes its dialogs share.
#include "designer/design_table.h"
#include "designer/include_generator.h"
#include "designer/menu.h"
#include "toolkit/windows.h"

// Holds the flags shared by the menu's actions and picks dialog attributes by display type.
bool FileLoaded = false;
bool IncludeMade = false;
uint8_t StartTextAttr = 0x07;
Str80 StartScreenFile{};

namespace {

bool Colour() { return DisplayType != 'M'; }

}  // namespace

// 0x4E is background 4 and foreground 14: 4 * 16 + 14 = 78.
uint8_t FieldAttr() { return Colour() ? 0x4E : 0x07; }
uint8_t CursorAttr() { return Colour() ? 0x9F : 0xF0; }
uint8_t ListNormalAttr() { return Colour() ? 0x1F : 0x07; }
uint8_t ListHighlightAttr() { return Colour() ? 0x4E : 0x70; }

// StartTextAttr is left alone, since HandOverScreen gives those colours to launched programs.
void DesignerInit() {
  FileLoaded = false;
  IncludeMade = false;
  StartScreenFile = Str80{};
  DesignTableInit();
  IncludeGeneratorInit();
}
