// The outcome of a launch on the menu's message line.
#include <string>

#include "designer/common/shared_routines.h"
#include "designer/launch/launch.h"
#include "designer/launch/launch_texts.h"
#include "platform/dos/dos.h"
#include "platform/pc/ascii.h"
#include "platform/pc/console.h"

namespace {

// kAnyKey matches every launching key.
constexpr char kAnyKey = 0;

struct Outcome {
  uint16_t error;
  char key;  // '7', '8', 'E' (which stands for 'e' too), or kAnyKey
  std::string_view text;
};

// A file the shell cannot find needs no word: the cleared line says enough.
constexpr Outcome kOutcomes[] = {
    {dos::kSuccess, kAnyKey, kSuccessText},
    {dos::kFileNotFound, '7', kTurboNotFound},
    {dos::kFileNotFound, 'E', kEditorNotFound},
    {dos::kFileNotFound, '8', ""},
    {dos::kNotEnoughMemory, kAnyKey, kInsufficientMemory},
};

std::string OutcomeText(uint16_t error, char key) {
  for (const Outcome& outcome : kOutcomes) {
    if (outcome.error == error && (outcome.key == kAnyKey || outcome.key == pc::AsciiUpper(key)))
      return std::string(outcome.text);
  }
  return std::string(kDosErrorIs) + std::to_string(error);
}

}  // namespace

void ReportDosError(char key) {
  pc::MoveCursor(1, kMessageRow);
  // An error stays black on light grey, and so does the menu's next key echo.
  if (DosError != dos::kSuccess) {
    pc::SetTextAttribute(kMessageAttr);
    pc::ClearToEndOfLine();
  }
  pc::WriteText(OutcomeText(DosError, key));
}
