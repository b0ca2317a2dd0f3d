#include "fenox/commands/copy.h"

#include <cstdint>

#include "fenox/commands/crc.h"
#include "fenox/services/console_services.h"
#include "fenox/services/disk_services.h"
#include "fenox/services/file_services.h"
#include "fenox/services/formatting.h"
#include "fenox/services/string_services.h"
#include "fenox/table/file_spec.h"
#include "fenox/table/file_table.h"
#include "fenox/table/sweep_state.h"
#include "fenox/table/tagging.h"
#include "platform/pc/heap.h"

namespace {

constexpr int kCopyFailed = 0;
constexpr int kCopyDone = 1;
// Paths longer than this put the arrow of the copy line on a line of its own.
constexpr int kPathColumn = 22;
constexpr int kExistingColumn = 18;

constexpr std::string_view kToItself = "Can't copy a file to itself\n";
constexpr std::string_view kInputError = "Error opening input file '";
constexpr std::string_view kOutputError = "Error opening output file '";
constexpr std::string_view kVerifyOpenError = "\nError opening file for verify '";
constexpr std::string_view kPathEnd = "'\n\n";
constexpr std::string_view kAborted = "Copy aborted\n";
constexpr std::string_view kIoError = "  I/O Error occurred\n";
constexpr std::string_view kVerifyError = "\a  Verify error\n";
constexpr std::string_view kDone = "  Done\n";
constexpr std::string_view kOverwritePrompt = "Delete (Y/N) --> ";
constexpr std::string_view kAbortCopy = "ABORT  <== Aborting copy\n";
constexpr std::string_view kOmitted = "No - copy omitted\n";

// What one CopyFile holds open; every way out gives all of it back.
struct CopyJob {
  int source = -1;
  int target = -1;
  int existing = -1;
  int readBack = -1;  // the new file read back as it is written, for the verification
  bool sourceSummed = false;  // the platform carries the source's checksum as it is read
  uint8_t* buffer = nullptr;
};

void Release(CopyJob& job) {
  for (int* handle : {&job.source, &job.readBack, &job.target, &job.existing}) {
    if (*handle >= 0) CloseFile(*handle);
    *handle = -1;
  }
  pc::HeapFree(job.buffer, kFileBlockSize);
  job.buffer = nullptr;
}

void PrintPathMessage(std::string_view message, const std::string& path) {
  PutString(message);
  PutString(path);
  PutString(kPathEnd);
}

char DriveLetterOf(const std::string& target) { return target.empty() ? '\0' : target[0]; }

bool DriveKnown(char letter) {
  return letter != '\0' && SweepState.driveLetters.find(letter) != std::string::npos;
}

std::string UpperCased(std::string text) {
  UpperCase(text);
  return text;
}

// Where C, M and P copy an entry in a target directory: under the DOS name that the source's
// own host name has or now gets there, so that the copy keeps that host name and no other file
// there that shares its alias is ever asked about or replaced. The path is the directory and
// the name's Name12, as the copy line shows it. False when the copy can go nowhere there (no
// such directory, no name left), with the entry's own name there for the message; a source
// that is gone goes on to the copy, which says so.
bool TargetIn(const std::string& directory, const std::string& source, const DirEntry& entry, std::string& target) {
  target = UpperCased(directory + entry.name);
  std::string name;
  uint16_t answer = CopyTargetName(source, directory, name);
  if (answer == dos::kFileNotFound) return true;
  Name12 name12;
  if (answer != dos::kSuccess || !NormalizeName(name, name12)) return false;
  target = directory + name12;
  return true;
}

// The existing target, its date, time and size, and the question whether to replace it.
// Returns 'Y', 'N' or 'A'.
char AskOverwrite(CopyJob& job, const std::string& target) {
  uint16_t date = 0, time = 0;
  GetFileTime(job.existing, date, time);
  int32_t size = FindFirst(target) == 0 ? static_cast<int32_t>(findData.Size()) : 0;
  PutString("\a\nOutput file ");
  PrintPadded(target, kExistingColumn, ' ');
  PutString(" (");
  PrintDate(date);
  PutChar(' ');
  PrintTime(time);
  PutChar(' ');
  PrintNumber(size, 0, ' ');
  PutString(" bytes");
  PutString(") exists.\n");
  return AskChoice(kOverwritePrompt, "YNA");
}

void PrintCopyLine(const std::string& source, const std::string& target) {
  PutString("Copying ");
  PrintPadded(source, kPathColumn, ' ');
  bool longPaths = source.size() > kPathColumn || target.size() > kPathColumn;
  PutString(longPaths ? "\n     -> " : " -> ");
  PrintPadded(target, kPathColumn, ' ');
  PutString(" : ");
}

enum class Transfer { kCopied, kAborted, kFailed };

// The two checksums of a verified copy: of the source's blocks as they are read, and of the
// new file as it is read back.
struct Checksums {
  uint16_t source = 0;
  uint16_t copy = 0;
};

// The new file, before anything is written to it, opened to be read back as it is written,
// with the checksum of what is read back carried by the platform beside the copying, as the
// source's is. −1 when that cannot be had.
int OpenReadBack(CopyJob& job) {
  if (!job.sourceSummed) return -1;
  int reader = OpenReplacement(job.target);
  if (reader >= 0 && DigestReads(reader, UpdateCrc, 0) != 0) {
    CloseFile(reader);
    reader = -1;
  }
  return reader;
}

// Moves the source into the new file block by block; a key typed meanwhile stops it, and so
// does standard output that has lost a write. With the new file read back, what it holds so far
// is read back after each block, into the buffer the block has left (the read-back compares it
// with what was written there).
Transfer MoveBlocks(CopyJob& job) {
  bool asWritten = false;  // told at the end of the verification
  for (;;) {
    int got = ReadFile(job.source, job.buffer, kFileBlockSize);
    if (got == 0) return Transfer::kCopied;
    if (got < 0) return Transfer::kFailed;
    if (OutputLost()) return Transfer::kAborted;
    if (KeyWaiting()) {
      GetKey();
      return Transfer::kAborted;
    }
    if (WriteFile(job.target, job.buffer, got) != got) return Transfer::kFailed;
    ProgressAdvance(got);
    if (job.readBack >= 0 && ReadBack(job.readBack, job.buffer, got, false, asWritten) < 0) return Transfer::kFailed;
  }
}

// The copy's blocks, with how far they are shown on a terminal while they take long (the
// reading back goes along with them).
Transfer CopyBlocks(CopyJob& job) {
  FlushConsole();  // the copy line shows before the work
  ProgressBegin(job.source, 1);
  Transfer transfer = MoveBlocks(job);
  ProgressEnd();
  return transfer;
}

enum class Verdict { kMatches, kDiffers, kUnreadable, kNotOpened };

// What is left of a read-back, to the end of the file, and the checksum of all of it. The copy
// holds the source's bytes as they were read when every byte read back was the byte written
// there, the file ends where the source did, and the two checksums agree.
Verdict ReadBackToEnd(CopyJob& job, Checksums& sums) {
  bool asWritten = false;
  for (;;) {
    int got = ReadBack(job.readBack, job.buffer, kFileBlockSize, true, asWritten);
    if (got < 0) return Verdict::kUnreadable;
    if (got == 0) break;
  }
  if (ReadDigest(job.source, sums.source) != 0 || ReadDigest(job.readBack, sums.copy) != 0) return Verdict::kUnreadable;
  return asWritten && sums.copy == sums.source ? Verdict::kMatches : Verdict::kDiffers;
}

// The verification, once every block is written.
Verdict VerifyTarget(CopyJob& job, Checksums& sums) {
  PutString(" Verifying");
  FlushConsole();
  if (job.readBack < 0) return Verdict::kNotOpened;
  return ReadBackToEnd(job, sums);
}

// Puts the new file in the target's place: 0; −1 when the old target stays instead (or was
// written itself and failed); kReadBackDiffers when, written itself, it read back otherwise.
int KeepTarget(CopyJob& job, bool readBack = false) {
  int committed = CommitReplacement(job.target, false, readBack);
  job.target = -1;
  return committed;
}

// The copy once its new file is open: the copy line, the blocks, the source's time on the new
// file, the verification, and the new file in the target's place. A read or write that fails,
// or a key, gives the new file up; so does a check that fails when it would replace an old
// target, which is kept as it was; a new target that reads back otherwise stays, as does one
// that cannot be opened to be checked.
int TransferAndVerify(CopyJob& job, const std::string& source, const std::string& target, bool verify,
                      bool replacesFile) {
  uint16_t date = 0, time = 0;
  GetFileTime(job.source, date, time);
  PrintCopyLine(source, target);
  // The new file is read back as it is written; a read-back that cannot be had is told where
  // the verification begins.
  if (verify) job.readBack = OpenReadBack(job);
  Transfer transfer = CopyBlocks(job);
  if (transfer == Transfer::kAborted) {
    Release(job);
    PutString(kAborted);
    return kCopyFailed;
  }
  // The source stays open for its checksum, which the verification takes last, so that the
  // platform sums on while FENOX finishes the new file.
  SetFileTime(job.target, date, time);
  bool failed = transfer == Transfer::kFailed;
  if (!failed && verify) {
    Checksums sums;
    Verdict verdict = VerifyTarget(job, sums);
    if (verdict == Verdict::kNotOpened || verdict == Verdict::kDiffers) {
      if (!replacesFile) KeepTarget(job);
      Release(job);
      if (verdict == Verdict::kNotOpened) PrintPathMessage(kVerifyOpenError, target);
      else PutString(kVerifyError);
      return kCopyFailed;
    }
    failed = verdict == Verdict::kUnreadable;
  }
  // The new file takes the target's place only now; a rename that fails keeps the old one. An
  // old target that must be written itself is read back once more after that write.
  int committed = failed ? -1 : KeepTarget(job, verify);
  Release(job);
  if (committed == kReadBackDiffers) {
    PutString(kVerifyError);
    return kCopyFailed;
  }
  if (committed != 0) {
    PutString(kIoError);
    return kCopyFailed;
  }
  PutString(kDone);
  return kCopyDone;
}

}  // namespace

bool StripVerify(std::string& target) {
  std::size_t length = target.size();
  if (length < 2 || target[length - 2] != ':' || (target[length - 1] != 'V' && target[length - 1] != 'v'))
    return false;
  target.resize(length - 2);
  if (length == 3) target.push_back(':');
  return true;
}

bool AskTarget(std::string_view prompt, std::string& target, bool& verify) {
  PutString(prompt);
  ReadLine(target);
  UpperCase(target);
  SqueezeBlanks(target);
  if (target.empty()) return false;
  if (target == "\\") target = SweepState.viewedDrive + "\\";
  if (target.size() == 1) target.push_back(':');
  verify = StripVerify(target);
  if (target.size() < 2 || target[1] != ':') target = SweepState.viewedDrive + target;
  // A drive that is not there is refused before DOS is asked for its current directory.
  if (!DriveKnown(DriveLetterOf(target))) return false;
  if (target.size() < 3 || target[2] != '\\') {
    std::string directory;
    GetCurrentDir(target[0] - 'A' + 1, directory);
    AddBackslash(directory);
    target = directory + target.substr(2);
  }
  AddBackslash(target);
  return true;
}

bool CopyOne(int index, bool queryOverwrite, char prefix) {
  const DirEntry& entry = *FileTable.entries[index];
  std::string source = UpperCased(SweepState.viewedPath + entry.name);
  std::string target;
  bool verify = false;
  if (prefix == '-') {
    PutString("to file -> ");
    ReadLine(target);
    UpperCase(target);
    if (target.empty()) return false;
    verify = StripVerify(target);
    // A name that does not parse stays as typed, and DOS refuses it later.
    QualifyName(target, target);
    if (target.find('?') != std::string::npos) return false;
  } else {
    std::string directory;
    if (!AskTarget("to drive -> ", directory, verify)) return false;
    if (!TargetIn(directory, source, entry, target)) {
      PrintPathMessage(kOutputError, target);
      PutString("\n");
      return false;
    }
  }
  // The same file under another name, alias or drive is refused here too, in the same words.
  if (source == target || SameFile(source, target)) {
    PutString(kToItself);
    return false;
  }
  int result = CopyFile(source, target, queryOverwrite, verify);
  PutString("\n");
  return result != kCopyFailed;
}

bool MassCopy(bool queryOverwrite) {
  std::string directory;
  bool verify = false;
  if (!AskTarget("to -> ", directory, verify)) return false;
  // The same directory under another name (a second drive over it, a link, an alias) would
  // have each file replace itself.
  if (directory == SweepState.viewedPath || SameFile(directory, SweepState.viewedPath)) {
    PutString(kToItself);
    return false;
  }
  for (int i = 0; i < FileTable.count; ++i) {
    DirEntry& entry = *FileTable.entries[i];
    if (entry.mark != kTagged) continue;
    std::string source = UpperCased(SweepState.viewedPath + entry.name);
    std::string target;
    if (!TargetIn(directory, source, entry, target)) {
      PrintPathMessage(kOutputError, target);
      return false;
    }
    if (CopyFile(source, target, queryOverwrite, verify) == kCopyFailed) return false;
    SetMark(entry, kCopied);
  }
  PutString("\n");
  return true;
}

int CopyFile(const std::string& source, const std::string& target, bool queryOverwrite, bool verify) {
  // The source under another name, alias or drive would be replaced by its own copy.
  if (SameFile(source, target)) {
    PutString(kToItself);
    return kCopyFailed;
  }
  CopyJob job;
  job.source = OpenFile(source, "r");
  if (job.source < 0) {
    PrintPathMessage(kInputError, source);
    return kCopyFailed;
  }
  if (queryOverwrite) job.existing = OpenFile(target, "r");
  if (job.existing >= 0) {
    char answer = AskOverwrite(job, target);
    if (answer == 'A') {
      Release(job);
      PutString(kAbortCopy);
      return kCopyFailed;
    }
    if (answer == 'N') {
      Release(job);
      PutString(kOmitted);
      return kCopyDone;
    }
    PutString("Yes\n");
    CloseFile(job.existing);
    job.existing = -1;
  }
  // A verified copy's source goes into its checksum from its first byte: the platform reads it
  // ahead and sums it while the new file is made.
  job.sourceSummed = verify && DigestReads(job.source, UpdateCrc, 0) == 0;
  job.buffer = static_cast<uint8_t*>(pc::HeapAllocate(kFileBlockSize));
  if (job.buffer == nullptr) {
    Release(job);
    PutString(kNoBufferSpace);
    return kCopyFailed;
  }
  // The old target stays as it was until the copy is complete: the copy goes into a new file.
  bool replacesFile = false;
  job.target = CreateReplacement(target, replacesFile, job.source);
  if (job.target < 0) {
    Release(job);
    PrintPathMessage(kOutputError, target);
    return kCopyFailed;
  }
  // A new file exists from here on: FENOX ends for a lost output only once it is gone.
  HoldOutputLoss(true);
  int result = TransferAndVerify(job, source, target, verify, replacesFile);
  HoldOutputLoss(false);
  EndIfOutputLost();
  return result;
}
