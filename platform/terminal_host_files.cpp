/*
 * Forwards each file operation to the wrapped host after one call to NoteProgramActivity.
 * Arguments, out-parameters and the returned HostError pass straight through, so this layer adds
 * no checks, state or error translation of its own. The host is held by reference and must outlive
 * this object.
 */
#include "platform/terminal_host_files.h"

#include "platform/terminal_keys.h"

namespace pc {

// Each call is the host's, after noting that the program works rather than waits.

HostError NotedHostFiles::ListDirectory(const std::string& path, std::vector<std::string>& names) {
  // Noted before the host is asked, so a call that fails counts as activity just like one that
  // succeeds.
  NoteProgramActivity();
  return host_.ListDirectory(path, names);
}
HostError NotedHostFiles::Stat(const std::string& path, HostEntryInfo& info) {
  NoteProgramActivity();
  return host_.Stat(path, info);
}
// The handle is the host's own number, with no table here to translate it.
HostError NotedHostFiles::Open(const std::string& path, HostAccess access, int& file) {
  NoteProgramActivity();
  return host_.Open(path, access, file);
}
HostError NotedHostFiles::Create(const std::string& path, bool exclusive, int& file) {
  NoteProgramActivity();
  return host_.Create(path, exclusive, file);
}
// One note per block: a copy that reads and writes ten blocks through here makes twenty notes.
HostError NotedHostFiles::Read(int file, void* buffer, std::size_t count, std::size_t& done) {
  NoteProgramActivity();
  return host_.Read(file, buffer, count, done);
}
HostError NotedHostFiles::Write(int file, const void* buffer, std::size_t count, std::size_t& done) {
  NoteProgramActivity();
  return host_.Write(file, buffer, count, done);
}
HostError NotedHostFiles::Seek(int file, int64_t offset, HostOrigin origin, uint64_t& position) {
  NoteProgramActivity();
  return host_.Seek(file, offset, origin, position);
}
HostError NotedHostFiles::Truncate(int file, uint64_t length) {
  NoteProgramActivity();
  return host_.Truncate(file, length);
}
HostError NotedHostFiles::StatOpen(int file, HostEntryInfo& info) {
  NoteProgramActivity();
  return host_.StatOpen(file, info);
}
HostError NotedHostFiles::SetModified(int file, int64_t seconds) {
  NoteProgramActivity();
  return host_.SetModified(file, seconds);
}
// No handle is remembered here, so closing one twice reaches the host, whose answer is returned.
HostError NotedHostFiles::Close(int file) {
  NoteProgramActivity();
  return host_.Close(file);
}
HostError NotedHostFiles::Remove(const std::string& path) {
  NoteProgramActivity();
  return host_.Remove(path);
}
HostError NotedHostFiles::RenameNoReplace(const std::string& from, const std::string& to) {
  NoteProgramActivity();
  return host_.RenameNoReplace(from, to);
}
HostError NotedHostFiles::Replace(const std::string& from, const std::string& to) {
  NoteProgramActivity();
  return host_.Replace(from, to);
}
HostError NotedHostFiles::SetPermissions(const std::string& path, uint32_t permissions) {
  NoteProgramActivity();
  return host_.SetPermissions(path, permissions);
}
HostError NotedHostFiles::FreeSpace(const std::string& path, uint64_t& available, uint64_t& total) {
  NoteProgramActivity();
  return host_.FreeSpace(path, available, total);
}

}  // namespace pc
