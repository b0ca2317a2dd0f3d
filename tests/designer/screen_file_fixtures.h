// Screen files built byte by byte from the file's layout, independently of the program's own
// encoder: a header with the screen window and the marker, then one record per object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace loxtrim_test {

inline void AppendInt16(std::string& bytes, int value) {
  bytes.push_back(static_cast<char>(value & 0xFF));
  bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// The 80 text places after the length byte: the text, then `fill`.
inline void AppendText(std::string& bytes, std::string_view text, char fill) {
  std::string places(text.substr(0, 80));
  places.resize(80, fill);
  bytes += places;
}

inline std::string HeaderRecord(int leftCol, int rightCol, int background, int bottomRow, int topRow,
                                std::string_view marker = "ValidScreenFile", char fill = '\0') {
  std::string bytes(1, 'B');
  AppendInt16(bytes, leftCol);
  AppendInt16(bytes, rightCol);
  AppendInt16(bytes, background);
  bytes.push_back(static_cast<char>(bottomRow));
  bytes.push_back(static_cast<char>(topRow));
  bytes.push_back(static_cast<char>(marker.size()));
  AppendText(bytes, marker, fill);
  return bytes;
}

inline std::string ObjectRecord(char typ, int row, int col, int atr, int len, std::string_view txt,
                                char fill = '\0', int lengthByte = -1) {
  std::string bytes(1, typ);
  AppendInt16(bytes, row);
  AppendInt16(bytes, col);
  AppendInt16(bytes, atr);
  AppendInt16(bytes, len);
  bytes.push_back(static_cast<char>(lengthByte >= 0 ? lengthByte : static_cast<int>(txt.size())));
  AppendText(bytes, txt, fill);
  return bytes;
}

// A valid file with `objects` text records after the header.
inline std::string ScreenFileWithObjects(int objects) {
  std::string bytes = HeaderRecord(1, 80, 0, 25, 1);
  for (int i = 0; i < objects; ++i) bytes += ObjectRecord('T', 1 + i % 25, 1 + i % 70, 0x1F, 3, "abc");
  return bytes;
}

}  // namespace loxtrim_test
