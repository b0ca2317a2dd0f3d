#include "platform/terminal/colours.h"

#include <string_view>

#include "platform/renderer.h"

namespace pc {
namespace {

std::string_view ValueOf(const char* variable) { return variable != nullptr ? variable : ""; }

}  // namespace

ColourPromise ColourPromiseOf(const ColourVariables& variables) {
  std::string_view display = ValueOf(variables.display);
  if (display == "truecolor") return ColourPromise::kTrueColour;
  if (display == "ansi" || display == "mono") return ColourPromise::kAnsi16;
  if (ColourDepthFromColorterm(variables.colorterm) == ColourDepth::kTrueColour) return ColourPromise::kTrueColour;
  std::string_view term = ValueOf(variables.term);
  // The terminfo entries of the -direct kind name terminals that take 24-bit colour.
  if (term.find("-direct") != std::string_view::npos) return ColourPromise::kTrueColour;
  // xterm drops COLORTERM from its programs' environment but sets XTERM_VERSION; a TERM that no
  // longer names xterm belongs to a program in between (tmux, screen) that inherited it.
  if (!ValueOf(variables.xtermVersion).empty() && term.starts_with("xterm")) return ColourPromise::kTrueColour;
  if (term == "linux" || term.starts_with("linux-")) return ColourPromise::kAnsi16;
  return ColourPromise::kAskTheTerminal;
}

}  // namespace pc
