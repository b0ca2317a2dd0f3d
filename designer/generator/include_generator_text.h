// The text of an include file made from the design in memory: the procedure heading, the
// FldTyp record, the FieldsArray constant with one element per object, the declarations and
// one of the two bodies. Every line ends with CR LF; nothing follows the last one.
#pragma once

#include <string>
#include <string_view>

#include "designer/design/design_table.h"

// The objects of entries 2..EntryCount that are written: texts, fields, horizontal and
// vertical texts (not the header, deleted or blank entries).
bool IsWrittenObject(const DesignRec& rec);

// The element line of one object, without its line end: positions relative to the screen
// window's frame corner (absolute for 'V'), apostrophes doubled, a comma unless `last`.
std::string ElementLine(const DesignRec& rec, bool last);

// The whole file for the design in memory.
std::string IncludeFileText(std::string_view procName, bool overlay);
