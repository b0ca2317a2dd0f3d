// 4Bh: load and run a program and wait for it. The program is found like any DOS path,
// \COMMAND.COM is the host's command interpreter, and the machine's Programs starts it with
// the words of the command tail, each DOS name of an existing entry given as its host path.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/internal/drives.h"
#include "platform/pc/ascii.h"
#include "platform/pc/host_files.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"

namespace dos {
namespace {

constexpr std::string_view kCommandInterpreter = "\\COMMAND.COM";
constexpr const char* kDefaultShell = "/bin/sh";

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = pc::AsciiUpper(a[i]);
    char y = pc::AsciiUpper(b[i]);
    if (x == '/') x = '\\';
    if (x != y) return false;
  }
  return true;
}

// "\COMMAND.COM" on any drive, in any letter case.
bool IsCommandInterpreter(std::string_view program) {
  if (program.size() >= 2 && program[1] == ':') program.remove_prefix(2);
  return SameIgnoringCase(program, kCommandInterpreter);
}

std::string HostCommandInterpreter() {
  const char* shell = std::getenv("SHELL");
  return shell != nullptr && shell[0] == '/' ? shell : kDefaultShell;
}

// The words of a command tail; a CR (as DOS stores a tail) ends it.
std::vector<std::string> TailArguments(std::string_view tail) {
  return pc::CommandWords(tail.substr(0, tail.find('\r')));
}

// A word that names an existing DOS file or directory becomes that entry's host path, so that a
// host program can open it ("SUB\Y.INC", "QUARTE~1.DOC", "C:\"); any other word goes as it stands.
std::string HostArgument(const std::string& word) {
  ResolvedPath resolved;
  if (ResolvePath(word, NameUse::kExisting, resolved) != kSuccess) return word;
  if (!resolved.hasName) return resolved.hostDirectory;  // "C:", "SUB\", "..": the directory
  return resolved.Exists() ? resolved.HostPath() : word;
}

ErrorCode FindProgram(std::string_view program, std::string& hostPath, pc::ProgramKind& kind) {
  kind = pc::ProgramKind::kProgram;
  if (IsCommandInterpreter(program)) {
    hostPath = HostCommandInterpreter();
    kind = pc::ProgramKind::kCommandInterpreter;
    return kSuccess;
  }
  ResolvedPath resolved;
  if (ErrorCode error = ResolvePath(program, NameUse::kExisting, resolved)) return error;
  if (!resolved.Exists()) return kFileNotFound;
  pc::HostEntryInfo info;
  if (pc::CurrentMachine().files->Stat(resolved.HostPath(), info) != pc::HostError::kNone) return kFileNotFound;
  if (info.kind != pc::HostKind::kRegular) return kAccessDenied;
  hostPath = resolved.HostPath();
  return kSuccess;
}

}  // namespace

ErrorCode Execute(std::string_view program, std::string_view commandTail) {
  std::string hostPath;
  pc::ProgramKind kind;
  if (ErrorCode error = FindProgram(program, hostPath, kind)) return error;
  Drive* drive = DiskDrive(DefaultDriveIndex());
  std::string workingDirectory;
  if (drive == nullptr) return kPathNotFound;
  if (ErrorCode error = HostDirectoryOf(DefaultDriveIndex(), drive->current, workingDirectory)) return error;
  std::vector<std::string> arguments = TailArguments(commandTail);
  for (std::string& word : arguments) word = HostArgument(word);
  const pc::Machine& machine = pc::CurrentMachine();
  pc::FlushScreen();
  machine.display->Suspend();
  uint16_t result = machine.programs->Run(hostPath, arguments, workingDirectory, kind);
  machine.display->Resume();
  return static_cast<ErrorCode>(result);
}

}  // namespace dos
