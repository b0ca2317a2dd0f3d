// The host directories as DOS sees them for the whole run: each directory's name table
// (dos/name_table.h), kept by the directory's host path, so that a directory replaced at its
// path keeps its names and two drives over one directory share one table. A table is read when
// it is first needed and again only when asked: listings read it always, a name the table
// lacks reads it before the answer is "no such file". The program's own creates, deletes and
// renames go into the table directly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/internal/name_table.h"
#include "platform/host/host_paths.h"
#include "platform/pc/host_files.h"

namespace dos {

// The table of a host directory, read when the run has not read it yet; valid until the next
// call here. kNotFound or kNotDirectory when the directory cannot be read, or the host's error.
pc::HostError DirectoryTable(const std::string& hostDirectory, const NameTable*& table);
// Whether the run has read the directory.
bool DirectoryRead(const std::string& hostDirectory);
// The directory's table as the run knows it, without reading the directory: before the first
// read it holds only the names that copies gave there (GiveName). nullptr when there is none.
const NameTable* KnownTable(const std::string& hostDirectory);
// Reads the directory now and merges what it holds into its table.
pc::HostError RereadDirectory(const std::string& hostDirectory, const NameTable*& table);

// The entry of a host name that the host has, read again first when the table does not have
// it present; nullptr when the directory cannot be read or has no such entry.
const DirectoryEntry* PresentHostEntry(const std::string& hostDirectory, std::string_view hostName);

// The program's own changes to a directory: an entry made under a DOS name, an entry removed.
void NoteAdded(const std::string& hostDirectory, const std::string& hostName, const std::string& shortName,
               pc::HostEntryType type);
void NoteRemoved(const std::string& hostDirectory, std::string_view shortName);

// The DOS name that a host name the directory's table lacks gets there, kept for it for the run
// as for a file that has gone (NameTable::Give); nullptr when no name is left for it. In a
// directory the run has not read, that is its plain name, which the caller knows to be free.
const DirectoryEntry* GiveName(const std::string& hostDirectory, const std::string& hostName);

// The host refused to make the host name that a DOS name of the directory, whose file has
// gone, stands for: the name stands for `hostName` instead (NameTable::RenameGone).
bool RenameGone(const std::string& hostDirectory, std::string_view shortName, const std::string& hostName);

// Forgets every table: a new run names its directories afresh.
void ForgetDirectories();

// The DOS attributes of the entry `hostName` of a directory: a name starting with '.' is
// hidden, a file the user may not write (the kernel's answer, asked of regular files alone) is
// read-only, anything that is neither a file nor a directory is a system entry, and every
// file carries the archive bit.
uint8_t AttributesOf(const std::string& hostDirectory, std::string_view hostName, const pc::HostEntryInfo& info);

}  // namespace dos
