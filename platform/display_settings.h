// What the settings say of the display: the adapter (DOS_DISPLAY, NO_COLOR) and the
// terminal's colours (COLORTERM) and family (TERM).
#pragma once

#include "platform/renderer.h"
#include "platform/terminal_kind.h"

namespace pc {

// DOS_DISPLAY=mono, or NO_COLOR set to anything but empty.
bool MonochromeChosen();
ColourDepth ColourDepthChosen();
TerminalKind TerminalKindChosen();

}  // namespace pc
