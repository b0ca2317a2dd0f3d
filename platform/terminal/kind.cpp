/*
 * Sorts a terminal's name into one of two kinds, xterm being the fallback.
 */
#include "platform/terminal_kind.h"

#include <string_view>

namespace pc {

TerminalKind TerminalKindFromTerm(const char* term) {
  // Building a string_view from null is undefined, so null becomes empty and yields kXterm.
  std::string_view name = term != nullptr ? term : "";
  return name == "linux" || name.starts_with("linux-") ? TerminalKind::kLinuxConsole : TerminalKind::kXterm;
}

}  // namespace pc
