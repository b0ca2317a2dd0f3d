// "Make procedures": the include file's name, the procedure's name and the overlay choice,
// asked on the message line; then the design is sorted and the file written, replacing an
// older one only once it is complete.
#include "designer/common/designer_state.h"
#include "designer/common/menu_texts.h"
#include "designer/common/shared_routines.h"
#include "designer/design/design_table.h"
#include "designer/design/safe_save.h"
#include "designer/generator/include_generator.h"
#include "designer/generator/include_generator_text.h"
#include "designer/generator/include_generator_texts.h"
#include "platform/pc/console.h"
#include "platform/pc/keys.h"
#include "toolkit/field_edit.h"

Str80 IncludeFileName = ToStr80(kDefaultIncludeFileName);

namespace {

// The dialog's fields and their cursor are the same on both display types.
constexpr uint8_t kPromptAttr = kMessageAttr;
constexpr uint8_t kPromptCursorAttr = 0x07;
constexpr uint8_t kFileNameCol = 21;
constexpr uint8_t kFileNameWidth = 14;
constexpr uint8_t kProcNameCol = 18;
constexpr uint8_t kProcNameWidth = 20;

void ClearMessageLine() {
  pc::MoveCursor(1, kMessageRow);
  pc::ClearToEndOfLine();
}

void Prompt(std::string_view text) {
  ClearMessageLine();
  pc::WriteText(text);
}

int16_t EditOnMessageLine(Str80& value, uint8_t col, uint8_t width) {
  return FieldEdit(value, 'S', col, kMessageRow, width, 0, kPromptAttr, kPromptCursorAttr,
                   CharSet{pc::key::kEsc});
}

bool YesTo(std::string_view question) {
  Prompt(question);
  Beep();
  return ReadKeyFrom(CharSet{'Y', 'N'}, true) == 'Y';
}

// A name is taken when no file has it, or when the user agrees to replace that file.
bool NameAccepted(const Str80& name) {
  if (FileExists(View(name))) return YesTo(kOverwriteFilePrompt);
  return name.length > 0;
}

// Asks for the file name until one is accepted; false on Esc.
bool AskFileName(Str80& name) {
  for (;;) {
    pc::SetTextAttribute(kPromptAttr);
    Prompt(kIncludeFilePrompt);
    name = ToStr80(kDefaultIncludeFileName);
    if (EditOnMessageLine(name, kFileNameCol, kFileNameWidth) == pc::key::kEsc) return false;
    if (NameAccepted(name)) return true;
  }
}

bool AskProcName(Str80& procName) {
  pc::WriteText(kProcedureNamePrompt);
  if (EditOnMessageLine(procName, kProcNameCol, kProcNameWidth) != pc::key::kEsc) return true;
  ClearMessageLine();
  return false;
}

void GenerateInto(const Str80& fileName, const Str80& procName) {
  Prompt(kOverlayPrompt);
  const bool overlay = ReadKeyFrom(CharSet{'Y', 'N'}, true) == 'Y';
  SortDesign(EntryCount);
  if (!WriteIncludeFile(View(fileName), View(procName), overlay)) {
    MenuMessage(kFileNotWritten);
    return;
  }
  IncludeMade = true;
  IncludeFileName = fileName;
}

}  // namespace

void IncludeGeneratorInit() { IncludeFileName = ToStr80(kDefaultIncludeFileName); }

bool WriteIncludeFile(std::string_view fileName, std::string_view procName, bool overlay) {
  return WriteFileSafely(fileName, IncludeFileText(procName, overlay));
}

void MakeProcedures() {
  Str80 fileName{};
  Str80 procName{};
  const bool named = AskFileName(fileName);
  ClearMessageLine();
  if (named && AskProcName(procName)) GenerateInto(fileName, procName);
  pc::SetTextAttribute(kMenuTextAttr);
}
