// FENOX from its command line through any keys, over a sandbox that its drives map: it never
// crashes, touches no file outside the sandbox (a sibling tree keeps its names, contents,
// permissions and times), and whenever it waits for a command the tag totals are the sums over
// the entries marked '*'. Runs end at X, or when the keys run out.
//
// Input: a byte of options (bits 0-2 the command line, bit 3 a nearly full disk, bit 4 keys
// from a pipe rather than a terminal), then the keys, each typed when FENOX asks unless marked as
// pressed while it works (fuzz_support.h).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/host_tree.h"
#include "platform/scripted_disk.h"
#include "platform/scripted_machine.h"
#include "sweep/file_table.h"
#include "sweep/startup.h"
#include "sweep/sweep_state.h"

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
// file, directories with and without files.
void MakeSandbox(const pc::ScriptedDisk& disk) {
  std::error_code ignored;
  fs::remove_all(disk.HostPath("box"), ignored);
  disk.MakeFile("box/readme.txt", std::string(3000, 'r') + "\r\nend\x1a" + "after");
  disk.MakeFile("box/notes.txt", "notes\r\n");
  disk.MakeFile("box/big.bin", std::string(25000, '\x90'));
  disk.MakeFile("box/Long Name.text", "long");
  disk.MakeReadOnlyFile("box/locked.dat", "locked");
  disk.MakeFile("box/sub/main.c", "int main;\n");
  disk.MakeFile("box/sub/deep/x.dat", "x");
  disk.MakeDirectory("box/floppy");
  disk.MakeDirectory("box/empty");
}

void MakeOutside(const pc::ScriptedDisk& disk) {
  disk.MakeFile("outside/secret.txt", "secret");
  disk.MakeFile("outside/BIG.BIN", "not the sandbox's");
  disk.MakeFile("outside/dir/README.TXT", "keep");
  disk.MakeDirectory("outside/empty");
}

const pc::ScriptedDisk& Disk() { return fuzz::FuzzDisk(&MakeOutside); }

void CheckTagTotals() {
  int32_t bytes = 0, kilobytes = 0;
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
  disk.StartDos(kDrives, "box");
  keys.beforeRead = [&machine] {
    if (AtCommandPrompt(machine.stdoutBytes)) CheckTagTotals();
  };
  fuzz::TypeKeys(machine, input.Rest(), kMostKeys, fuzz::Typing::kWhenAsked);
  RunFenox(kCommandLines[options % kCommandLines.size()]);
  keys.beforeRead = nullptr;

  fuzz::Check(disk.Names() == std::vector<std::string>{"box", "outside"}, "nothing is made beside the sandbox");
  fuzz::Check(fuzz::StateOfTree(disk.HostPath("outside")) == outside, "nothing outside the sandbox changes");
  return 0;
}
