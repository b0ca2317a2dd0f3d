// The designer's own state, which its menu and dialogs share, and the attributes of the
// dialogs' fields and lists.
#pragma once

#include <cstdint>

// A design is in memory: set by a successful load and by the canvas when it stores an object;
// cleared at menu start, by key 2 (after a save that worked) and by key 5 when confirmed.
extern bool FileLoaded;
// An include file was written and no later menu action has cleared it; decides what the
// companion editor opens.
extern bool IncludeMade;
// The console attribute the program found when it started; the launches put it back before
// they start another program.
extern uint8_t StartTextAttr;

// The attributes the dialogs pass to FieldEdit and PickList, chosen by DisplayType: a field's
// text and its cursor cell, a pick list's items and its highlight bar.
uint8_t FieldAttr();
uint8_t CursorAttr();
uint8_t ListNormalAttr();
uint8_t ListHighlightAttr();
