// loxtrim --show: the design drawn by the canvas's own routines, as a picture.
#pragma once

#include "designer/command/command_line.h"
#include "designer/command/command_result.h"
#include "platform/pc/terminal_kind.h"

// The design as the canvas draws it, in the format asked for (by default ANSI on a terminal,
// text otherwise). On a terminal whose character set is `terminalCharset` ASCII, no byte above
// 0x7F: text and ANSI in ASCII and the line-drawing set as the designer shows them, HTML and
// SVG with character references; into a file or a pipe, UTF-8.
CommandResult ShowDesign(const CommandLine& line, bool outputIsTerminal,
                         pc::TerminalCharset terminalCharset = pc::TerminalCharset::kUtf8);
