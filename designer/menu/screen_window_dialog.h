// "Define a screen": the screen window's corners and background edited on the menu's lines,
// starting a new, empty design.
#pragma once

// Returns true when the user left with Esc (the values edited so far are kept, the design is
// untouched); false when the dialog completed and the design table was emptied.
bool DefineScreen();
