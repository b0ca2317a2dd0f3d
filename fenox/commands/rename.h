// Renaming the current entry, or a set of entries by two wildcard patterns.
#pragma once

// The R command on the entry at `index`.
bool RenameOne(int index);
// The wildcard renaming that R starts on a lone '*'; false when a pattern was left empty.
bool RenameWildcard();
