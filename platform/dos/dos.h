// The emulated DOS: the interrupt 21h services that the programs call, over the host file
// system. Each function is one DOS service; its comment names the function number. Services
// that DOS reports through the carry flag return kSuccess (0) or a DOS error code.
//
// DOS paths are byte strings as DOS takes them: an optional drive letter and ':', then
// components separated by '\', absolute or relative to the drive's current directory, in any
// letter case, names in 8.3 form.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/pc/host_files.h"
#include "platform/pc/machine.h"

namespace dos {

enum ErrorCode : uint16_t {
  kSuccess = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotEnoughMemory = 8,
  kInvalidAccessCode = 12,
  kInvalidDrive = 15,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kDataError = 23,
  kFileExists = 80,
};

enum Attribute : uint8_t {
  kReadOnly = 0x01,
  kHidden = 0x02,
  kSystem = 0x04,
  kVolumeLabel = 0x08,
  kDirectory = 0x10,
  kArchive = 0x20,
};

// The standard handles that every program starts with.
constexpr uint16_t kStdin = 0, kStdout = 1, kStderr = 2, kStdaux = 3, kStdprn = 4;

// 30h: the DOS version.
struct Version {
  uint8_t major;
  uint8_t minor;
};

// How the drives are mapped, where the program started and the version DOS reports: from the
// environment (DOS_DRIVES) on the real machine, given by tests to the scripted one.
struct Settings {
  std::string drives;            // "A=/media/floppy;C=/"; empty: C: is the host root
  std::string hostWorkingDirectory;  // where the program was started
  Version version{3, 30};        // what 30h reports (tests try older versions)
};

// Why the settings' drive mapping cannot be used, in one line that names the setting
// ("DOS_DRIVES: ..."); empty when it maps its drives, or is empty and C: is the host root.
std::string DriveSettingProblem(const Settings& settings, pc::HostFiles& files);
// The program names only the drives from A up to the `count`-th letter (FENOX: A to P); a
// drive mapping that maps none of them cannot be used. Called before the machine starts.
void LimitDriveLetters(int count);
// Sets up drives, current directories and the handle table for a new program run. A drive
// mapping that cannot be used ends the program with that line and status 1.
void Start(const Settings& settings);
// Ends the run: closes every file still open (each gets the time set on it), forgets the
// drives and the searches. Every service then answers as for a drive without a disk.
void Stop();

// 30h: the version the settings name, 3.30 unless they say otherwise.
Version GetVersion();

// 19h: the default drive, 0 = A.
uint8_t GetDefaultDrive();
// 0Eh: selects the default drive (0 = A; a letter without a disk is not selected) and returns
// the number of logical drives.
uint8_t SelectDisk(uint8_t drive);

// 47h: the current directory of a drive (0 = default, 1 = A), without the drive and the
// leading backslash; empty for the root. 0, or 15 for an invalid drive.
ErrorCode GetCurrentDirectory(uint8_t drive, std::string& path);
// 3Bh: changes a drive's current directory. 0, or 3 when the path is not found.
ErrorCode SetCurrentDirectory(std::string_view path);

// 36h: free space of a drive (0 = default, 1 = A). For an invalid drive sectorsPerCluster is
// 0xFFFF. The counts are capped at what 16-bit cluster counts express.
struct DiskSpace {
  uint16_t sectorsPerCluster;  // AX
  uint16_t availableClusters;  // BX
  uint16_t bytesPerSector;     // CX
  uint16_t totalClusters;      // DX
};
DiskSpace GetDiskFreeSpace(uint8_t drive);

// 3Ch: creates a file, or empties an existing one (matched without regard to case, through a
// link the file it leads to). A name that no entry holds makes a new host file, never opening
// or emptying another; anything that is neither a file nor a directory is refused (5).
ErrorCode CreateFile(std::string_view path, uint8_t attribute, uint16_t& handle);
// 3Dh: opens an existing file; access 0 read, 1 write, 2 read and write.
ErrorCode OpenFile(std::string_view path, uint8_t access, uint16_t& handle);
// 3Eh.
ErrorCode CloseFile(uint16_t handle);
// 3Fh: `done` receives the bytes read, 0 at the end of the file.
ErrorCode ReadFile(uint16_t handle, void* buffer, uint16_t count, uint16_t& done);
// 40h: `done` receives the bytes written; fewer than `count` when the disk is full. Handle 1
// is standard output and handle 4 the printer.
ErrorCode WriteFile(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done);
// 42h: moves the file pointer; origin 0 start, 1 current, 2 end. A position past what a signed
// 32-bit count holds is reported as its largest value; reads still go on to the end.
ErrorCode SeekFile(uint16_t handle, uint8_t origin, int32_t offset, uint32_t& position);
// 41h: removes a file, or a link itself; a directory, a read-only file and anything that is
// neither a file nor a directory are refused (5).
ErrorCode DeleteFile(std::string_view path);
// 56h: never replaces an existing file, and never moves anything that is neither a file nor a
// directory (5).
ErrorCode RenameFile(std::string_view from, std::string_view to);
// 5700h and 5701h: the DOS date and time words of an open file.
ErrorCode GetFileDateTime(uint16_t handle, uint16_t& date, uint16_t& time);
ErrorCode SetFileDateTime(uint16_t handle, uint16_t date, uint16_t time);

// Not DOS services: a file replaced whole (platform/host/replacement.h). CreateReplacement
// opens, for reading and writing, a new file that no one else can read, for the file that
// `path` names (or would name: nothing need stand under it); `replacesFile` tells whether a
// file stands there now. That file stays as it was until CommitReplacement puts the new bytes
// in its place, keeping its owner, group, mode, ACLs and attributes; closing the handle
// otherwise (CloseFile, the end of the program) gives the new file up. What a create may not
// empty is refused (5) before any byte moves: a directory, a read-only file, an immutable or
// append-only one, a system entry; so is a link whose place no new file can take. A new file
// made under the name gets the permission bits of the file open on `copyOf` (a copy's source)
// with its owner's write added, else those of a file DOS creates, less the umask either way.
enum class ReplaceRule : uint8_t {
  kLinkItself,  // a link is replaced itself, never what it leads to
  kLinkedFile,  // the file a link leads to is replaced and the link stays
};
ErrorCode CreateReplacement(std::string_view path, ReplaceRule rule, uint16_t& handle, bool& replacesFile,
                            int copyOf = -1);
// Opens the new file of a replacement, with nothing written to it yet, on a handle of its own
// to read it back as it is written (however the host writes it), through the new file itself
// and never by name: every byte written from then on is compared with the byte read back there.
// ReadFile on the reader reads it back to its end, as ReadReplacementBack with `toEnd` does.
ErrorCode OpenReplacement(uint16_t handle, uint16_t& reader);
// The next bytes of a replacement's new file read back, at most `count`: with `toEnd` off only
// what is in the file already, without waiting for the writing (maybe nothing); with it on,
// once everything written is in the file, what the file holds to its own end (nothing there).
// `asWritten` is whether every byte read back so far was the byte written there and, once the
// end is read, whether the file ended where the writing did.
ErrorCode ReadReplacementBack(uint16_t reader, void* buffer, uint16_t count, bool toEnd, uint16_t& done,
                              bool& asWritten);
// Not DOS services: a running digest (pc::RunningDigest, such as a checksum) of every byte read
// from now on through a file handle (ReadFile, or ReadReplacementBack of a reader), starting at
// `start`. Where the platform reads the file ahead or reads it back behind the program, its own
// threads fold the bytes in as they come, beside the program and each other; GetFileDigest then
// gives the digest of what was read through the handle, once all of it is folded in. Once per
// handle: 1 when it has one, 6 for a handle that is no open file.
ErrorCode DigestFileReads(uint16_t handle, pc::RunningDigest update, uint16_t start);
ErrorCode GetFileDigest(uint16_t handle, uint16_t& digest);
// Closes the handle and puts the new bytes in the place of the file its name had (or under
// that name). With `flush` the new file is on the disk before, and the directory after. With
// `readBack`, where the bytes were written into the old file itself (it could not be replaced
// whole), it is read back after: 23 (data error) when it does not hold them. 0 or 5 otherwise.
ErrorCode CommitReplacement(uint16_t handle, bool flush, bool readBack = false);

// Not a DOS service: whether two paths name one and the same file or directory on the host
// (one device and inode), whatever names, letter cases, aliases, links or drives lead to it.
// `same` is false unless both exist. 0, or the error of a path that names nothing.
ErrorCode SameFile(std::string_view first, std::string_view second, bool& same);

// Not a DOS service: the DOS path that names the host file `hostPath` (a host path, relative
// to the host's working directory or absolute; links in its directory part are followed). It
// is relative to the default drive's current directory when the file lies below it, else it
// starts with a drive letter; of several drives that reach the file, the shortest path wins.
// 0; 2 when the directory has no entry of that name; 3 when no drive reaches the directory.
ErrorCode DosPathOfHostFile(std::string_view hostPath, std::string& dosPath);

// Not a DOS service: the DOS name (such as QUARTE~2.DOC) under which a copy of the file `source`
// goes into the directory `targetDirectory` (a path that ends in it, such as "B:\ARCHIVE\"), so
// that the copy keeps the source's own host name there. It is the name of the entry of that
// host name there (the same, else one that differs only in letter case, unless the source has
// such a case twin beside it), or, when there is none, the name that host name has or now gets
// in that directory for the run: a create or a replacement under it makes a file of that host
// name, and no other file there is named by it.
// 0; 2 when `source` names no file; 3 when the directory is not there; 5 when no DOS name is
// left there for that host name.
ErrorCode CopyTargetName(std::string_view source, std::string_view targetDirectory, std::string& name);

// The find data block of find first and find next, in DOS's published layout.
struct FindData {
  uint8_t bytes[43] = {};
  uint8_t Attribute() const { return bytes[21]; }
  uint16_t Time() const { return static_cast<uint16_t>(bytes[22] | bytes[23] << 8); }
  uint16_t Date() const { return static_cast<uint16_t>(bytes[24] | bytes[25] << 8); }
  uint32_t Size() const {
    return static_cast<uint32_t>(bytes[26]) | static_cast<uint32_t>(bytes[27]) << 8 |
           static_cast<uint32_t>(bytes[28]) << 16 | static_cast<uint32_t>(bytes[29]) << 24;
  }
  // The name as DOS writes it, such as FOO.TXT (13 bytes with the terminator).
  const char* Name() const { return reinterpret_cast<const char*>(bytes + 30); }
};

// 1Ah: the block that find first and find next fill.
void SetDiskTransferAddress(FindData* block);
// 4Eh: 0, 18 when nothing matches in a directory that exists, 3 when the directory or the
// drive is not there (or the pattern holds a character DOS forbids). Never answers "." or "..".
ErrorCode FindFirst(std::string_view pattern, uint8_t attributes);
// 4Fh: 0, or 18 after the last entry.
ErrorCode FindNext();

// 02h: one character to standard output.
void DisplayOutput(uint8_t character);
// 05h: one character to the printer.
void PrinterOutput(uint8_t character);
// 08h: one key without echo; an extended key is 0 and then its scan code. A paste is passed
// over: the read goes on to the next key. A ctrl/C, typed then or before, and the end of the
// input end the program as DOS's default ctrl/C handler does ("^C", a new line, status 130).
uint8_t ReadKeyNoEcho();
// Not a DOS service: 08h for a program that ends otherwise at the end of its input; false
// there, with no key read.
bool ReadKeyNoEchoUnlessEnded(uint8_t& code);
// 0Bh: true when a key is waiting. A paste is no key. Keys from a pipe or a file that have come
// are waiting keys; the end of the input is not.
bool KeyWaiting();
// 33h, set: break checking. Off (DOS's default), DOS checks for ctrl/C at its key, display
// and printer calls and at handle calls on the console and the printer; on, at the file handle
// calls (reads and writes) too, so that a ctrl/C ends long work between its blocks. Off at
// every start.
void SetBreakCheck(bool everywhere);
// Not a DOS service: how many 0Bh calls from now on are sure to answer false (the host is asked
// for keys at most every few milliseconds); taking them counts them as made.
long KeyChecksWithoutKey();
// Not a DOS service: standard output is handed to the host in blocks (platform/standard_output.h);
// this hands over what was written so far, as before long work.
void FlushConsole();
// Not DOS services: how far long work on an open file is, on the terminal only
// (platform/progress.h). The work goes `passes` times through the file's bytes, all of them,
// however far past what DOS's 32-bit sizes express.
void BeginFileProgress(uint16_t handle, int passes);
void AdvanceFileProgress(uint16_t bytes);
void EndFileProgress();
// Not a DOS service: why standard output has stopped taking bytes (a full disk, a closed pipe),
// in the host's words; empty while every byte has gone out, as far as the blocks handed over
// tell. From the first lost byte on, display output and writes to handle 1 are dropped (a write
// then reports 0 bytes done).
const std::string& StandardOutputFailure();
// 0Ah: buffered line input with DOS's editing and echo. At most `maximum` - 1 characters can
// be typed (the last place is the carriage return); `line` receives them without it. A paste
// puts its printable characters into the line as far as they fit (a beep when some do not),
// drops its control characters and never ends the line. A ctrl/C and the end of the input end
// the program as at 08h.
void BufferedInput(uint8_t maximum, std::string& line);

// 2Ch.
pc::TimeOfDay GetTime();

// 4Bh: loads and runs a program and waits for it. `commandTail` is what follows the program
// name on its command line; each of its words that names an existing DOS file or directory
// reaches the host program as that entry's host path. 0, or the DOS error code.
ErrorCode Execute(std::string_view program, std::string_view commandTail);

// 4Ch.
[[noreturn]] void Terminate(uint8_t code);

}  // namespace dos
