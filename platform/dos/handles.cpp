/*
 * Keeps the table that maps DOS handle numbers to open files and devices, one slot per number.
 * ResetHandles fills the first five slots with the standard devices; later opens look for a slot
 * with FreeHandle and fill it through ClaimHandle. ReleaseHandle closes the host file before it
 * clears the slot.
 */
#include "platform/dos/internal/handles.h"

#include <array>

#include "platform/dos/dos.h"
#include "platform/dos/internal/dates.h"
#include "platform/pc/host_files.h"
#include "platform/pc/machine.h"

namespace dos {
namespace {

std::array<OpenHandle, kHandleCount> handles;

constexpr HandleKind kStandardDevices[] = {HandleKind::kConsole, HandleKind::kConsole, HandleKind::kConsole,
                                           HandleKind::kAux, HandleKind::kPrinter};

}  // namespace

void CloseAllHandles() {
  for (int handle = 0; handle < kHandleCount; ++handle) ReleaseHandle(static_cast<uint16_t>(handle));
  handles = {};
}

void ResetHandles() {
  CloseAllHandles();
  for (std::size_t i = 0; i < std::size(kStandardDevices); ++i) handles[i].kind = kStandardDevices[i];
}

OpenHandle* HandleEntry(uint16_t handle) {
  if (handle >= kHandleCount || handles[handle].kind == HandleKind::kFree) return nullptr;
  return &handles[handle];
}

// The lowest free number wins: with 0 to 4 on the standard devices, closing 1 makes the next open
// get 1.
int FreeHandle() {
  for (int handle = 0; handle < kHandleCount; ++handle)
    if (handles[static_cast<std::size_t>(handle)].kind == HandleKind::kFree) return handle;
  return -1;
}

// No range check, and the slot stays free until the caller sets its kind.
OpenHandle& ClaimHandle(uint16_t handle) { return handles[handle]; }

// Leaves hostFile at -1, so a second call does nothing and succeeds; the slot itself stays taken.
ErrorCode CloseHostFile(OpenHandle& entry) {
  pc::HostFiles* files = pc::CurrentMachine().files;
  if (entry.kind != HandleKind::kFile || files == nullptr || entry.hostFile < 0) return kSuccess;
  if (entry.replacement) {
    entry.hostFile = -1;  // the replacement's own, given up or committed with it
    return kSuccess;
  }
  bool failed = false;
  // The time set by 5701h is given last, so that no write of this handle changes it again.
  if (entry.stampSet)
    failed = files->SetModified(entry.hostFile, HostSecondsOf(DosStamp{entry.date, entry.time})) != pc::HostError::kNone;
  // Close stands first in the condition so that it runs even after SetModified failed.
  failed = files->Close(entry.hostFile) != pc::HostError::kNone || failed;
  entry.hostFile = -1;
  return failed ? kAccessDenied : kSuccess;
}

// With keepsInfo set, the first successful answer serves all later calls; a failure is not kept.
pc::HostError HandleFileInfo(OpenHandle& entry, pc::HostEntryInfo& info) {
  if (entry.readInfo) {
    info = *entry.readInfo;
    return pc::HostError::kNone;
  }
  pc::HostError error = pc::CurrentFiles().StatOpen(entry.hostFile, info);
  if (error == pc::HostError::kNone && entry.keepsInfo) entry.readInfo = info;
  return error;
}

// The slot is cleared even when the close fails, so the error is reported once.
ErrorCode ReleaseHandle(uint16_t handle) {
  OpenHandle* entry = HandleEntry(handle);
  if (entry == nullptr) return kInvalidHandle;
  ErrorCode result = CloseHostFile(*entry);
  if (entry->replacement && pc::CurrentMachine().files != nullptr) pc::AbandonHostReplacement(entry->replacement->host);
  *entry = OpenHandle{};
  return result;
}

}  // namespace dos
