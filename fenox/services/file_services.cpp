/*
 * Turns DOS error codes into plain int results, with handles and counts narrowed to the 16 bits
 * that DOS takes. A replacement runs in order: CreateReplacement gives the handle, OpenReplacement
 * may add a reader before the first write, WriteFile fills the new file while ReadBack compares
 * it, and CommitReplacement or CloseFile ends it. DigestReads has to precede the reads that
 * ReadDigest reports on.
 */
#include "fenox/services/file_services.h"

#include "platform/dos/dos.h"

namespace {

constexpr int kFailed = -1;
constexpr uint8_t kNormalAttribute = 0;
constexpr uint8_t kReadAccess = 0;

bool HoldsWildcard(std::string_view path) { return path.find_first_of("*?") != std::string_view::npos; }

// Only a 'w' in either case matters; a mode such as "rb" opens for reading.
bool AsksToWrite(std::string_view mode) { return mode.find_first_of("wW") != std::string_view::npos; }

// A count as one DOS call takes it; FENOX's buffers are far below the limit.
uint16_t CallCount(int count) { return static_cast<uint16_t>(count < 0 ? 0 : count > 0xFFFF ? 0xFFFF : count); }

}  // namespace

int OpenFile(std::string_view path, std::string_view mode) {
  if (HoldsWildcard(path)) return kFailed;
  uint16_t handle = 0;
  uint16_t error = AsksToWrite(mode) ? dos::CreateFile(path, kNormalAttribute, handle)
                                     : dos::OpenFile(path, kReadAccess, handle);
  return error == dos::kSuccess ? handle : kFailed;
}

int ReadFile(int handle, void* buffer, int count) {
  uint16_t done = 0;
  // A count above 65535 is cut to what one call takes, so 70000 asks for 65535 and the caller has
  // to go by the returned count.
  if (dos::ReadFile(static_cast<uint16_t>(handle), buffer, CallCount(count), done) != dos::kSuccess) return kFailed;
  return done;
}

int WriteFile(int handle, const void* buffer, int count) {
  uint16_t done = 0;
  uint16_t asked = CallCount(count);
  if (dos::WriteFile(static_cast<uint16_t>(handle), buffer, asked, done) != dos::kSuccess) return kFailed;
  // DOS reports success with a short count when the disk is full, so 512 bytes asked and 200
  // written become -1 here.
  return done < asked ? kFailed : done;
}

void CloseFile(int handle) { dos::CloseFile(static_cast<uint16_t>(handle)); }

int CreateReplacement(std::string_view path, bool& replacesFile, int copyOf) {
  // Cleared first, so the caller gets a defined value when a wildcard path fails before DOS is
  // asked.
  replacesFile = false;
  if (HoldsWildcard(path)) return kFailed;
  uint16_t handle = 0;
  if (dos::CreateReplacement(path, dos::ReplaceRule::kLinkItself, handle, replacesFile, copyOf) != dos::kSuccess)
    return kFailed;
  return handle;
}

int OpenReplacement(int handle) {
  uint16_t reader = 0;
  return dos::OpenReplacement(static_cast<uint16_t>(handle), reader) == dos::kSuccess ? reader : kFailed;
}

int ReadBack(int reader, void* buffer, int count, bool toEnd, bool& asWritten) {
  uint16_t done = 0;
  if (dos::ReadReplacementBack(static_cast<uint16_t>(reader), buffer, CallCount(count), toEnd, done, asWritten) !=
      dos::kSuccess)
    return kFailed;
  return done;
}

int DigestReads(int handle, DigestFunction update, uint16_t start) {
  return dos::DigestFileReads(static_cast<uint16_t>(handle), update, start) == dos::kSuccess ? 0 : kFailed;
}

int ReadDigest(int handle, uint16_t& digest) {
  return dos::GetFileDigest(static_cast<uint16_t>(handle), digest) == dos::kSuccess ? 0 : kFailed;
}

int CommitReplacement(int handle, bool flush, bool readBack) {
  // A data error keeps its own result, so that the caller can tell new bytes that read back
  // differently (-2) from a commit that failed otherwise (-1).
  switch (dos::CommitReplacement(static_cast<uint16_t>(handle), flush, readBack)) {
    case dos::kSuccess: return 0;
    case dos::kDataError: return kReadBackDiffers;
    default: return kFailed;
  }
}

// DOS's delete takes one name; a pattern is refused here so that it can never remove several.
int DeleteFile(std::string_view path) {
  if (HoldsWildcard(path)) return kFailed;
  return dos::DeleteFile(path) == dos::kSuccess ? 0 : kFailed;
}

int RenameFile(std::string_view oldPath, std::string_view newPath) {
  return dos::RenameFile(oldPath, newPath) == dos::kSuccess ? 0 : kFailed;
}

void GetFileTime(int handle, uint16_t& date, uint16_t& time) {
  // Zeroed first, so both words are defined even if the call fails and leaves them alone; its
  // error code is not passed on.
  date = 0;
  time = 0;
  dos::GetFileDateTime(static_cast<uint16_t>(handle), date, time);
}

void SetFileTime(int handle, uint16_t date, uint16_t time) {
  dos::SetFileDateTime(static_cast<uint16_t>(handle), date, time);
}

uint16_t CopyTargetName(std::string_view source, std::string_view directory, std::string& name) {
  return dos::CopyTargetName(source, directory, name);
}

bool SameFile(std::string_view first, std::string_view second) {
  bool same = false;
  // An error from DOS counts as not the same file, so false does not prove that two existing files
  // differ.
  return dos::SameFile(first, second, same) == dos::kSuccess && same;
}
