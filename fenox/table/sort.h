// The order of the file table: by name, extension, size or date, each ascending or inverted.
#pragma once

#include "fenox/table/file_table.h"

// Negative, 0 or positive for the two table slots in the order of sortKey.
int CompareEntries(DirEntry* const* first, DirEntry* const* second);
// Sorts the references of the table by CompareEntries.
void SortTable();
// The S dialog: true when the user chose a valid order and sortKey changed, false on an empty
// answer.
bool AskSortOrder();
