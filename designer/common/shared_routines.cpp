// The menu's message line, reading one key from a set, the beep, and whether a file exists.
#include "designer/common/shared_routines.h"

#include <string>

#include "platform/dos/dos.h"
#include "platform/pc/ascii.h"
#include "platform/pc/console.h"

void Beep() {
  pc::Sound(800);
  pc::Delay(125);
  pc::NoSound();
}

void ShowOnMessageLine(std::string_view text) {
  pc::MoveCursor(1, kMessageRow);
  pc::SetTextAttribute(kMessageAttr);
  pc::ClearToEndOfLine();
  pc::WriteText(text);
}

void MenuMessage(std::string_view text) {
  ShowOnMessageLine(text);
  pc::SetTextAttribute(kMenuTextAttr);
  Beep();
}

void ClearMenuMessage() {
  pc::MoveCursor(1, kMessageRow);
  pc::SetTextAttribute(kMenuTextAttr);
  pc::ClearToEndOfLine();
}

char ReadKeyFrom(const CharSet& allowed, bool foldUpper) {
  const int col = pc::CursorColumn();
  const int row = pc::CursorRow();
  pc::WriteText(" ");
  pc::MoveCursor(col, row);
  pc::WriteText("?");
  pc::MoveCursor(col, row);
  for (;;) {
    uint8_t key = pc::ReadKey();  // a paste is text, never a menu choice or an answer: never read here
    if (key == 0) key = pc::ReadKey();
    if (foldUpper) key = static_cast<uint8_t>(pc::AsciiUpper(static_cast<char>(key)));
    if (allowed.Contains(key)) {
      pc::WriteText(std::string(1, static_cast<char>(key)));
      return static_cast<char>(key);
    }
  }
}

bool FileExists(std::string_view name) {
  uint16_t handle = 0;
  if (dos::OpenFile(name, 0, handle) != dos::kSuccess) return false;
  dos::CloseFile(handle);
  return true;
}
