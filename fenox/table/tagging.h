// Tagging entries one at a time, by a name pattern and back from the copied state, with the
// running totals of the tagged set; the wildcard rule that the renaming commands share.
#pragma once

#include <string>
#include <string_view>

#include "fenox/table/file_table.h"

// Sets the mark of the entry at `index` to '*' or ' ', keeps the totals and shows them.
void TagEntry(char mark, int index);
// The A command: every '#' entry becomes '*' again.
void RetagCopied();
// The W command; `prefix` ' ' tags the matching entries, '-' those that do not match.
void WildcardTag(char prefix);
// `output` takes the name's character where the pattern holds '?' and the pattern's elsewhere;
// false (and `output` empty) when the two differ in length.
bool ExpandWildcard(const std::string& pattern, const std::string& name, std::string& output);
// True when every place of the Name12 `pattern` that is not '?' holds the name's character.
bool MatchesWildcard(const std::string& pattern, const std::string& name);
// The label, then the totals of the tagged set.
void ShowTagTotals(std::string_view label);
// Gives the entry a new mark; an entry that becomes '*' joins the tagged totals and one that
// stops being '*' leaves them, so the totals always equal the sums over the '*' entries.
void SetMark(DirEntry& entry, char mark);
