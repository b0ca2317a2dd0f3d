#include "platform/terminal_colours.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>
#include <vector>

#include "platform/terminal_write.h"

namespace pc {
namespace {

constexpr char kEsc = '\x1B';

std::string_view ValueOf(const char* variable) { return variable != nullptr ? variable : ""; }

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// Whether an SGR report holds the query's colour 1, 2, 3 as 24-bit colour, in either form:
// 38;2;1;2;3 or 38:2::1:2:3 (with or without the colour space's empty place).
bool HoldsQueryColour(std::string_view sgr) {
  std::vector<std::string_view> groups = Split(sgr, ';');
  for (std::size_t i = 0; i < groups.size(); ++i) {
    std::vector<std::string_view> sub = Split(groups[i], ':');
    if (sub[0] != "38") continue;
    if (sub.size() >= 5 && sub[1] == "2") {
      std::size_t n = sub.size();
      if (sub[n - 3] == "1" && sub[n - 2] == "2" && sub[n - 1] == "3") return true;
    } else if (sub.size() == 1 && i + 4 < groups.size() && groups[i + 1] == "2") {
      if (groups[i + 2] == "1" && groups[i + 3] == "2" && groups[i + 4] == "3") return true;
    }
  }
  return false;
}

// The length of a whole control string (ESC P ... ESC \ or BEL) at the start of `bytes`, or 0
// when it is not whole.
std::size_t ControlStringLength(std::string_view bytes) {
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    if (bytes[i] == '\a') return i + 1;
    if (bytes[i] == kEsc) return i + 1 < bytes.size() && bytes[i + 1] == '\\' ? i + 2 : 0;
  }
  return 0;
}

// The length of a whole device attributes answer (ESC [ ? digits and ';' c) at the start of
// `bytes`, or 0.
std::size_t DeviceAttributesLength(std::string_view bytes) {
  if (bytes.size() < 4 || bytes[1] != '[' || bytes[2] != '?') return 0;
  for (std::size_t i = 3; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == 'c') return i + 1;
    if (!((c >= '0' && c <= '9') || c == ';')) return 0;
  }
  return 0;
}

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

ColourQueryAnswers ReadColourQueryAnswers(std::string_view bytes) {
  ColourQueryAnswers answers;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::string_view rest = bytes.substr(i);
    bool answerString = rest.size() >= 3 && rest[1] == 'P' && ((rest[2] >= '0' && rest[2] <= '9') || rest[2] == '>');
    if (rest[0] == kEsc && answerString) {
      if (std::size_t length = ControlStringLength(rest)) {
        std::string_view body = rest.substr(2, length - 2 - (rest[length - 1] == '\a' ? 1 : 2));
        if (body.starts_with("1$r") && body.ends_with("m") && HoldsQueryColour(body.substr(3, body.size() - 4)))
          answers.trueColour = true;
        i += length;
        continue;
      }
    }
    if (rest[0] == kEsc) {
      if (std::size_t length = DeviceAttributesLength(rest)) {
        answers.complete = true;
        i += length;
        continue;
      }
    }
    answers.typed += rest[0];
    ++i;
  }
  return answers;
}

ColourQueryAnswers AskTerminalForTrueColour(int input, int output) {
  std::string received;
  ColourQueryAnswers answers;
  if (!WriteAll(output, kColourQuery)) return answers;
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(kColourQueryMilliseconds);
  for (;;) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd ready{input, POLLIN, 0};
    int n = poll(&ready, 1, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || (ready.revents & POLLIN) == 0) break;
    char bytes[256];
    ssize_t got = read(input, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) break;
    received.append(bytes, static_cast<std::size_t>(got));
    answers = ReadColourQueryAnswers(received);
    if (answers.complete) return answers;
  }
  return ReadColourQueryAnswers(received);
}

}  // namespace pc
