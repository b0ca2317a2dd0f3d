// FENOX from its command line through any keys, over a sandbox that its drives map: it never
// crashes, touches no file outside the sandbox (a sibling tree keeps its names, contents,
// permissions and times), and whenever it waits for a command the tag totals are the sums over
// the entries marked '*'. The sandbox holds case twins, long names that share a stem and entries
// that are no files; after every command no file has changed but those the command named (the
// current entry, the tagged or untagged entries it works on, a name typed, such as a target or a
// list file; an entry by its DOS name in its own directory, elsewhere by its host name, as a
// copy keeps it, so that a file that only shares its alias there is not named), and every name
// shown before still opens the file it opened. Runs end at X, or when the keys run out.
//
// Input: a byte of options (bits 0-2 the command line, bit 3 a nearly full disk, bit 4 keys
// from a pipe rather than a terminal), then the keys, each typed when FENOX asks unless marked as
// pressed while it works (fuzz_support.h).
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fenox/loop/startup.h"
#include "fenox/table/file_spec.h"
#include "fenox/table/file_table.h"
#include "fenox/table/sweep_state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/host_tree.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_paths.h"
#include "platform/host/host_paths.h"
#include "platform/pc/ascii.h"
#include "platform/pc/keys.h"
#include "platform/testing/hooks.h"
#include "platform/testing/scripted_disk.h"
#include "platform/testing/scripted_machine.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMostKeys = 60;
constexpr uint64_t kNearlyFullDisk = 30000;
// C: is the sandbox, D: and B: two of its directories; nothing maps the sibling "outside".
constexpr std::string_view kDrives = "C=box;D=box/sub;B=box/floppy";

const std::vector<std::vector<std::string>> kCommandLines = {
    {"-?"}, {}, {"-?", "*.TXT"}, {"-?", "D:"}, {"--s", "-p", "-?"}, {"-?", "SUB"}, {"-z", "B:"}, {"-d", "C:\\*.*"},
};

// The sandbox afresh: files of one and of two blocks, names that need aliases, a read-only
// file, directories with and without files, case twins (T.TXT and T~1.TXT), long names of one
// stem (LONGRE~1.TXT to LONGRE~3.TXT), a fifo, a socket and a link to a device, a directory
// where no file can be made; on B:, files named like C:'s alias and its special entries.
void MakeSandbox(const pc::ScriptedDisk& disk) {
  std::error_code ignored;
  fs::remove_all(disk.HostPath("box"), ignored);
  disk.MakeFile("box/readme.txt", std::string(3000, 'r') + "\r\nend\x1a" + "after");
  disk.MakeFile("box/notes.txt", "notes\r\n");
  disk.MakeFile("box/big.bin", std::string(25000, '\x90'));
  disk.MakeFile("box/Long Name.text", "long");
  disk.MakeReadOnlyFile("box/locked.dat", "locked");
  disk.MakeFile("box/T.TXT", "upper");
  disk.MakeFile("box/t.txt", "lower twin");
  for (char n : {'1', '2', '3'}) disk.MakeFile(std::string("box/long report ") + n + ".txt", std::string(3, n));
  disk.MakeFifo("box/pipe");
  disk.MakeSocket("box/sock");
  disk.MakeSymlink("box/null", "/dev/null");
  disk.MakeFile("box/sub/main.c", "int main;\n");
  disk.MakeFile("box/sub/deep/x.dat", "x");
  disk.MakeFile("box/floppy/long report on b.txt", "from B");
  disk.MakeFile("box/floppy/pipe", "a file on B");
  disk.MakeFile("box/floppy/null", "another file on B");
  disk.MakeDirectory("box/empty");
  // A directory where no file can be made (the machine refuses it): a link there to a file
  // outside every drive must never be written through, and its plain file only in place.
  disk.MakeFile("box/closed/plain.txt", "plain");
  disk.MakeSymlink("box/closed/l.txt", "../../outside/precious.txt");
}

// ---- Which files a command changed, and whether it named them.

// What tells that a host entry changed: which file it is and its times to the nanosecond (a
// write, a truncation, a rename or a change of mode moves the change time), its size and mode,
// a link's target. A directory's times change with its entries and do not count.
struct EntryState {
  mode_t mode = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modified = 0;
  int64_t changed = 0;
  std::string target;
  bool operator==(const EntryState&) const = default;
};

int64_t Nanoseconds(const timespec& time) { return time.tv_sec * 1000000000LL + time.tv_nsec; }

void AddStates(const std::string& path, std::map<std::string, EntryState>& states) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
    std::string name = entry.path().string();
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0) continue;
    EntryState state{st.st_mode, st.st_ino, st.st_size, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim), {}};
    if (S_ISLNK(st.st_mode)) state.target = fs::read_symlink(name, error).string();
    if (S_ISDIR(st.st_mode)) {
      state.modified = state.changed = state.size = 0;
      AddStates(name, states);
    }
    states[name] = state;
  }
}

std::map<std::string, EntryState> HostStates(const pc::ScriptedDisk& disk) {
  std::map<std::string, EntryState> states;
  AddStates(disk.HostPath("box"), states);
  return states;
}

struct Shown {
  std::string dosPath;
  std::string hostPath;
};

// The sandbox as the host has it, and every DOS name of drive C: with the host file it opens.
struct DiskView {
  std::map<std::string, EntryState> host;
  std::vector<Shown> names;
};

constexpr uint8_t kEveryEntry = dos::kHidden | dos::kSystem | dos::kDirectory;

void AddNames(const std::string& dosDirectory, int depth, std::vector<Shown>& names) {
  dos::FindData block;
  dos::SetDiskTransferAddress(&block);
  std::vector<std::pair<std::string, bool>> found;
  for (uint16_t result = dos::FindFirst(dosDirectory + "*.*", kEveryEntry); result == dos::kSuccess;
       result = dos::FindNext())
    found.emplace_back(block.Name(), (block.Attribute() & dos::kDirectory) != 0);
  for (const auto& [name, directory] : found) {
    dos::ResolvedPath resolved;
    if (dos::ResolvePath(dosDirectory + name, dos::NameUse::kExisting, resolved) != dos::kSuccess ||
        !resolved.Exists())
      continue;
    names.push_back(Shown{dosDirectory + name, resolved.HostPath()});
    if (directory && depth < 3) AddNames(dosDirectory + name + "\\", depth + 1, names);
  }
}

DiskView ViewOf(std::map<std::string, EntryState> host) {
  DiskView view;
  view.host = std::move(host);
  AddNames("C:\\", 0, view.names);
  return view;
}

// One command from its prompt to the next: what it could name.
struct Command {
  std::string current;                    // the DOS name of the current entry
  std::set<std::string> tagged, untagged; // of the table
  std::string keys;                       // the key codes read since the prompt
  std::vector<std::string> lines;         // the lines read since the prompt
  std::string viewedDirectory;            // the host directory of the table's entries
  std::map<std::string, std::string> hostNames;  // of the table's entries, by DOS name
};

// "README  .TXT" as DOS writes it, "README.TXT"; "SUB     .   " is "SUB".
std::string DosNameOf(std::string_view name12) {
  std::string name;
  for (char c : name12)
    if (c != ' ') name.push_back(c);
  if (!name.empty() && name.back() == '.') name.pop_back();
  return name;
}

// The entry shown last on standard output, "  3. C:README  .TXT ...[ ]": its DOS name.
std::string CurrentEntry(const std::string& out) {
  std::size_t prompt = out.rfind("[ ]");
  if (prompt == std::string::npos) return {};
  std::size_t line = out.find_last_of("\r\n", prompt);
  line = line == std::string::npos ? 0 : line + 1;
  constexpr std::size_t kNameAt = 7, kName12 = 12;  // after the number, ". " and the drive
  if (line + kNameAt + kName12 > prompt || out.compare(line + 3, 2, ". ") != 0) return {};
  return DosNameOf(std::string_view(out).substr(line + kNameAt, kName12));
}

// The DOS names and patterns in the lines FENOX read for a command: upper-cased, with blanks
// squeezed out (as a target directory is read) and as typed (as a new name is read), split at
// drives and directories, each part as DOS parses a name and as FENOX fills its 8 + 3 places
// (T.TXT[V names T.TXT; "T.TX  Y" fills T.TX).
void NamesTyped(const std::vector<std::string>& typed, std::set<std::string>& names, std::vector<std::string>& patterns) {
  std::vector<std::string> lines;
  for (const std::string& typedLine : typed) {
    std::string squeezed, upper;
    for (char c : typedLine) {
      const char up = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      upper.push_back(up);
      if (c != ' ') squeezed.push_back(up);
    }
    lines.push_back(std::move(squeezed));
    lines.push_back(std::move(upper));
  }
  for (const std::string& line : lines) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
      if (i < line.size() && line[i] != '\\' && line[i] != '/' && line[i] != ':') continue;
      const std::string part = line.substr(start, i - start);
      start = i + 1;
      if (part.empty()) continue;
      dos::DosName name;
      if (dos::ParseDosName(part, name) == dos::NameVerdict::kValid) {
        if (name.wildcard)
          patterns.push_back(dos::SearchTemplate(name));
        else
          names.insert(name.field);
      }
      Name12 filled;
      if (NormalizeName(part, filled)) {
        if (filled.find('?') != std::string::npos)
          patterns.push_back(filled.substr(0, 8) + filled.substr(9, 3));
        else
          names.insert(DosNameOf(filled));
      }
    }
  }
}

std::string LastComponent(const std::string& dosPath) { return dosPath.substr(dosPath.rfind('\\') + 1); }

// The key after an E that chose the entries: 'U' for the untagged ones.
bool ErasesUntagged(const std::string& keys) {
  if (keys.empty() || (keys[0] != 'e' && keys[0] != 'E')) return false;
  std::size_t choice = keys.find_first_of("tTuUaA", 1);
  return choice != std::string::npos && (keys[choice] == 'u' || keys[choice] == 'U');
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return pc::AsciiUpper(x) == pc::AsciiUpper(y);
         });
}

// A changed file is named by a name typed for the command; by the DOS name of an entry the
// command works on, in the table's own directory; or, in any directory, by that entry's host
// name in any letter case, as a copy of it keeps it there. A file that only shares the
// entry's DOS name in another directory (an alias of another long name) is not named.
void CheckCommand(const Command& command, const DiskView& before, const std::map<std::string, EntryState>& after) {
  std::set<std::string> entries = command.tagged;
  entries.insert(command.current);
  if (ErasesUntagged(command.keys)) entries.insert(command.untagged.begin(), command.untagged.end());
  std::set<std::string> typed;
  std::vector<std::string> patterns;
  NamesTyped(command.lines, typed, patterns);
  auto isNamed = [&](const Shown& shown) {
    const std::string name = LastComponent(shown.dosPath);
    if (typed.count(name) != 0) return true;
    for (const std::string& pattern : patterns)
      if (dos::MatchesTemplate(name, pattern)) return true;
    const std::string_view hostName = pc::HostNameOf(shown.hostPath);
    for (const std::string& entry : entries) {
      auto host = command.hostNames.find(entry);
      if (host == command.hostNames.end()) continue;
      if (pc::HostDirectoryOf(shown.hostPath) == command.viewedDirectory && entry == name) return true;
      if (EqualIgnoringCase(host->second, hostName)) return true;
    }
    return false;
  };
  for (const Shown& shown : before.names) {
    auto was = before.host.find(shown.hostPath);
    auto now = after.find(shown.hostPath);
    if (was == before.host.end()) continue;
    bool changed = now == after.end() || !(now->second == was->second);
    if (changed) {
      fuzz::Check(isNamed(shown), "no file changes but those the command names");
      continue;
    }
    dos::ResolvedPath resolved;
    bool opens = dos::ResolvePath(shown.dosPath, dos::NameUse::kExisting, resolved) == dos::kSuccess &&
                 resolved.Exists() && resolved.HostPath() == shown.hostPath;
    fuzz::Check(opens, "a name shown still opens the file it opened");
  }
}

Command StartCommand(const std::string& out) {
  Command command;
  command.current = CurrentEntry(out);
  dos::ResolvedPath viewed;
  if (dos::ResolvePath(SweepState.viewedPath, dos::NameUse::kExisting, viewed) == dos::kSuccess)
    command.viewedDirectory = viewed.hostDirectory;
  for (int i = 0; i < FileTable.count; ++i) {
    const DirEntry& entry = *FileTable.entries[i];
    const std::string name = DosNameOf(entry.name);
    (entry.mark == kTagged ? command.tagged : command.untagged).insert(name);
    dos::ResolvedPath resolved;
    if (dos::ResolvePath(SweepState.viewedPath + name, dos::NameUse::kExisting, resolved) == dos::kSuccess &&
        resolved.Exists())
      command.hostNames[name] = resolved.Entry().hostName;
  }
  return command;
}

void MakeOutside(const pc::ScriptedDisk& disk) {
  disk.MakeFile("outside/secret.txt", "secret");
  disk.MakeFile("outside/precious.txt", "precious");
  disk.MakeFile("outside/BIG.BIN", "not the sandbox's");
  disk.MakeFile("outside/dir/README.TXT", "keep");
  disk.MakeDirectory("outside/empty");
}

const pc::ScriptedDisk& Disk() { return fuzz::FuzzDisk(&MakeOutside); }

void CheckTagTotals() {
  int64_t bytes = 0, kilobytes = 0;
  for (int i = 0; i < FileTable.count; ++i) {
    const DirEntry& entry = *FileTable.entries[i];
    if (entry.mark != kTagged) continue;
    bytes += entry.size;
    kilobytes += entry.sizeK;
  }
  fuzz::Check(SweepState.taggedBytes == bytes, "taggedBytes is the sum over the tagged entries");
  fuzz::Check(SweepState.taggedK == kilobytes, "taggedK is the sum over the tagged entries");
}

bool AtCommandPrompt(const std::string& out) {
  constexpr std::string_view kPromptEnd = "]\b\b";
  return out.size() >= kPromptEnd.size() && out.compare(out.size() - kPromptEnd.size(), kPromptEnd.size(), kPromptEnd) == 0;
}

void RunFenox(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv{"FENOX"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  try {
    FenoxMain(static_cast<int>(argv.size()), argv.data());
  } catch (const pc::ProgramEnded&) {
    return;  // X, ctrl/C or a refused spec: the table is released
  } catch (const pc::ScriptExhausted&) {
  }
  CheckTagTotals();
  fuzz::Check(FileTable.count >= 0 && FileTable.count <= MaxFiles, "the table holds at most 384 entries");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const uint8_t options = input.Byte();
  const pc::ScriptedDisk& disk = Disk();
  const fuzz::HostTreeState& outside = fuzz::OutsideAtStart(disk);
  MakeSandbox(disk);

  pc::ScriptedMachine machine(pc::ScriptedOptions{.stdinIsTerminal = (options & 0x10) == 0});
  fuzz::WatchedKeys keys(machine);
  fuzz::InstallKeys(machine, keys);
  if ((options & 0x08) != 0) machine.files.LimitDiskSpace(kNearlyFullDisk);
  machine.files.RefuseNewFilesIn(disk.HostPath("box/closed"));
  disk.StartDos(kDrives, "box");
  // The disk as the last command left it; read again only after a command that changed it.
  std::optional<DiskView> view;
  std::optional<Command> command;
  auto endCommand = [&] {
    std::map<std::string, EntryState> now = HostStates(disk);
    if (view && now == view->host) return;
    if (command && view) CheckCommand(*command, *view, now);
    view = ViewOf(std::move(now));
  };
  // FENOX reads each command's key at its prompt: a command ends where the next one's key is read.
  dos::ObserveConsoleInput(dos::ConsoleInputObserver{
      [&](uint8_t code) {
        if (AtCommandPrompt(machine.stdoutBytes)) {
          CheckTagTotals();
          endCommand();
          command = StartCommand(machine.stdoutBytes);
        }
        if (command) command->keys.push_back(static_cast<char>(code));
      },
      [&](std::string_view line) {
        if (command) command->lines.emplace_back(line);
      }});
  fuzz::TypeKeys(machine, input.Rest(), kMostKeys, fuzz::Typing::kWhenAsked);
  RunFenox(kCommandLines[options % kCommandLines.size()]);
  dos::ObserveConsoleInput({});
  if (command) endCommand();

  fuzz::Check(disk.Names() == std::vector<std::string>{"box", "outside"}, "nothing is made beside the sandbox");
  fuzz::Check(fuzz::StateOfTree(disk.HostPath("outside")) == outside, "nothing outside the sandbox changes");
  return 0;
}
