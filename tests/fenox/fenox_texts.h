// FENOX's fixed pages as the user sees them, read from the page files the terminal tests read
// too, for the tests' expected transcripts.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/fenox/fenox_machine.h"

namespace fenox_test {

// A fixed page from tests/fenox/pages, as the console writes it.
inline std::string FixedPage(const std::string& name) {
  std::ifstream file(std::string(FENOX_PAGES_DIRECTORY) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  if (!file) throw std::runtime_error("cannot read the fixed page " + name);
  return Out(text.str());
}

inline const std::string kTitleLines = FixedPage("title.txt");
inline const std::string kMainHelpPage = FixedPage("main_help.txt");
inline const std::string kMinusHelpPage = FixedPage("minus_help.txt");
inline const std::string kPlusHelpPage = FixedPage("plus_help.txt");
inline const std::string kSettingsHelpPage = FixedPage("settings_help.txt");
inline const std::string kSortChoices = FixedPage("sort_choices.txt");

// The totals line, the path line and the closing empty line of a banner.
inline std::string TotalsLines(int files, long bytes, long kilobytes, const std::string& path,
                               long freeBytes = static_cast<long>(kFixtureFreeBytes)) {
  // The kilobytes come from the caller because they cannot be worked out from the bytes: each file
  // is rounded up on its own. The sample directory gives 10 + 1 + 3 + 1 = 15K, while its 13501
  // bytes rounded up once would give 14K. Free space is rounded up here, so 1048576 bytes read
  // 1024K.
  std::string text = "\n\t" + std::to_string(files) + " files, using " + std::to_string(bytes) + " bytes (" +
                     std::to_string(kilobytes) + "K)  -- " + std::to_string(freeBytes) + " bytes free (" +
                     std::to_string((freeBytes + 1023) / 1024) + "K)\n";
  // An empty path stands for path display switched off: the line goes, but the closing empty line
  // stays.
  if (!path.empty()) text += "\t\tPath = '" + path + "'\n";
  // Out runs once over the finished text, so a path is passed in plain.
  return Out(text + "\n");
}

}  // namespace fenox_test
