// F1 on the canvas: a new object at the cursor, or the object already there replaced,
// overlaid or removed.
#pragma once

#include <cstdint>

// The F1 action at a cell.
void PlaceObject(uint8_t col, uint8_t row);
