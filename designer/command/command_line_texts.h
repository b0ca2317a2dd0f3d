// The fixed texts of Loxtrim's command line.
#pragma once

#include <string_view>

// Carries its own line end, unlike the error texts below.
inline constexpr std::string_view kTryHelpLine = "Try 'loxtrim --help' for more information.\n";

// The adjacent literals form one string, so a line without its own \n would run into the next. The
// limit of 20 characters and the format names are repeated here by hand; kProcNameWidth and
// kFormats in command_line.cpp are what the parser goes by.
inline constexpr std::string_view kUsageText =
    "Usage: loxtrim [SCREEN.DAT]\n"
    "       loxtrim --make SCREEN.DAT [--output FILE] [--procedure NAME] [--overlay]\n"
    "       loxtrim --show SCREEN.DAT [--format text|ansi|html|svg]\n"
    "       loxtrim -h | --help | -V | --version\n"
    "\n"
    "Loxtrim designs data-entry screens for Pascal programs. Without arguments it\n"
    "starts with its main menu; given a screen file, it starts with that file loaded,\n"
    "as menu key 1 loads it.\n"
    "\n"
    "  --make            write the Pascal include file of SCREEN.DAT, as menu key 4\n"
    "                    writes it\n"
    "  --output FILE     the include file (default: SCREEN.DAT with extension .INC)\n"
    "  --procedure NAME  the procedure's name, at most 20 characters (default: the\n"
    "                    screen file's name made a Pascal identifier)\n"
    "  --overlay         a procedure that adds the screen to a window's objects, as\n"
    "                    the answer Y to \"Overlay?\" (default: one that draws it)\n"
    "  --show            print the design as the canvas shows it\n"
    "  --format FORMAT   text, ansi (the default on a terminal), html or svg\n"
    "  -h, --help        show this text\n"
    "  -V, --version     show the version\n"
    "\n"
    "Paths are host paths. Settings: DOS_DRIVES (drive letters mapped to\n"
    "directories), DOS_DISPLAY=mono, truecolor or ansi, NO_COLOR (monochrome),\n"
    "COLORTERM=truecolor (24-bit colour), SHELL (the shell of menu key 8).\n"
    "Exit status: 0 done, 1 a file that cannot be read or written, 2 a bad command\n"
    "line, 74 standard output lost. See loxtrim(1).\n";

// Ends in a space because the quoted argument follows it.
inline constexpr std::string_view kUnknownOption = "unknown option ";
// This text and the next two follow the option's name as the user typed it, hence the leading
// space: "-h=1" gives "-h takes no value".
inline constexpr std::string_view kNeedsValue = " needs a value";
inline constexpr std::string_view kTakesNoValue = " takes no value";
inline constexpr std::string_view kGivenTwice = " is given twice";
inline constexpr std::string_view kMakeAndShow = "--make and --show cannot go together";
// Follows the long option name, as in "--overlay goes with --make".
inline constexpr std::string_view kGoesWithMake = " goes with --make";
inline constexpr std::string_view kGoesWithShow = " goes with --show";
// Follows whichever of --make and --show was given; the designer alone can start without a file.
inline constexpr std::string_view kNeedsScreenFile = " needs a screen file";
inline constexpr std::string_view kOneScreenFile = "one screen file at a time";
// Repeats the names in kFormats, so a new format has to be added here too.
inline constexpr std::string_view kBadFormat = "--format takes text, ansi, html or svg";
// The number repeats kProcNameWidth and does not follow it when that changes.
inline constexpr std::string_view kProcedureTooLong = "--procedure takes at most 20 characters";
// Used both when the name cannot be converted to code page 437 and when it holds a control
// character below 0x20.
inline constexpr std::string_view kProcedureCharacters =
    "--procedure takes only characters that can be typed in the procedure name field";
