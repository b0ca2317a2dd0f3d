// The Load and Save dialogs of the main menu, on the file-name fields of its lines 1 and 2.
#include <string>

#include "designer/common/designer_state.h"
#include "designer/common/menu_texts.h"
#include "designer/common/shared_routines.h"
#include "designer/design/design_table.h"
#include "platform/pc/console.h"
#include "platform/pc/keys.h"
#include "toolkit/field_edit.h"

namespace {

// Runs the file-name dialogs that load and save a design. Both edit a local copy of ScreenFileName
// through EditFileName, and Esc ends either before a file is touched. Loading repeats until
// LoadScreenNamed returns true, while saving makes a single attempt. The design itself passes
// through the shared design table, and FileLoaded records the result for the rest of the program.
constexpr uint8_t kNameCol = 22;
constexpr uint8_t kLoadRow = 3;
constexpr uint8_t kSaveRow = 4;
constexpr uint8_t kNameWidth = 14;

int16_t EditFileName(Str80& name, uint8_t row) {
  return FieldEdit(name, 'S', kNameCol, row, kNameWidth, 0, FieldAttr(), CursorAttr(),
                   CharSet{pc::key::kEsc});
}

std::string TooManyMessage() {
  return std::string(kFileOver) + std::to_string(MaxEntries) + std::string(kElements);
}

}  // namespace

bool LoadScreenNamed(const Str80& name) {
  if (!FileExists(View(name))) {
    MenuMessage(kFileDoesNotExist);
    return false;
  }
  switch (ReadScreenFile(View(name))) {
    case ScreenFileOutcome::kLoaded:
      FileLoaded = true;
      // Cut to 14 characters, the width of the field that offers this name next time.
      ScreenFileName = ToStr80(View(name).substr(0, kNameWidth));
      break;
    case ScreenFileOutcome::kTooManyRecords:
      MenuMessage(TooManyMessage());
      ClearDesign();
      break;
    case ScreenFileOutcome::kNotOpened:
      MenuMessage(kFileDoesNotExist);
      break;
    case ScreenFileOutcome::kNotValid:
      break;
  }
  return FileLoaded;
}

void LoadScreen() {
  // Edits go to a copy, so Esc or a refused file leaves ScreenFileName as it was.
  Str80 name = ScreenFileName;
  do {
    if (EditFileName(name, kLoadRow) == pc::key::kEsc) return;
  } while (!LoadScreenNamed(name));
}

void SaveScreen(bool clearAfter) {
  Str80 name = ScreenFileName;
  if (EditFileName(name, kSaveRow) == pc::key::kEsc) return;
  // Must come before the write, which encodes entry 1 exactly as the table holds it; otherwise the
  // file could carry an old screen window or no marker.
  BuildHeaderRecord();
  if (!WriteScreenFile(View(name))) {
    MenuMessage(kFileNotWritten);
    return;
  }
  // A message of an earlier failure no longer holds.
  const uint8_t attr = pc::TextAttribute();
  ClearMenuMessage();
  pc::SetTextAttribute(attr);
  if (clearAfter) {
    ClearDesign();
    FileLoaded = false;
  }
}
