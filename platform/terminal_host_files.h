// The host file system for a program on the terminal: the host's own, with each call noted as
// work done, so that a key poll between blocks of a copy stays cheap.
#pragma once

#include "platform/host_files.h"

namespace pc {

class NotedHostFiles final : public HostFiles {
 public:
  explicit NotedHostFiles(HostFiles& host) : host_(host) {}

  HostError ListDirectory(const std::string& path, std::vector<std::string>& names) override;
  HostError Stat(const std::string& path, HostEntryInfo& info) override;
  HostError Open(const std::string& path, HostAccess access, int& file) override;
  HostError Create(const std::string& path, bool exclusive, int& file) override;
  HostError Read(int file, void* buffer, std::size_t count, std::size_t& done) override;
  HostError Write(int file, const void* buffer, std::size_t count, std::size_t& done) override;
  HostError Seek(int file, int64_t offset, HostOrigin origin, uint64_t& position) override;
  HostError Truncate(int file, uint64_t length) override;
  HostError StatOpen(int file, HostEntryInfo& info) override;
  HostError SetModified(int file, int64_t seconds) override;
  HostError Close(int file) override;
  HostError Remove(const std::string& path) override;
  HostError RenameNoReplace(const std::string& from, const std::string& to) override;
  HostError Replace(const std::string& from, const std::string& to) override;
  HostError SetPermissions(const std::string& path, uint32_t permissions) override;
  HostError FreeSpace(const std::string& path, uint64_t& available, uint64_t& total) override;

 private:
  HostFiles& host_;
};

}  // namespace pc
