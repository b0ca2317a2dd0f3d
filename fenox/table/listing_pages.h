// Pages of FENOX's listings, on the screen and, after '@', on the printer too: the page
// lengths, the "[More]" stop, and the walk over the entries that a prefix selects.
#pragma once

#include <string_view>

#include "fenox/table/file_table.h"

inline constexpr int kScreenPageLines = 22;
inline constexpr int kPrinterPageLines = 60;

// The page length of a listing that begins now; switches the printer copy on when '@' was
// typed for it.
int StartListingPages();

// Holds the screen at "[More]" until a key, then clears the word.
void WaitAtMore();

// What ends a full page of a list: a form feed to the printer alone after '@', otherwise
// "[More]" on the screen.
void BreakListPage();

// '-' selects the tagged entries, '+' all others ('#' entries and directories too).
bool InSelection(char prefix, const DirEntry& entry);

// A listing's title: `start`, "un" for the prefix '+', then `end` ("Q] List untagged files").
void PrintSelectionTitle(std::string_view start, char prefix, std::string_view end);

// One line per selected entry in table order, by `showLine`, in pages; a key between two
// entries may stop the list (CheckAbort). Ends with two newlines.
void ListSelectedEntries(char prefix, void (*showLine)(int index));
