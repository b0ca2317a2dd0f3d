#include "platform/terminal/query.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <unistd.h>

#include "platform/host/write.h"
#include "platform/terminal/modes.h"

namespace pc {
namespace {

constexpr char kEsc = '\x1B';

// The questions sent and what has come back. `outstanding` is read by the way out, which may
// run in a signal handler.
struct Questioning {
  volatile sig_atomic_t outstanding = 0;  // asked, and the device attributes not answered yet
  StartQuestions asked;
  StartAnswers answers;
  timespec askedAt{};
  AnswersTold told = nullptr;
};

Questioning questioning;

// Up to `parts.size()` parts of `text` between `separator`s; the number found.
template <std::size_t N>
std::size_t Split(std::string_view text, char separator, std::array<std::string_view, N>& parts) {
  std::size_t count = 0;
  while (count < N) {
    std::size_t at = text.find(separator);
    parts[count++] = text.substr(0, at);
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return count;
}

// Whether an SGR report holds the query's colour 1, 2, 3 as 24-bit colour, in either form:
// 38;2;1;2;3 or 38:2::1:2:3 (with or without the colour space's empty place).
bool HoldsQueryColour(std::string_view sgr) {
  std::array<std::string_view, 24> groups;
  std::size_t count = Split(sgr, ';', groups);
  for (std::size_t i = 0; i < count; ++i) {
    std::array<std::string_view, 8> sub;
    std::size_t n = Split(groups[i], ':', sub);
    if (sub[0] != "38") continue;
    if (n >= 5 && sub[1] == "2") {
      if (sub[n - 3] == "1" && sub[n - 2] == "2" && sub[n - 1] == "3") return true;
    } else if (n == 1 && i + 4 < count && groups[i + 1] == "2") {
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

// Takes what an answer told: the cursor style for the modes, the end of the answers.
// Whether it told anything new. Safe in a signal handler.
bool Learn(const StartAnswers& read) {
  StartAnswers learned = questioning.answers;
  if (questioning.asked.cursorStyle && read.cursorStyle >= 0) learned.cursorStyle = read.cursorStyle;
  if (questioning.asked.trueColour && read.trueColour) learned.trueColour = true;
  learned.complete = read.complete;
  if (learned == questioning.answers) return false;
  questioning.answers = learned;
  if (learned.cursorStyle >= 0) SetNormalCursorStyle(learned.cursorStyle);
  if (learned.complete) questioning.outstanding = 0;
  return true;
}

long MillisecondsSinceAsked() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - questioning.askedAt.tv_sec) * 1000 + (now.tv_nsec - questioning.askedAt.tv_nsec) / 1'000'000;
}

// Reads the whole answers in `bytes`, skipping whatever else came. Safe in a signal handler.
void LearnFrom(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size() && questioning.outstanding;) {
    std::string_view rest = bytes.substr(i);
    std::size_t length = ControlStringLength(rest);
    if (length == 0) length = DeviceAttributesLength(rest);
    if (length == 0) {
      ++i;
      continue;
    }
    StartAnswers read = questioning.answers;
    if (ReadStartAnswer(rest.substr(0, length), read)) Learn(read);
    i += length;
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

bool ReadStartAnswer(std::string_view sequence, StartAnswers& answers) {
  if (std::size_t length = ControlStringLength(sequence); length == sequence.size() && length > 0) {
    std::size_t terminator = sequence.back() == '\a' ? 1 : 2;
    ReadSettingReport(sequence.substr(2, length - 2 - terminator), answers);
    return true;
  }
  if (std::size_t length = DeviceAttributesLength(sequence); length == sequence.size() && length > 0) {
    answers.complete = true;
    return true;
  }
  return false;
}

bool AskTerminal(const StartQuestions& questions, int output, AnswersTold told) {
  ForgetStartQuestions();
  questioning.asked = questions;
  questioning.told = told;
  clock_gettime(CLOCK_MONOTONIC, &questioning.askedAt);
  if (!WriteAll(output, StartQuery(questions))) return false;
  questioning.outstanding = 1;
  return true;
}

void TakeTerminalAnswer(std::string_view sequence) {
  if (!questioning.outstanding) return;
  StartAnswers read = questioning.answers;
  if (!ReadStartAnswer(sequence, read) || !Learn(read)) return;
  if (questioning.told != nullptr) questioning.told(questioning.answers);
}

void AwaitLastAnswers(int input) {
  char bytes[512];
  std::size_t held = 0;
  while (questioning.outstanding && held < sizeof bytes) {
    long left = kStartQueryMilliseconds - MillisecondsSinceAsked();
    if (left <= 0) return;
    pollfd ready{input, POLLIN, 0};
    int n = poll(&ready, 1, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || (ready.revents & POLLIN) == 0) return;
    ssize_t got = read(input, bytes + held, sizeof bytes - held);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return;
    held += static_cast<std::size_t>(got);
    LearnFrom(std::string_view(bytes, held));  // from the start again: an answer may have been cut
  }
}

void ForgetStartQuestions() {
  questioning.outstanding = 0;
  questioning.asked = StartQuestions{};
  questioning.answers = StartAnswers{};
  questioning.told = nullptr;
}

}  // namespace pc
