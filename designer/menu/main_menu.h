// Loxtrim's main menu: one key from a fixed set, then the branch of that key, until Q.
#pragma once

#include "toolkit/str80.h"

// A screen file (a DOS path) that the menu loads when it starts, as key 1 loads it, and then
// opens the canvas on; empty for none. LoxtrimMain sets it; DesignerInit empties it.
extern Str80 StartScreenFile;

// The menu loop: builds the built-in screens, opens window 1, loads StartScreenFile when there
// is one, and acts on keys until Q or q.
void MainMenu();
