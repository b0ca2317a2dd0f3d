#include "platform/terminal/query.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>
#include <vector>

#include "platform/host/write.h"

namespace pc {
namespace {

constexpr char kEsc = '\x1B';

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

// The length of a whole answer in a control string (ESC P, a digit or '>', ..., ESC \ or
// BEL) at the start of `bytes`, or 0 when there is none.
std::size_t ControlStringLength(std::string_view bytes) {
  if (bytes.size() < 3 || bytes[0] != kEsc || bytes[1] != 'P') return 0;
  if (!((bytes[2] >= '0' && bytes[2] <= '9') || bytes[2] == '>')) return 0;  // Alt+Shift+P
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    if (bytes[i] == '\a') return i + 1;
    if (bytes[i] == kEsc) return i + 1 < bytes.size() && bytes[i + 1] == '\\' ? i + 2 : 0;
  }
  return 0;
}

// The length of a whole device attributes answer (ESC [ ? digits and ';' c) at the start of
// `bytes`, or 0.
std::size_t DeviceAttributesLength(std::string_view bytes) {
  if (bytes.size() < 4 || bytes[0] != kEsc || bytes[1] != '[' || bytes[2] != '?') return 0;
  for (std::size_t i = 3; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == 'c') return i + 1;
    if (!((c >= '0' && c <= '9') || c == ';')) return 0;
  }
  return 0;
}

// A setting report (DECRQSS): "1$r" and the setting ("0$r" where terminals count the other
// way round; a refused question reports no setting).
void ReadSettingReport(std::string_view body, StartAnswers& answers) {
  if (!body.starts_with("1$r") && !body.starts_with("0$r")) return;
  std::string_view setting = body.substr(3);
  if (setting.ends_with(" q") && setting.size() == 3 && setting[0] >= '0' && setting[0] <= '6') {
    answers.cursorStyle = setting[0] - '0';
  } else if (setting.ends_with("m") && HoldsQueryColour(setting.substr(0, setting.size() - 1))) {
    answers.trueColour = true;
  }
}

}  // namespace

std::string StartQuery(const StartQuestions& questions) {
  std::string query;
  if (questions.cursorStyle) query += "\x1BP$q q\x1B\\";
  if (questions.trueColour) query += "\x1B[38;2;1;2;3m\x1BP$qm\x1B\\\x1B[0m";
  query += "\x1B[c";
  return query;
}

StartAnswers ReadStartAnswers(std::string_view bytes) {
  StartAnswers answers;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::string_view rest = bytes.substr(i);
    if (std::size_t length = ControlStringLength(rest)) {
      std::size_t terminator = rest[length - 1] == '\a' ? 1 : 2;
      ReadSettingReport(rest.substr(2, length - 2 - terminator), answers);
      i += length;
    } else if (std::size_t length = DeviceAttributesLength(rest)) {
      answers.complete = true;
      i += length;
    } else {
      answers.typed += rest[0];
      ++i;
    }
  }
  return answers;
}

StartAnswers AskTerminal(const StartQuestions& questions, int input, int output) {
  std::string received;
  if (!WriteAll(output, StartQuery(questions))) return StartAnswers{};
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(kStartQueryMilliseconds);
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
    if (ReadStartAnswers(received).complete) break;
  }
  return ReadStartAnswers(received);
}

}  // namespace pc
