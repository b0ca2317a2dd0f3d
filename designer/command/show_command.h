// loxtrim --show: the design drawn by the canvas's own routines, as a picture.
#pragma once

#include "designer/command/command_line.h"
#include "designer/command/command_result.h"

// The design as the canvas draws it, in the format asked for (by default ANSI on a terminal,
// text otherwise).
CommandResult ShowDesign(const CommandLine& line, bool outputIsTerminal);
