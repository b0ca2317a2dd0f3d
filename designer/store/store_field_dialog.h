// The field store dialog: type, colours, blinking, length and text of the object placed with
// F1, asked in the prompt window.
#pragma once

#include <cstdint>

#include "designer/canvas/canvas.h"
#include "designer/design/design_table.h"

// The object being stored; the dialog fills it and appends a copy to the design.
extern DesignRec NewObject;

// Returns with placement.Cancelled set, or after the object was appended to the design (then
// NewObject holds a copy of it).
void StoreFieldDialog(Placement& placement);

// The six steps. Each sets placement.LastKey to how it ended: Enter for a choice or Enter;
// Right, Down or Ctrl+K forward; Left, Up or code 10 (line feed) back; Esc (also Cancelled).
// Scan codes stand for the extended keys.
void PickObjectType(Placement& placement);
void PickBackground(Placement& placement);
void PickForeground(Placement& placement);
void PickBlinking(Placement& placement);
void EnterLength(Placement& placement);
void EnterText(Placement& placement);

// The longest object that fits from the placement cell: the room to the screen window's
// right edge, or for a vertical text the room down to its bottom row.
int16_t LengthBound(const Placement& placement);

// The object's attribute byte: background * 16 + foreground, + 128 when blinking.
uint8_t ObjectAttribute(const Placement& placement);
// The chosen colours on a sample after the length label.
void ShowSample(const Placement& placement);
// Builds NewObject from the placement and appends it to the design.
void StoreObject(Placement& placement);
