// Windows and screen objects: direct output to the text page, numbered framed windows that
// save and restore what lies under them, and the run-time list of screen objects that a
// window draws each time it opens.
//
// Positions are 1-based columns and rows. Window-relative positions are added to CurWin's X1
// and Y1, so that (1, 1) is the first interior cell of the current window. No write lands
// outside the visible page (offsets 0..3999 of VideoPtr).
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/pc/video.h"
#include "toolkit/str80.h"

// A window descriptor: its frame rectangle in screen cells, the background colour its
// interior is cleared with, its frame style (1..8, a row of BoxChars) and the frame attribute.
struct WinDef {
  uint8_t X1;
  uint8_t Y1;
  uint8_t X2;
  uint8_t Y2;
  uint8_t Background;
  uint8_t Style;
  uint8_t FrameAttr;
  friend bool operator==(const WinDef&, const WinDef&) = default;
};

inline constexpr int kWindowCount = 20;

// Windows 1..20, filled by WinDefine; WinTable[n] is window n (entry 0 is not used).
extern WinDef WinTable[kWindowCount + 1];

// The window opened last and not yet closed; before any, the whole screen {0, 0, 81, 26}.
extern WinDef CurWin;
inline constexpr WinDef kWholeScreen{0, 0, 81, 26, 0, 0, 0};

// One record per open window: what WinClose needs to put the screen back.
struct WinSaveRec {
  WinSaveRec* Next;  // the window open before this one; null for the first
  int16_t CursorX;   // console cursor when the window opened, relative to the console
  int16_t CursorY;   // window then in force
  WinDef PrevWin;    // CurWin when the window opened
  uint8_t* Cells;    // the saved cells of the whole rectangle, frame included, row by row
};

// The innermost open window's record; null when no window is open.
extern WinSaveRec* WinStack;

// Frame characters of styles 1..8 (row 0 is blanks): top-left, top, top-right, left, right,
// bottom-left, bottom, bottom-right, code page 437 in the low byte.
inline constexpr int kFrameStyles = 8;
extern const uint16_t BoxChars[kFrameStyles + 1][8];

// 'M' on a monochrome adapter, 'C' on a colour one; set by ToolkitInit.
extern char DisplayType;
// The first byte of the text page: B000h:0000h for 'M', B800h:0000h for 'C'.
extern pc::FarPtr VideoPtr;

// One screen object of the run-time list. The generated procedures allocate each element
// with pc::HeapAllocate(sizeof(ScreenObjLL)) (zero-filled memory is an empty element) and
// append it; ToolkitDone frees them with the same size.
struct ScreenObjLL;
using LX_ScreenObjLLPtr = ScreenObjLL*;
struct ScreenObjLL {
  LX_ScreenObjLLPtr LLForward;  // next element; null in the last
  uint8_t LLWindow;             // window 1..20 the object belongs to
  char LLTyp;                   // 'T' text, 'H' horizontal line, 'V' vertical line, 'F' field
  int16_t LLCol;                // window-relative, except for 'V': screen column
  int16_t LLRow;                // likewise
  int16_t LLAtr;                // attribute in the low byte
  int16_t LLlen;                // width of an 'F' placeholder, 1..80
  Str80 LLTxt;                  // 'T', 'H' written as is, 'V' downwards; unused for 'F'
};
static_assert(std::is_trivial_v<ScreenObjLL>);

// The list's first element (null when empty) and its last, the tail that appends go after.
extern LX_ScreenObjLLPtr LX_ScreenLLBase;
extern LX_ScreenObjLLPtr LX_ScreenObjLL;
// Entry n (1..20) true: the list holds objects of window n and WinOpen(n) draws them.
extern bool LX_RiteFlag[kWindowCount + 1];

// Start of the program (and of each test, after its machine is made): empties the object
// list, clears the window flags and the editor's sets, sets the field bounds, learns the
// display type from the equipment word, and starts with no window open.
void ToolkitInit();

// Character and attribute at byte offset `offset` of the page ((row-1)*160 + (col-1)*2).
void CharOut(uint16_t offset, uint8_t ch, uint8_t attr);
// The text (cut to 80 characters) from screen cell (col, row) rightwards in one attribute;
// past column 80 it goes on at the next row. The console cursor does not move.
void ScreenRite(std::string_view txt, int16_t col, int16_t row, uint8_t attr);
// As ScreenRite, at a position relative to the current window.
void WinRite(std::string_view txt, uint8_t col, uint8_t row, uint8_t attr);

// Stores window `num` (1..20) in WinTable; draws nothing and leaves open windows alone.
void WinDefine(uint8_t num, uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t background,
               uint8_t style, uint8_t frameAttr);
// Saves the screen under window `num`, clears it, draws its frame, makes it current with the
// console window on its interior, and draws its first run of screen objects when its
// LX_RiteFlag entry is set. Ends the program with a message when memory runs out.
void WinOpen(uint8_t num);
// Puts back the screen under the current window, the previous window, and the console window
// and cursor of the moment it opened. Does nothing when no window is open.
void WinClose();
void WinCloseAll();
// The program's last step: closes every window and frees every element of the list.
void ToolkitDone();
