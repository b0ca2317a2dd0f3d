// The hardware cursor: its shape, shown for the display type, or hidden.
#pragma once

#include <cstdint>

// BIOS video service 01h.
void SetCursorShape(uint8_t startLine, uint8_t endLine);
// The normal cursor of the display type (lines 6-7 colour, 12-13 monochrome).
void ShowCursor();
void HideCursor();
