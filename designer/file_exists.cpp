// Whether a file can be opened for reading.
#include "designer/menu.h"
#include "platform/dos.h"

bool FileExists(std::string_view name) {
  uint16_t handle = 0;
  if (dos::OpenFile(name, 0, handle) != dos::kSuccess) return false;
  dos::CloseFile(handle);
  return true;
}
