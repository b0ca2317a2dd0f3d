// The name a copy takes in another directory: the one its source's own host name has there.
#include "platform/dos/dos.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/internal/directory.h"
#include "platform/host/host_paths.h"
#include "platform/pc/ascii.h"
#include "platform/pc/machine.h"

namespace dos {
namespace {

std::string InCase(std::string text, bool upper) {
  for (char& c : text) c = upper ? pc::AsciiUpper(c) : pc::AsciiLower(c);
  return text;
}

pc::HostEntryType ListedTypeOf(const pc::HostEntryInfo& info) {
  if (info.link) return pc::HostEntryType::kLink;
  if (info.kind == pc::HostKind::kRegular) return pc::HostEntryType::kRegular;
  return info.kind == pc::HostKind::kDirectory ? pc::HostEntryType::kDirectory : pc::HostEntryType::kOther;
}

// Whether `hostName` gets its plain name in a directory the run has not read, without a read:
// the plain name holds no '~' (so no alias of another file can be it), no name the run gave
// there holds it, and the host has it in neither of the other spellings a DOS name is made
// under (all upper case, all lower case), which would be files to replace or to share it with.
// Then the host name is that entry's, there (`info` says what it is) or not.
bool NeedsNoRead(const std::string& hostDirectory, const std::string& hostName, bool& there, pc::HostEntryInfo& info) {
  const std::string plain = ValidShortName(hostName);
  if (plain.empty() || plain.find('~') != std::string::npos) return false;
  if (const NameTable* known = KnownTable(hostDirectory)) {
    const DirectoryEntry* given = known->FindShort(plain);
    if (given != nullptr && given->hostName != hostName) return false;
  }
  there = false;
  const std::string upper = InCase(hostName, true), lower = InCase(hostName, false);
  for (const std::string* spelling : {&hostName, &upper, &lower}) {
    if (spelling != &hostName && *spelling == hostName) continue;
    pc::HostEntryInfo found;
    pc::HostError error = pc::CurrentFiles().Stat(pc::JoinHostPath(hostDirectory, *spelling), found);
    if (error == pc::HostError::kNotFound) continue;
    if (error != pc::HostError::kNone || spelling != &hostName) return false;
    there = true;
    info = found;
  }
  return true;
}

}  // namespace

ErrorCode CopyTargetName(std::string_view source, std::string_view targetDirectory, std::string& name) {
  name.clear();
  ResolvedPath from;
  if (ResolvePath(source, NameUse::kExisting, from) != kSuccess || !from.Exists() ||
      from.Entry().type == pc::HostEntryType::kDirectory)
    return kFileNotFound;
  std::string hostDirectory;
  if (ErrorCode error = ResolveKnownDirectory(targetDirectory, hostDirectory)) return error;
  const std::string& hostName = from.Entry().hostName;
  // A source with a case twin beside it (T.TXT and t.txt) goes to its own host name alone, as
  // cp copies it, so that copies of both twins are two files there as well.
  const NameTable* sources = KnownTable(from.hostDirectory);
  const bool twin = sources != nullptr && sources->HasCaseTwin(hostName);
  const DirectoryEntry* entry = nullptr;
  bool there = false;
  pc::HostEntryInfo info;
  if (!DirectoryRead(hostDirectory) && NeedsNoRead(hostDirectory, hostName, there, info)) {
    // So a crowded directory that a copy only puts files into is never read.
    entry = KnownTable(hostDirectory) != nullptr ? KnownTable(hostDirectory)->FindHost(hostName) : nullptr;
    if (entry == nullptr) entry = GiveName(hostDirectory, hostName);
    if (entry != nullptr && there) {
      NoteAdded(hostDirectory, hostName, entry->shortName, ListedTypeOf(info));
      entry = KnownTable(hostDirectory)->FindHost(hostName);
    }
  } else {
    const NameTable* table = nullptr;
    if (DirectoryTable(hostDirectory, table) != pc::HostError::kNone) return kPathNotFound;
    // The file of that host name there, else one of it in another letter case; else that host
    // name, gone from there or new, with the name it keeps there for the run. A file another
    // program made under it meanwhile is the target all the same: its name is that host name's.
    entry = twin ? nullptr : table->FindPresentIgnoringCase(hostName);
    if (entry == nullptr) entry = table->FindHost(hostName);
    if (entry == nullptr) entry = GiveName(hostDirectory, hostName);
  }
  if (entry == nullptr || entry->shortName.empty()) return kAccessDenied;
  name = entry->shortName;
  return kSuccess;
}

}  // namespace dos
