// The host's printer for DOS's standard printer (function 05h, handle 4): the setting
// DOS_PRINTER names a host file to append to, or "|command" to pipe into (the command split on
// blanks and started directly, never through a shell); without it, the file PRN.TXT in the
// directory where the program started. Opened on first use, closed (the command waited for)
// when the printer is destroyed. A printer that cannot be opened or written is reported once,
// on standard error, and takes nothing more for the rest of the run.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace pc {

class HostPrinter {
 public:
  // Where the report of a printer that cannot be written goes (one line, no line end).
  using Report = void (*)(std::string_view line);

  HostPrinter();
  ~HostPrinter();
  HostPrinter(const HostPrinter&) = delete;
  HostPrinter& operator=(const HostPrinter&) = delete;

  // Where the printer goes from its next opening on; an empty setting means PRN.TXT in
  // `startDirectory`.
  void Configure(std::string_view setting, std::string_view startDirectory);
  // False when the printer cannot be opened or takes fewer bytes, and from then on.
  bool Write(std::string_view bytes);
  // Replaces the report on standard error.
  void SetReport(Report report);
  // Closes the file or the pipe and waits for the command.
  void Close();

 private:
  // Each returns 0 or the host's error number.
  int Open();
  int OpenFile(const std::string& path);
  int StartCommand(std::string_view command);
  // Reports the failure and takes no more bytes.
  void SwitchOff(int error);

  std::string setting_;
  std::string startDirectory_;
  bool configured_ = false;
  bool failed_ = false;  // the printer failed: it is off until it is configured again
  Report report_;
  int fd_ = -1;
  pid_t command_ = -1;
};

// Sets where the printer of HostStreams() goes (the terminal backend passes DOS_PRINTER and
// the start-up directory). Without a call it reads DOS_PRINTER and the working directory
// when it is first used.
void ConfigureHostPrinter(std::string_view setting, std::string_view startDirectory);

}  // namespace pc
