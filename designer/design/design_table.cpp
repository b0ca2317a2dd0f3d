// The design table, its entry count and the screen window.
#include "designer/design/design_table.h"

// The extra element lets entries be numbered from 1 to MaxEntries.
DesignRec DesignTable[MaxEntries + 1];
int16_t EntryCount = 1;
int16_t TopRow = 1;
int16_t LeftCol = 1;
int16_t BottomRow = 25;
int16_t RightCol = 80;
int16_t Background = 0;
Str80 ScreenFileName = ToStr80(kDefaultScreenFileName);

namespace {

constexpr DesignRec kBlankEntry{' ', 0, 0, 0, 0, Str80{}};

}  // namespace

// Leaves entry 0, EntryCount and the window as they are.
void ClearDesign() {
  for (int n = 1; n <= MaxEntries; ++n) DesignTable[n] = kBlankEntry;
}

// Repeats the initial values above, so a changed default must be changed in both places.
void DesignTableInit() {
  DesignTable[0] = kBlankEntry;
  ClearDesign();
  EntryCount = 1;
  TopRow = 1;
  LeftCol = 1;
  BottomRow = 25;
  RightCol = 80;
  Background = 0;
  ScreenFileName = ToStr80(kDefaultScreenFileName);
}
