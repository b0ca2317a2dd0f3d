/*
 * Turns program text into character and attribute bytes in the emulated video page, within one
 * window. A single shared state holds window, attribute and cursor in screen coordinates; the
 * public cursor routines convert to and from window coordinates. Cursor moves go through
 * PlaceCursor, so the stored position and the hardware cursor stay equal. Keys, speaker and pauses
 * are passed on to their own layers.
 */
#include "platform/pc/console.h"

#include "platform/pc/clock.h"
#include "platform/pc/internal/emulated_state.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"

namespace pc {
namespace {

struct ConsoleState {
  OutputWindow window{1, 1, kScreenColumns, kScreenRows};
  uint8_t attribute = 0x07;
  int column = 1;  // cursor, screen coordinates
  int row = 1;
};

ConsoleState console;

FarPtr PageCell(int column, int row) {
  uint16_t segment = IsMonochrome() ? kMonoSegment : kColourSegment;
  // A row takes 160 bytes, two per cell: column 80, row 25 gives 24 * 160 + 79 * 2 = 3998.
  return FarPtr{segment, static_cast<uint16_t>((row - 1) * 160 + (column - 1) * 2)};
}

void PutCell(int column, int row, uint8_t character, uint8_t attribute) {
  FarPtr cell = PageCell(column, row);
  Poke(cell, character);
  Poke(cell + 1, attribute);
}

void PlaceCursor(int column, int row) {
  console.column = column;
  console.row = row;
  SetHardwareCursor(column, row);
}

void BlankRow(int row) {
  for (int column = console.window.x1; column <= console.window.x2; ++column)
    PutCell(column, row, ' ', console.attribute);
}

void ScrollWindowUp() {
  const OutputWindow& w = console.window;
  // Top to bottom, so that each row is read before it is overwritten. A window of one row skips
  // the loop and is only blanked.
  for (int row = w.y1; row < w.y2; ++row)
    for (int column = w.x1; column <= w.x2; ++column) {
      FarPtr below = PageCell(column, row + 1);
      PutCell(column, row, Peek(below), Peek(below + 1));
    }
  BlankRow(w.y2);
}

void LineFeed() {
  if (console.row < console.window.y2) {
    PlaceCursor(console.column, console.row + 1);
  } else {
    // The cursor stays put, now on the blanked bottom row.
    ScrollWindowUp();
  }
}

}  // namespace

void ResetConsole() {
  // Only the state goes back to its defaults; the cells on the page keep their contents.
  console = ConsoleState{};
  SetHardwareCursor(1, 1);
}

void SetOutputWindow(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kScreenColumns || y2 > kScreenRows || x1 > x2 || y1 > y2) return;
  console.window = OutputWindow{x1, y1, x2, y2};
  PlaceCursor(x1, y1);
}

OutputWindow CurrentOutputWindow() { return console.window; }

void ClearWindow() {
  for (int row = console.window.y1; row <= console.window.y2; ++row) BlankRow(row);
  PlaceCursor(console.window.x1, console.window.y1);
}

void ClearToEndOfLine() {
  for (int column = console.column; column <= console.window.x2; ++column)
    PutCell(column, console.row, ' ', console.attribute);
}

void MoveCursor(int column, int row) {
  int x = console.window.x1 + column - 1;
  int y = console.window.y1 + row - 1;
  if (column < 1 || row < 1 || x > console.window.x2 || y > console.window.y2) return;
  PlaceCursor(x, y);
}

int CursorColumn() { return console.column - console.window.x1 + 1; }
int CursorRow() { return console.row - console.window.y1 + 1; }

uint8_t TextAttribute() { return console.attribute; }
void SetTextAttribute(uint8_t attribute) { console.attribute = attribute; }

void SetTextForeground(uint8_t colour) {
  // The mask 0x70 drops the old blink bit, so a colour up to 15 also ends blinking. Colour 0x8E on
  // attribute 0x17 gives 0x10 | 0x0E | 0x80 = 0x9E.
  uint8_t blink = colour > 15 ? 0x80 : 0x00;
  console.attribute = static_cast<uint8_t>((console.attribute & 0x70) | (colour & 0x0F) | blink);
}

void SetTextBackground(uint8_t colour) {
  console.attribute = static_cast<uint8_t>((console.attribute & 0x8F) | ((colour & 0x07) << 4));
}

void ClearIntensity() { console.attribute = static_cast<uint8_t>(console.attribute & ~0x08); }

void WriteText(std::string_view text) {
  for (char c : text) {
    // Unsigned, so that codes from 0x80 up stay 128 to 255 where char is signed.
    auto code = static_cast<uint8_t>(c);
    switch (code) {
      case '\r':
        PlaceCursor(console.window.x1, console.row);
        break;
      case '\n':
        LineFeed();
        break;
      case '\b':
        if (console.column > console.window.x1) PlaceCursor(console.column - 1, console.row);
        break;
      case '\a':
        Sound(800);
        // Delay shows the screen first, so text before the bell is visible while it sounds.
        Delay(100);
        NoSound();
        break;
      default:
        PutCell(console.column, console.row, code, console.attribute);
        if (console.column < console.window.x2) {
          PlaceCursor(console.column + 1, console.row);
        } else {
          // LineFeed keeps the column, hence the return to the first one here. The wrap is
          // immediate: filling the window's bottom-right cell scrolls at once.
          PlaceCursor(console.window.x1, console.row);
          LineFeed();
        }
    }
  }
}

bool KeyPressed() { return KeyPending(); }
uint8_t ReadKey() { return ReadKeyCode(); }

void Sound(int hertz) { CurrentMachine().speaker->Tone(hertz); }
void NoSound() { CurrentMachine().speaker->Silence(); }
void Delay(int milliseconds) { Pause(milliseconds); }

}  // namespace pc
