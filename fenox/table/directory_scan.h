// The scan that fills the file table from a file spec and sets the viewed directory.
#pragma once

#include <string>

// Fills FileTable from `spec`, which it may complete or replace (a directory name alone gets
// "\*.*"; the fallback puts in the drive's current directory). False when the spec is not
// valid or its drive is not in driveLetters; prints nothing then. When nothing is found in a
// directory named explicitly, says so and shows the drive's current directory instead. The
// table is left in DOS's order.
bool ScanDirectory(std::string& spec);

// A new table for `spec`: the old entries released, the scan, then on success the sort and the
// banner with its main page when menuPrinting is on; after a failed scan the table is empty.
void RescanDirectory(std::string& spec);
