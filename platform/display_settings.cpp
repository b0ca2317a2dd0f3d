/*
 * Answers each display question from the environment at the time of the call, caching nothing.
 */
#include "platform/display_settings.h"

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
  // The match is exact, so "MONO" does not count; a non-empty NO_COLOR wins over any DOS_DISPLAY.
  return (display != nullptr && std::string_view(display) == "mono") || Set("NO_COLOR");
}

// An unset variable is passed on as null.
ColourDepth ColourDepthChosen() { return ColourDepthFromColorterm(std::getenv("COLORTERM")); }

TerminalKind TerminalKindChosen() { return TerminalKindFromTerm(std::getenv("TERM")); }

}  // namespace pc
