// The modes of Loxtrim's command line that need no screen.
#pragma once

#include "designer/command/command_line.h"
#include "designer/command/command_result.h"
#include "platform/pc/terminal_kind.h"

// Runs a mode other than kDesigner. `outputIsTerminal` decides --show's default format, and
// `terminalCharset` its glyphs there.
CommandResult RunCommand(const CommandLine& line, bool outputIsTerminal, pc::TerminalCharset terminalCharset);
