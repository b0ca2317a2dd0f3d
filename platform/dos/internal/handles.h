// The handle table of the running program: 20 handles, 0 to 4 the standard devices.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dos/dos.h"
#include "platform/host/replacement.h"

namespace dos {

constexpr int kHandleCount = 20;

enum class HandleKind {
  kFree,
  kConsole,  // standard input, output and error: the keyboard and the screen
  kAux,      // the serial port: nothing attached
  kPrinter,
  kFile,
};

// A replacement under way on a handle (dos.h, CreateReplacement).
struct PendingReplacement {
  pc::HostReplacement host;
  std::string path;       // the DOS path it replaces, for a second look when its name was taken
  std::string shortName;  // the DOS name in the directory's table
  std::string hostName;   // the host name that DOS name stands for
  ReplaceRule rule = ReplaceRule::kLinkItself;
  bool link = false;      // the entry replaced is a link that stays
};

struct OpenHandle {
  HandleKind kind = HandleKind::kFree;
  int hostFile = -1;      // of a replacement, its new file, which the replacement closes
  std::string hostDirectory;  // where the file's entry is, for a commit
  uint8_t access = 0;     // 0 read, 1 write, 2 read and write
  bool stampSet = false;  // 5701h was called: the file gets this time when it is closed
  uint16_t date = 0;
  uint16_t time = 0;
  std::optional<PendingReplacement> replacement;  // closed without a commit: the new file goes
  // Of an existing file opened only to be read: what the host said of it when first asked.
  bool keepsInfo = false;
  std::optional<pc::HostEntryInfo> readInfo;
};

// Closes every file still open (giving each the time set on it) and sets up the standard
// handles.
void ResetHandles();
// Closes every file still open and leaves no handle.
void CloseAllHandles();

// The entry of an open handle, or nullptr (error 6).
OpenHandle* HandleEntry(uint16_t handle);
// The lowest free handle, or -1 when all 20 are taken (error 4).
int FreeHandle();
// The entry of a handle to fill. Pre: handle < kHandleCount.
OpenHandle& ClaimHandle(uint16_t handle);
// Closes a handle's host file, applying the time set on it; the handle becomes free. A
// replacement not committed is given up.
ErrorCode ReleaseHandle(uint16_t handle);
// Closes the host file of a file handle, applying the time set on it, and leaves the handle
// as it is.
ErrorCode CloseHostFile(OpenHandle& entry);
// What the host says of the file of a file handle. A file opened only to be read is asked once
// and keeps the answer, as DOS keeps a file's size and time from its open.
pc::HostError HandleFileInfo(OpenHandle& entry, pc::HostEntryInfo& info);

}  // namespace dos
