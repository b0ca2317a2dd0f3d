#include "platform/host/display_settings.h"

#include <cctype>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <string_view>

namespace pc {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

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
  if (TerminalKindFromTerm(variables.term) == TerminalKind::kLinuxConsole) return ColourPromise::kAnsi16;
  return ColourPromise::kAskTheTerminal;
}

bool MonochromeChosen() {
  const char* display = std::getenv("DOS_DISPLAY");
  return (display != nullptr && std::string_view(display) == "mono") || Set("NO_COLOR");
}

ColourVariables ColourVariablesChosen() {
  return ColourVariables{std::getenv("DOS_DISPLAY"), std::getenv("COLORTERM"), std::getenv("TERM"),
                         std::getenv("XTERM_VERSION")};
}

ColourDepth ColourDepthFromColorterm(const char* colorterm) {
  std::string_view value = colorterm != nullptr ? colorterm : "";
  return value == "truecolor" || value == "24bit" ? ColourDepth::kTrueColour : ColourDepth::kAnsi16;
}

ColourDepth ColourDepthChosen() {
  return ColourPromiseOf(ColourVariablesChosen()) == ColourPromise::kTrueColour ? ColourDepth::kTrueColour
                                                                                : ColourDepth::kAnsi16;
}

TerminalKind TerminalKindFromTerm(const char* term) {
  std::string_view name = term != nullptr ? term : "";
  return name == "linux" || name.starts_with("linux-") ? TerminalKind::kLinuxConsole : TerminalKind::kXterm;
}

TerminalKind TerminalKindChosen() { return TerminalKindFromTerm(std::getenv("TERM")); }

TerminalCharset TerminalCharsetOfCodeset(const char* codeset) {
  // glibc names it UTF-8; other C libraries write utf8 or UTF8.
  std::string_view name = ValueOf(codeset);
  std::string letters;
  for (char c : name)
    if (c != '-') letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return letters == "utf8" ? TerminalCharset::kUtf8 : TerminalCharset::kAscii;
}

TerminalCharset TerminalCharsetChosen() {
  // The locale as setlocale(LC_CTYPE, "") would make it, without changing the program's own;
  // a locale that is not installed leaves the C locale, whose set is ASCII.
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return TerminalCharset::kAscii;
  TerminalCharset charset = TerminalCharsetOfCodeset(nl_langinfo_l(CODESET, locale));
  freelocale(locale);
  return charset;
}

namespace {

TerminalCharset charsetInUse = TerminalCharset::kUtf8;

}  // namespace

TerminalCharset TerminalCharsetInUse() { return charsetInUse; }

void UseTerminalCharset(TerminalCharset charset) { charsetInUse = charset; }

}  // namespace pc
