// The host's printer for DOS's standard printer (function 05h, handle 4): the setting
// DOS_PRINTER names a host file to append to, or "|command" to pipe into (the command split on
// blanks and started directly, never through a shell); without it, the file PRN.TXT in the
// directory where the program started. Opened on first use, closed (the command waited for)
// when the printer is destroyed.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace pc {

class HostPrinter {
 public:
  HostPrinter() = default;
  ~HostPrinter();
  HostPrinter(const HostPrinter&) = delete;
  HostPrinter& operator=(const HostPrinter&) = delete;

  // Where the printer goes from its next opening on; an empty setting means PRN.TXT in
  // `startDirectory`.
  void Configure(std::string_view setting, std::string_view startDirectory);
  // False when the printer cannot be opened or takes fewer bytes.
  bool Write(std::string_view bytes);
  // Closes the file or the pipe and waits for the command.
  void Close();

 private:
  bool Open();
  bool OpenFile(const std::string& path);
  bool StartCommand(std::string_view command);

  std::string setting_;
  std::string startDirectory_;
  bool configured_ = false;
  bool failed_ = false;  // an opening failed: it is not tried again for every byte
  int fd_ = -1;
  pid_t command_ = -1;
};

// Sets where the printer of HostStreams() goes (the terminal backend passes DOS_PRINTER and
// the start-up directory). Without a call it reads DOS_PRINTER and the working directory
// when it is first used.
void ConfigureHostPrinter(std::string_view setting, std::string_view startDirectory);

}  // namespace pc
