// The name a copy takes in another directory: the one its source's own host name has there.
#include "platform/dos/dos.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/internal/directory.h"

namespace dos {

ErrorCode CopyTargetName(std::string_view source, std::string_view targetDirectory, std::string& name) {
  name.clear();
  ResolvedPath from;
  if (ResolvePath(source, NameUse::kExisting, from) != kSuccess || !from.Exists() ||
      from.Entry().type == pc::HostEntryType::kDirectory)
    return kFileNotFound;
  std::string hostDirectory;
  const NameTable* table = nullptr;
  if (ErrorCode error = ResolveDirectoryTable(targetDirectory, hostDirectory, table)) return error;
  const std::string& hostName = from.Entry().hostName;
  // The file of that host name there, in any letter case; else that host name, gone from there
  // or new, with the name it keeps there for the run. A file another program made under it
  // meanwhile is the target all the same: its name is that host name's.
  const DirectoryEntry* entry = table->FindPresentIgnoringCase(hostName);
  if (entry == nullptr) entry = table->FindHost(hostName);
  if (entry == nullptr) entry = GiveName(hostDirectory, hostName);
  if (entry == nullptr || entry->shortName.empty()) return kAccessDenied;
  name = entry->shortName;
  return kSuccess;
}

}  // namespace dos
