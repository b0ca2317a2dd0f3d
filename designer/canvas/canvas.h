// The canvas: the screen window with the design's objects on an otherwise black screen, each
// object drawn or taken off it, and the search for the object a new one would meet.
#pragma once

#include <cstdint>

#include "designer/design/design_table.h"
#include "toolkit/str80.h"

// The state of one F1 action, shared with the store dialog.
struct Placement {
  uint8_t CurCol;      // the placement cell
  uint8_t CurRow;
  char Answer;         // answer to the overlap question; 'N' until asked
  bool Found;          // result of the last FindOverlap
  int16_t FoundIdx;    // entry found by the last FindOverlap
  int16_t ReplaceIdx;  // entry erased after the store when Answer is 'Y'
  bool Replace2;       // the entry found by the span test is erased after the store
  int16_t Replace2Idx;
  bool Cancelled;      // the store dialog was left with Esc
  char ObjType;        // the values of the object being built
  int16_t BackColour;
  int16_t ForeColour;
  char Blink;
  int16_t ObjLen;
  Str80 ObjText;
  uint8_t LastKey;
};

enum class OverlapMode { PointTest, SpanTest };

// The first live object, in table order, that the new object meets at its cell (PointTest) or
// along its span (SpanTest); sets Found and FoundIdx.
void FindOverlap(OverlapMode mode, Placement& placement);
// Takes one entry off the screen and marks it deleted.
void EraseObject(int16_t index);
// Draws one object; the record is not changed.
void DrawObject(const DesignRec& rec);
// Clears the screen and shows the empty screen window; the cursor at (LeftCol, TopRow).
void RedrawWorkArea();
// Marks the screen window's edge cells.
void DrawOutline();
// RedrawWorkArea, then every live entry in table order.
void RedrawDesign();
