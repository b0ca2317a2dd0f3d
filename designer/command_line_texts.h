// The fixed texts of Loxtrim's command line.
#pragma once

#include <string_view>

// The adjacent literals join into a single line, so only the last piece carries the line end. The
// options here repeat those of kUsageText, and a new one belongs in both.
inline constexpr std::string_view kUsageLine =
    "usage: loxtrim [SCREEN.DAT] | --make SCREEN.DAT [--output FILE] [--procedure NAME] [--overlay]"
    " | --show SCREEN.DAT [--format text|ansi|html|svg] | --help | --version\n";

inline constexpr std::string_view kUsageText =
    "Usage: loxtrim [SCREEN.DAT]\n"
    "       loxtrim --make SCREEN.DAT [--output FILE] [--procedure NAME] [--overlay]\n"
    "       loxtrim --show SCREEN.DAT [--format text|ansi|html|svg]\n"
    "       loxtrim --help | --version\n"
    "\n"
    "Loxtrim designs data-entry screens for Pascal programs. Without arguments it starts with\n"
    "its main menu; given a screen file it starts with that file loaded, as menu key 1 loads it.\n"
    "\n"
    "  --make             write the Pascal include file of SCREEN.DAT, as menu key 4 writes it\n"
    "  --output FILE      the include file to write (default: SCREEN.DAT with the extension .INC)\n"
    "  --procedure NAME   the procedure's name, at most 20 characters (default: the screen\n"
    "                     file's name made a Pascal identifier)\n"
    "  --overlay          a procedure that adds the screen to a window's objects, as the answer\n"
    "                     Y to \"Overlay?\" (default: one that draws it at once)\n"
    "  --show             print the design as the canvas shows it\n"
    "  --format FORMAT    text, ansi (the default on a terminal), html or svg\n"
    "  --help             show this text\n"
    "  --version          show the version\n"
    "\n"
    "Paths are host paths. Settings: DOS_DRIVES (drive letters mapped to directories),\n"
    "DOS_DISPLAY=mono or NO_COLOR (a monochrome display), COLORTERM=truecolor (24-bit colour),\n"
    "DOS_PRINTER. Exit status: 0 done, 1 a file that cannot be read or written, 2 a bad\n"
    "command line. See loxtrim(1).\n";

// The trailing space separates this text from an option put after it. None of these error texts
// has a line end, as RunCommand adds one after the error it prints.
inline constexpr std::string_view kUnknownOption = "unknown option ";
// The leading space is for an option put in front, as in "--output needs a value".
inline constexpr std::string_view kNeedsValue = " needs a value";
inline constexpr std::string_view kTakesNoValue = " takes no value";
inline constexpr std::string_view kGivenTwice = " is given twice";
// Names both options itself, so it stands as a complete message.
inline constexpr std::string_view kMakeAndShow = "--make and --show cannot go together";
inline constexpr std::string_view kGoesWithMake = " goes with --make";
inline constexpr std::string_view kGoesWithShow = " goes with --show";
inline constexpr std::string_view kNeedsScreenFile = " needs a screen file";
inline constexpr std::string_view kOneScreenFile = "one screen file at a time";
// Lists the same four formats as the usage texts and the cases of PictureFormat in ShowDesign.
inline constexpr std::string_view kBadFormat = "--format takes text, ansi, html or svg";
// The same 20 as kProcNameWidth, to which DefaultProcedureName cuts the name it derives.
inline constexpr std::string_view kProcedureTooLong = "--procedure takes at most 20 characters";
inline constexpr std::string_view kProcedureCharacters =
    "--procedure takes only characters that can be typed in the procedure name field";
