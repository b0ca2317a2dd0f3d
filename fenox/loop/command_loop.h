// FENOX's one main loop: the current entry and its bracket prompt, one key, one command.
#pragma once

#include <string>

// Runs until X. `fileSpec` is the spec that rescans use and L replaces.
void CommandLoop(std::string& fileSpec);
// A fresh table: no tagged totals, the first entry current, walking forwards.
void ResetWalk(int& index);
// The next entry; past the last one a newline and the first entry.
void Advance(int& index);
// Announces a change of the walk direction that the last key made.
void DirectionBanner();
