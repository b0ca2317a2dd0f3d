// A screen file named on the command line, read from the host and loaded into the design.
#include "designer/command/host_screen_file.h"

#include "designer/command/command_messages.h"
#include "designer/design/design_table.h"
#include "platform/host/file_io.h"

// Reports a failed read in the host's own words and a failed load with a fixed text. On false,
// `message` already names the file.
bool LoadHostScreenFile(const std::string& path, std::string& message) {
  std::string bytes;
  uint64_t size = 0;
  // The limit is a full design, MaxEntries records of kDesignRecBytes each, and the cast makes the
  // product a size_t.
  const pc::HostError error = pc::ReadHostFile(path, static_cast<std::size_t>(MaxEntries) * kDesignRecBytes, bytes, size);
  if (error != pc::HostError::kNone) {
    message = FileMessage(path, error.Words());
    return false;
  }
  switch (LoadScreenImage(bytes, size)) {
    case ScreenFileOutcome::kLoaded: return true;
    case ScreenFileOutcome::kTooManyRecords: message = FileMessage(path, kTooManyRecordsText); return false;
    case ScreenFileOutcome::kNotValid:
    // kNotOpened shares this text because the host read has already succeeded here.
    case ScreenFileOutcome::kNotOpened: message = FileMessage(path, kNotAValidScreenFileText); return false;
  }
  return false;
}
