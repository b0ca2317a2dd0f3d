// Writing the include file, which replaces an older one only once it is complete.
#include "designer/include_generator.h"
#include "designer/include_generator_text.h"
#include "designer/safe_save.h"

bool WriteIncludeFile(std::string_view fileName, std::string_view procName, bool overlay) {
  return WriteFileSafely(fileName, IncludeFileText(procName, overlay));
}
