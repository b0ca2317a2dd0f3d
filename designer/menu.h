// Loxtrim's main menu and the small routines every dialog of the designer shares: the message
// line, reading one key from a set, the beep, the hardware cursor, and whether a file exists.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/char_set.h"
#include "toolkit/str80.h"

// A design is in memory: set by a successful load and by the canvas when it stores an object;
// cleared at menu start, by key 2 (after a save that worked) and by key 5 when confirmed.
extern bool FileLoaded;
// An include file was written and no later menu action has cleared it; decides what the
// companion editor opens.
extern bool IncludeMade;
// The console attribute the program found when it started; the launches put it back before
// they start another program.
extern uint8_t StartTextAttr;
// A screen file (a DOS path) that the menu loads when it starts, as key 1 loads it, and then
// opens the canvas on; empty for none. LoxtrimMain sets it; DesignerInit empties it.
extern Str80 StartScreenFile;

// Console attributes of the menu.
inline constexpr uint8_t kMenuTextAttr = 0x1F;  // menu and dialog text: white on blue
inline constexpr uint8_t kMessageAttr = 0x70;   // the message line: black on light grey

// The attributes the dialogs pass to FieldEdit and PickList, chosen by DisplayType: a field's
// text and its cursor cell, a pick list's items and its highlight bar.
uint8_t FieldAttr();
uint8_t CursorAttr();
uint8_t ListNormalAttr();
uint8_t ListHighlightAttr();

// Resets the designer's state for a new run (tests call it after ToolkitInit): no design, no
// include file, the default file names, a blank design table.
void DesignerInit();

// The program after ToolkitInit: clears the screen, resets the field bounds and the design,
// defines windows 1..8, runs the menu until Q (loading `startFile`, a DOS path, first when
// it is not empty), then closes everything, clears the screen and leaves the cursor at
// column 1, row 6. The caller ends the program.
void LoxtrimMain(std::string_view startFile = {});

// The menu loop: builds the built-in screens, opens window 1, loads StartScreenFile when there
// is one, and acts on keys until Q or q.
void MainMenu();

// The message line: row 2 of the current window, the blank line under the menu's title.
inline constexpr int kMessageRow = 2;
// Writes `text` on the message line in black on light grey, leaving that attribute in force
// (for a question whose answer is echoed there too).
void ShowOnMessageLine(std::string_view text);
// Shows `text` on the message line (row 2 of the current window) in black on light grey, then
// sets the console back to white on blue and beeps.
void MenuMessage(std::string_view text);
// Blanks the message line in white on blue, as it stands before any message, and leaves that
// attribute in force.
void ClearMenuMessage();

// Shows "?" at the cursor and waits for a key in `allowed` (an extended key counts by its scan
// code; with `foldUpper` a-z count as A-Z); writes that key over the "?" and returns it. Keys
// outside the set are ignored without a sound, and so is a pasted text.
char ReadKeyFrom(const CharSet& allowed, bool foldUpper);

// 800 Hz for 125 ms.
void Beep();

// BIOS video service 01h.
void SetCursorShape(uint8_t startLine, uint8_t endLine);
// The normal cursor of the display type (lines 6-7 colour, 12-13 monochrome).
void ShowCursor();
void HideCursor();

// True when `name` (a DOS path, any letter case) opens for reading.
bool FileExists(std::string_view name);
