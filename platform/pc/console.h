// The console layer: text output into an output window of the video page, as the PC's
// console unit offers it to a program, with the keyboard, the speaker and pauses.
//
// The output window is a rectangle of the screen (columns 1..80, rows 1..25) to which
// clearing, cursor positioning and text output are confined; its top-left cell is (1, 1) for
// the cursor routines. The console cursor is the hardware cursor.
#pragma once

#include <cstdint>
#include <string_view>

namespace pc {

// Sets the output window by its top-left and bottom-right screen cells and puts the cursor on
// its first cell. An impossible rectangle (outside the screen, or x1 > x2 or y1 > y2) is
// ignored and leaves the old window, and the cursor, in force.
void SetOutputWindow(int x1, int y1, int x2, int y2);

struct OutputWindow {
  int x1, y1, x2, y2;
};
OutputWindow CurrentOutputWindow();

// Fills the output window with blanks in the current text attribute; cursor to (1, 1).
void ClearWindow();
// Fills from the cursor to the window's right edge with blanks in the current attribute.
void ClearToEndOfLine();

// Cursor relative to the output window. A position outside the window is ignored.
void MoveCursor(int column, int row);
int CursorColumn();
int CursorRow();

// The current text attribute: foreground bits 0-3 (bit 3 the intensity), background bits
// 4-6, blink bit 7.
uint8_t TextAttribute();
void SetTextAttribute(uint8_t attribute);
// Foreground 0..15 into bits 0-3; a value above 15 also sets the blink bit.
void SetTextForeground(uint8_t colour);
// Background 0..7 into bits 4-6, leaving foreground and blink.
void SetTextBackground(uint8_t colour);
// Clears the intensity bit (bit 3) of the foreground.
void ClearIntensity();

// Writes text at the cursor in the current attribute and moves the cursor. Text wraps at the
// window's right edge and scrolls the window up at its bottom. CR returns to the window's
// first column, LF moves down a row (scrolling at the bottom), BS moves back a cell inside
// the line, BEL sounds the bell; every other code is written as its glyph.
void WriteText(std::string_view text);

// Keys, as the BIOS buffer gives them (keyboard.h).
bool KeyPressed();
uint8_t ReadKey();

// The speaker and pauses.
void Sound(int hertz);
void NoSound();
void Delay(int milliseconds);

}  // namespace pc
