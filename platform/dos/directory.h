// The host directories as DOS sees them for the whole run: each directory's name table
// (dos/name_table.h), kept while the directory is unchanged. One stat of the directory per use
// decides; a changed directory is read again and merged into its table. The program's own
// creates, deletes and renames go into the table directly, so that they cost no new read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/name_table.h"
#include "platform/host_files.h"

namespace dos {

// The table of a host directory as it stands now; valid until the next call here. kNotFound
// or kNotDirectory when the path is no directory, or the host's error.
pc::HostError DirectoryTable(const std::string& hostDirectory, const NameTable*& table);
// Reads the directory again whatever its stat says: the host showed a name the table lacks.
pc::HostError RereadDirectory(const std::string& hostDirectory, const NameTable*& table);

// The program's own changes to a directory: an entry made under a DOS name, an entry removed.
void NoteAdded(const std::string& hostDirectory, const std::string& hostName, const std::string& shortName,
               pc::HostEntryType type);
void NoteRemoved(const std::string& hostDirectory, std::string_view shortName);

// Forgets every table: a new run names its directories afresh.
void ForgetDirectories();

// `directory` + '/' + `name`, without doubling the separator after the host root.
std::string JoinHostPath(std::string_view directory, std::string_view name);

// The DOS attributes of an entry: a name starting with '.' is hidden, a file the user may
// not write is read-only, anything that is neither a file nor a directory is a system entry,
// and every file carries the archive bit.
uint8_t AttributesOf(std::string_view hostName, const pc::HostEntryInfo& info);

}  // namespace dos
