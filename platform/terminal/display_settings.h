// What the settings say of the display: the adapter (DOS_DISPLAY, NO_COLOR) and the
// terminal's colours (DOS_DISPLAY, COLORTERM, TERM, XTERM_VERSION) and family (TERM).
#pragma once

#include "platform/renderer.h"
#include "platform/terminal/colours.h"
#include "platform/terminal_kind.h"

namespace pc {

// DOS_DISPLAY=mono, or NO_COLOR set to anything but empty.
bool MonochromeChosen();
// The variables of this run that speak of colours.
ColourVariables ColourVariablesChosen();
// The colours that the variables alone promise, without asking the terminal (for output that
// may not be a terminal).
ColourDepth ColourDepthChosen();
TerminalKind TerminalKindChosen();

}  // namespace pc
