// The canvas loop that menu keys 3, 6 and 1 run: the cursor moves inside the screen window, F1
// places an object, F2 shows the colour chart, F10 goes back to the menu.
#pragma once

// Runs the canvas from the current cursor position until F10 or Ctrl+Z.
void EditScreen();
