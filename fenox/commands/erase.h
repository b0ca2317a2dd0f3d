// Deleting the current entry, and erasing the tagged or the untagged entries. An entry leaves
// the table only when its file was really deleted.
#pragma once

// The D command; keeps `index` on the entry that followed. True when a file was deleted.
bool DeleteOne(int& index);
// The E command; false when the user aborted before the run began.
bool EraseFiles(int& index);
