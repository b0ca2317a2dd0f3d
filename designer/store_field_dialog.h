// The field store dialog: type, colours, blinking, length and text of the object placed with
// F1, asked in the prompt window.
#pragma once

#include "designer/canvas.h"

// Returns with placement.Cancelled set, or after the object was appended to the design (then
// NewObject holds a copy of it).
void StoreFieldDialog(Placement& placement);
