// Inside the window routines: page offsets, runs of one character, frames, and the saving
// and restoring of a window's rectangle. Not for use outside the toolkit.
#pragma once

#include <cstdint>

// Byte offset of screen cell (col, row) on the page; any value, on the page or not.
inline long CellOffset(long col, long row) { return (row - 1) * 160 + (col - 1) * 2; }

// True when a whole cell (character and attribute) at this offset lies on the visible page.
bool CellOnPage(long offset);

// Character and attribute at a page offset; a cell off the page is not written.
void CellOut(long offset, uint8_t ch, uint8_t attr);

// `ch` with `attr` `count` times from cell (col, row), rightwards or downwards.
void CharRun(int row, int col, int count, uint8_t ch, bool horizontal, uint8_t attr);

// Clears the rectangle in `background` through the console, draws the frame of `style`, and
// leaves the console window on the interior with the cursor on its first cell.
void WinFrame(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t background, uint8_t style,
              uint8_t frameAttr);

// The cells of the rectangle, row by row, in a heap block; null when the heap is full.
uint8_t* SaveRect(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2);
// Puts the cells back and frees the block.
void RestoreRect(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t* cells);

// Draws the first run of window `num`'s elements of the screen-object list.
void DrawWindowObjects(uint8_t num);
// Frees every element of the list and empties it.
void FreeScreenObjects();
