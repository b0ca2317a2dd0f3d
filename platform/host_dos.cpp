/*
 * Gathers the working directory and two environment settings, then configures the printer and
 * starts DOS with them; an unset variable counts as empty.
 */
#include "platform/host_dos.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/dos.h"
#include "platform/printer.h"

namespace pc {
namespace {

std::string WorkingDirectory() {
  std::string path(4096, '\0');
  // Any failure doubles the buffer, from 4096 bytes up to 2 MiB; if that fails too, the root
  // stands in.
  while (getcwd(path.data(), path.size()) == nullptr) {
    if (path.size() > (1u << 20)) return "/";
    path.resize(path.size() * 2);
  }
  path.resize(std::char_traits<char>::length(path.c_str()));
  return path;
}

}  // namespace

void StartHostDos() {
  std::string workingDirectory = WorkingDirectory();
  const char* printer = std::getenv("DOS_PRINTER");
  ConfigureHostPrinter(printer != nullptr ? printer : "", workingDirectory);
  const char* drives = std::getenv("DOS_DRIVES");
  dos::Start(dos::Settings{drives != nullptr ? drives : "", workingDirectory});
}

}  // namespace pc
