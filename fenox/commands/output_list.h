// Listing the tagged ('-') or untagged ('+') entries on the console or into a list file.
#pragma once

void ListTagged(char prefix);
void OutputList(char prefix);
