// Placeholders for the canvas, the store dialog, the include-file generator and the launches
// until they land; each does nothing.
#include "designer/canvas.h"
#include "designer/include_generator.h"
#include "designer/launch.h"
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

// Include-file generator.
Str80 IncludeFileName = ToStr80(kDefaultIncludeFileName);
void IncludeGeneratorInit() {}
void MakeProcedures() {}
void SortDesign(int16_t) {}
bool WriteIncludeFile(std::string_view, std::string_view, bool) { return false; }

// Launches.
uint16_t DosError = 0;
void LaunchTurbo() {}
void LaunchShell() {}
void LaunchEditor() {}
void ReportDosError(char) {}
