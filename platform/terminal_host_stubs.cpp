// Stand-ins for the host services and the start of DOS, until their real ones are built.
// Each is weak: the real one replaces it as soon as it is linked.
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/host_services.h"

namespace pc {
namespace {

class NoStreams final : public Streams {
 public:
  void WriteStdout(std::string_view) override {}
  bool WritePrinter(std::string_view) override { return false; }
  bool StdinIsTerminal() override { return true; }
};

class NoPrograms final : public Programs {
 public:
  uint16_t Run(const std::string&, const std::vector<std::string>&, const std::string&) override {
    return dos::kNotEnoughMemory;
  }
};

// Never used through: nothing calls the host files before DOS is built.
alignas(64) unsigned char noHostFiles[64];

}  // namespace

[[gnu::weak]] Streams& HostStreams() {
  static NoStreams streams;
  return streams;
}

[[gnu::weak]] Programs& HostPrograms() {
  static NoPrograms programs;
  return programs;
}

[[gnu::weak]] HostFiles& PosixHostFiles() { return *reinterpret_cast<HostFiles*>(noHostFiles); }

}  // namespace pc

namespace dos {

[[gnu::weak]] void Start(const Settings&) {}

}  // namespace dos
