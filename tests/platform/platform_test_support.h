// What the platform's tests share: an environment variable set for one test, a limit on the
// size of files, and a text page of their own making.
#pragma once

#include <sys/resource.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/video.h"

namespace platform_test {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnvironment() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// While it lives, no file of the process grows past `bytes` (RLIMIT_FSIZE): a write beyond fails
// with EFBIG, as on a disk that fills, on the platform's own threads too, where a test's faulty
// host files never reach.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  void (*handler_)(int);
};

// A page of blanks in light grey on black, with the cursor at the top left, as after a mode set.
struct Page {
  std::array<uint8_t, pc::kPageBytes> bytes{};
  pc::ScreenState screen;
  explicit Page(bool monochrome = false) {
    for (std::size_t i = 0; i < pc::kPageBytes; i += 2) {
      bytes[i] = ' ';
      bytes[i + 1] = 0x07;
    }
    screen.page = bytes.data();
    screen.monochrome = monochrome;
  }
  void Fill(uint8_t character) {
    for (std::size_t i = 0; i < pc::kPageBytes; i += 2) bytes[i] = character;
  }
  // Cell (column, row), both counted from 1.
  void Put(int column, int row, uint8_t character, uint8_t attribute) {
    std::size_t offset = static_cast<std::size_t>((row - 1) * 160 + (column - 1) * 2);
    bytes[offset] = character;
    bytes[offset + 1] = attribute;
  }
  // `text` from cell (column, row) on, each character in `attribute`.
  void Put(int column, int row, std::string_view text, uint8_t attribute) {
    for (char c : text) Put(column++, row, static_cast<uint8_t>(c), attribute);
  }
};

}  // namespace platform_test
