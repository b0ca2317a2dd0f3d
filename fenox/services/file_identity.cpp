/*
 * Asks DOS whether two paths name one file; a failed query counts as no.
 */
#include "fenox/services/file_identity.h"

#include "platform/dos.h"

bool SameFile(std::string_view first, std::string_view second) {
  bool same = false;
  return dos::SameFile(first, second, same) == dos::kSuccess && same;
}
