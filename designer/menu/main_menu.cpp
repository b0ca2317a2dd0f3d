// The main menu: one key from a fixed set, then the branch of that key, until Q.
#include "designer/menu/main_menu.h"

#include "designer/builtin/builtin_screens.h"
#include "designer/canvas/canvas.h"
#include "designer/common/cursor_shape.h"
#include "designer/common/designer_state.h"
#include "designer/common/designer_windows.h"
#include "designer/common/menu_texts.h"
#include "designer/common/shared_routines.h"
#include "designer/design/design_table.h"
#include "designer/editing/canvas_loop.h"
#include "designer/generator/include_generator.h"
#include "designer/launch/launch.h"
#include "designer/menu/screen_window_dialog.h"
#include "platform/pc/ascii.h"
#include "platform/pc/console.h"
#include "toolkit/windows.h"

Str80 StartScreenFile{};

namespace {

// The gap between "<" and ">" of "Select an option :< >".
constexpr int kPromptColumn = 20;
constexpr int kPromptRow = 13;

CharSet MenuKeys() {
  CharSet keys;
  keys.IncludeRange('1', '9');
  for (uint8_t key : {'E', 'e', 'B', 'b', 'Q', 'q'}) keys.Include(key);
  return keys;
}

// True when a design is in memory; otherwise the message line says that none is loaded.
bool DesignLoaded() {
  if (FileLoaded) return true;
  MenuMessage(kFileNotLoaded);
  return false;
}

// The canvas on the design in memory, then the menu again over it.
void ResumeOnDesign() {
  WinClose();
  RedrawDesign();
  EditScreen();
  WinOpen(window::kMainMenu);
}

void LoadKey(char) {
  if (FileLoaded) {
    MenuMessage(kFileAlreadyLoaded);
    return;
  }
  LoadScreen();
  if (!FileLoaded) return;
  IncludeMade = false;
  ResumeOnDesign();
}

// The start file loaded as key 1 loads a file, and the canvas on it.
void LoadStartFile() {
  const Str80 name = StartScreenFile;
  StartScreenFile = Str80{};
  if (!LoadScreenNamed(name)) return;
  IncludeMade = false;
  ResumeOnDesign();
}

void SaveKey(char key) {
  if (!DesignLoaded()) return;
  IncludeMade = false;
  SaveScreen(key == '2');
}

void DefineKey(char) {
  if (DefineScreen()) return;
  IncludeMade = false;
  WinClose();
  RedrawWorkArea();
  ShowCursor();
  EditScreen();
  HideCursor();
  WinOpen(window::kMainMenu);
}

void MakeKey(char) {
  if (!DesignLoaded()) return;
  MakeProcedures();
}

void ClearKey(char) {
  if (!DesignLoaded()) return;
  IncludeMade = false;
  ShowOnMessageLine(kEraseLoadedFile);
  Beep();
  if (ReadKeyFrom(CharSet{'Y', 'N'}, true) == 'Y') {
    FileLoaded = false;
    ClearDesign();
  }
  ClearMenuMessage();
}

void ResumeKey(char) {
  if (!DesignLoaded()) return;
  IncludeMade = false;
  ResumeOnDesign();
}

void TurboKey(char) { LaunchTurbo(); }
void ShellKey(char) { LaunchShell(); }
void EditorKey(char) { LaunchEditor(); }
void QuitKey(char) { WinClose(); }
void NothingKey(char) {}

struct MenuBranch {
  char key;  // upper case; a lower-case key acts as its capital
  void (*act)(char key);
};

constexpr MenuBranch kMenuBranches[] = {
    {'1', LoadKey},  {'2', SaveKey},  {'B', SaveKey},   {'3', DefineKey}, {'4', MakeKey},
    {'5', ClearKey}, {'6', ResumeKey}, {'7', TurboKey}, {'8', ShellKey},  {'E', EditorKey},
    {'Q', QuitKey},  {'9', NothingKey},
};

void ActOn(char key) {
  for (const MenuBranch& branch : kMenuBranches) {
    if (branch.key == pc::AsciiUpper(key)) {
      branch.act(key);
      return;
    }
  }
}

}  // namespace

void MainMenu() {
  MainMenuScreen(window::kMainMenu);
  FieldPromptScreen(window::kFieldPrompt);
  ColourChartScreen(window::kColourChart);
  FileLoaded = false;
  IncludeMade = false;
  EntryCount = 1;
  WinOpen(window::kMainMenu);
  HideCursor();
  if (StartScreenFile.length > 0) LoadStartFile();
  const CharSet keys = MenuKeys();
  char key = 0;
  do {
    pc::MoveCursor(kPromptColumn, kPromptRow);
    key = ReadKeyFrom(keys, false);
    ActOn(key);
  } while (pc::AsciiUpper(key) != 'Q');
  ShowCursor();
}
