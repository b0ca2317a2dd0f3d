// Showing the current entry's file as text or as a hexadecimal and character dump.
#pragma once

// `prefix` '-' pauses after every page.
void ViewFile(int index, char prefix);
void HexDump(int index, char prefix);
