// Placeholders for the canvas and the store dialog until they land; each does nothing.
#include "designer/canvas.h"
#include "designer/store_field_dialog.h"

// Canvas.
DesignRec NewObject{};
void EditScreen() {}
void PlaceObject(uint8_t, uint8_t) {}
void FindOverlap(OverlapMode, Placement&) {}
void EraseObject(int16_t) {}
void DrawObject(const DesignRec&) {}
void RedrawWorkArea() {}
void DrawOutline() {}
void RedrawDesign() {}

// Store dialog.
void StoreFieldDialog(Placement&) {}

