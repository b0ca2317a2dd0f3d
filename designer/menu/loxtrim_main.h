// Loxtrim from its first statement to its last, and the designer's state reset for a new run.
#pragma once

#include <string_view>

// Resets the designer's state for a new run (tests call it after ToolkitInit): no design, no
// include file, the default file names, a blank design table.
void DesignerInit();

// The program after ToolkitInit: clears the screen, resets the field bounds and the design,
// defines windows 1..8, runs the menu until Q (loading `startFile`, a DOS path, first when
// it is not empty), then closes everything, clears the screen and leaves the cursor at
// column 1, row 6. The caller ends the program.
void LoxtrimMain(std::string_view startFile = {});
