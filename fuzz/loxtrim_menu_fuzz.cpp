// Loxtrim from its start through any keys: menu, dialogs, canvas, store dialog, generator and
// launches, over a sandbox that drive C: maps. It never crashes, writes nothing past the visible
// page, keeps EntryCount within the table, and touches no file outside the sandbox. Runs end at
// Q, or when the keys run out.
//
// Input: a byte of options (bit 0 a monochrome display, bit 1 a nearly full disk), then the
// keys, typed ahead (fuzz_support.h).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "designer/design/design_table.h"
#include "designer/menu/loxtrim_main.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/host_tree.h"
#include "platform/pc/heap.h"
#include "platform/pc/video.h"
#include "platform/testing/scripted_disk.h"
#include "platform/testing/scripted_machine.h"
#include "tests/page_guard.h"
#include "toolkit/windows.h"

namespace {

constexpr std::size_t kMostKeys = 200;
constexpr uint64_t kNearlyFullDisk = 400;

void AppendInt16(std::string& bytes, int value) {
  bytes.push_back(static_cast<char>(value & 0xFF));
  bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}

std::string Record(char typ, int row, int col, int atr, int len, const std::string& txt) {
  std::string bytes(1, typ);
  AppendInt16(bytes, row);
  AppendInt16(bytes, col);
  AppendInt16(bytes, atr);
  AppendInt16(bytes, len);
  bytes.push_back(static_cast<char>(txt.size()));
  bytes += txt;
  bytes.resize(kDesignRecBytes, '\0');
  return bytes;
}

// The header of a screen window from (left, top) to (right, bottom).
std::string Header(int left, int right, int background, int bottom, int top) {
  return Record('B', left, right, background, (top & 0xFF) << 8 | (bottom & 0xFF), std::string(kScreenFileMarker));
}

void MakeSandbox(const pc::ScriptedDisk& disk) {
  std::error_code ignored;
  std::filesystem::remove_all(disk.HostPath("box"), ignored);
  disk.MakeFile("box/SCREEN.DAT", Header(5, 70, 1, 20, 3) + Record('T', 4, 6, 0x1F, 5, "Name:") +
                                      Record('F', 4, 12, 0x4E, 10, "") + Record('V', 5, 69, 0x8F, 3, "abc"));
  disk.MakeFile("box/WILD.DAT", Header(-3, 200, 9, 90, 0) + Record('T', 25, 78, 0x1F, 200, "far") +
                                    Record('V', 24, 80, 0x70, 3, "xyz") + Record('Q', 1, 1, 7, 9, "other"));
  disk.MakeFile("box/SCREEN.INC", "old include");
  disk.MakeDirectory("box/sub");
}

void MakeOutside(const pc::ScriptedDisk& disk) {
  disk.MakeFile("outside/SCREEN.DAT", "not the sandbox's");
  disk.MakeFile("outside/dir/SCREEN.INC", "keep");
}

const pc::ScriptedDisk& Disk() { return fuzz::FuzzDisk(&MakeOutside); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const uint8_t options = input.Byte();
  const bool monochrome = (options & 1) != 0;
  const pc::ScriptedDisk& disk = Disk();
  const fuzz::HostTreeState& outside = fuzz::OutsideAtStart(disk);
  MakeSandbox(disk);

  pc::ScriptedMachine machine(pc::ScriptedOptions{.monochrome = monochrome});
  fuzz::WatchedKeys keys(machine);
  fuzz::InstallKeys(machine, keys, monochrome);
  if ((options & 2) != 0) machine.files.LimitDiskSpace(kNearlyFullDisk);
  disk.StartDos("C=box", "box");
  pc::ResetHeap(32768);
  ToolkitInit();
  const std::size_t buffer = monochrome ? page_guard::kMonoBuffer : page_guard::kColourBuffer;
  page_guard::FillBeyondThePage(buffer, 0x5A);
  const std::vector<uint8_t> beyond = page_guard::BeyondThePage(buffer);
  keys.beforeRead = [] {
    fuzz::Check(EntryCount >= 1 && EntryCount <= MaxEntries, "EntryCount stays within 1..300");
  };
  fuzz::TypeKeys(machine, input.Rest(), kMostKeys);
  try {
    LoxtrimMain();
  } catch (const pc::ScriptExhausted&) {
  } catch (const pc::ProgramEnded&) {
  }
  keys.beforeRead = nullptr;

  fuzz::Check(page_guard::BeyondThePage(buffer) == beyond, "nothing is written past the visible page");
  fuzz::Check(disk.Names() == std::vector<std::string>{"box", "outside"}, "nothing is made beside the sandbox");
  fuzz::Check(fuzz::StateOfTree(disk.HostPath("outside")) == outside, "nothing outside the sandbox changes");
  return 0;
}
