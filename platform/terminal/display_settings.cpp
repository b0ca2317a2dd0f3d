/*
 * Turns environment variables into display choices, reading them afresh on each call and keeping
 * no state.
 */
#include "platform/terminal/display_settings.h"

#include <cstdlib>
#include <string_view>

namespace pc {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool MonochromeChosen() {
  const char* display = std::getenv("DOS_DISPLAY");
  // The match is exact, so "MONO" does not count; the null test must come first, since a
  // string_view cannot be built from null.
  return (display != nullptr && std::string_view(display) == "mono") || Set("NO_COLOR");
}

ColourVariables ColourVariablesChosen() {
  // Matched to the fields by position; an unset variable is passed as null.
  return ColourVariables{std::getenv("DOS_DISPLAY"), std::getenv("COLORTERM"), std::getenv("TERM"),
                         std::getenv("XTERM_VERSION")};
}

ColourDepth ColourDepthChosen() {
  return ColourPromiseOf(ColourVariablesChosen()) == ColourPromise::kTrueColour ? ColourDepth::kTrueColour
                                                                                : ColourDepth::kAnsi16;
}

TerminalKind TerminalKindFromTerm(const char* term) {
  std::string_view name = term != nullptr ? term : "";
  // The hyphen matters: "linux-16color" is the console, "linuxvt" falls to xterm, as does an unset
  // TERM.
  return name == "linux" || name.starts_with("linux-") ? TerminalKind::kLinuxConsole : TerminalKind::kXterm;
}

TerminalKind TerminalKindChosen() { return TerminalKindFromTerm(std::getenv("TERM")); }

}  // namespace pc
