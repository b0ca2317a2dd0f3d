// The searches of find first and find next, one per find data block.
#pragma once

namespace dos {

// Forgets every search and the find data block's address.
void ResetSearches();

}  // namespace dos
