// Any screen file, loaded and then drawn, searched for overlaps and erased entry by entry,
// writes nothing outside the visible page of the video buffer nor outside DesignTable
// (AddressSanitizer guards the table), whatever its records hold.
//
// Input: one byte of options, then the file. Option bit 0 set: the file as it stands; clear:
// the bytes are shaped into a file the reader accepts (a whole number of records, the marker in
// the header), so that most runs reach the drawing. Bit 1: a monochrome display.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "designer/canvas/canvas.h"
#include "designer/design/design_table.h"
#include "designer/menu/loxtrim_main.h"
#include "fuzz/fuzz_support.h"
#include "platform/pc/video.h"
#include "platform/testing/scripted_disk.h"
#include "platform/testing/scripted_machine.h"
#include "tests/page_guard.h"
#include "toolkit/windows.h"

namespace {

constexpr char kFileName[] = "FUZZ.DAT";
constexpr std::size_t kMarkerOffset = 9;

pc::ScriptedDisk& Disk() {
  static pc::ScriptedDisk disk;
  return disk;
}

// A whole number of records, at least the header, with the marker in the header.
std::string Shaped(std::string_view bytes) {
  std::string file(bytes.substr(0, bytes.size() - bytes.size() % kDesignRecBytes));
  if (file.size() < static_cast<std::size_t>(kDesignRecBytes)) file.resize(kDesignRecBytes, '\0');
  file[0] = 'B';
  file[kMarkerOffset] = static_cast<char>(kScreenFileMarker.size());
  file.replace(kMarkerOffset + 1, kScreenFileMarker.size(), kScreenFileMarker);
  return file;
}

int LastEntry() { return std::min<int>(EntryCount, MaxEntries); }

void CheckTableShape() {
  fuzz::Check(EntryCount >= 1 && EntryCount <= MaxEntries, "EntryCount stays within 1..300");
}

void SearchFrom(OverlapMode mode, uint8_t col, uint8_t row, int16_t length, char type) {
  Placement placement{};
  placement.CurCol = col;
  placement.CurRow = row;
  placement.ObjLen = length;
  placement.ObjType = type;
  FindOverlap(mode, placement);
  if (placement.Found) {
    fuzz::Check(placement.FoundIdx >= 2 && placement.FoundIdx <= LastEntry(), "an overlap names an object entry");
    fuzz::Check(DesignTable[placement.FoundIdx].Typ != 'X', "an overlap is never a deleted entry");
  } else {
    fuzz::Check(placement.FoundIdx == LastEntry() + 1, "no overlap ends past the last entry");
  }
}

// The cells a user can place from, the page's corners and cells off it, and the first and
// last cells of the first objects.
std::vector<std::pair<uint8_t, uint8_t>> PlacementCells() {
  std::vector<std::pair<uint8_t, uint8_t>> cells{{1, 1}, {80, 25}, {40, 12}, {0, 0}, {81, 26}, {255, 255}};
  for (int i = 2; i <= std::min(LastEntry(), 5); ++i) {
    const DesignRec& rec = DesignTable[i];
    cells.emplace_back(static_cast<uint8_t>(rec.Col), static_cast<uint8_t>(rec.Row));
    cells.emplace_back(static_cast<uint8_t>(rec.Col + rec.Len - 1), static_cast<uint8_t>(rec.Row));
  }
  return cells;
}

// The point test from each cell, and the span test with lengths and types of a new object.
void SearchEverywhere() {
  for (const auto& [col, row] : PlacementCells()) {
    SearchFrom(OverlapMode::PointTest, col, row, 1, 'T');
    for (int16_t length : {int16_t{1}, int16_t{80}, int16_t{-3}})
      for (char type : {'T', 'V'}) SearchFrom(OverlapMode::SpanTest, col, row, length, type);
  }
}

void EraseEverything() {
  for (int16_t index : {int16_t{-1}, int16_t{0}, int16_t{1}, int16_t{301}, int16_t{32767}}) EraseObject(index);
  const int last = LastEntry();
  for (int i = 2; i <= last; ++i) {
    EraseObject(static_cast<int16_t>(i));
    fuzz::Check(DesignTable[i].Typ == 'X', "an erased entry is deleted");
  }
  EraseObject(static_cast<int16_t>(last + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const uint8_t options = input.Byte();
  const bool asItStands = (options & 1) != 0;
  const bool monochrome = (options & 2) != 0;
  const std::string file = asItStands ? std::string(input.Rest()) : Shaped(input.Rest());

  pc::ScriptedMachine machine(pc::ScriptedOptions{.monochrome = monochrome});
  ToolkitInit();
  DesignerInit();
  Disk().MakeFile(kFileName, file);
  Disk().StartDos();
  const std::size_t buffer = monochrome ? page_guard::kMonoBuffer : page_guard::kColourBuffer;
  page_guard::FillBeyondThePage(buffer, 0xA5);
  const std::vector<uint8_t> beyond = page_guard::BeyondThePage(buffer);

  const ScreenFileOutcome outcome = ReadScreenFile(kFileName);
  CheckTableShape();
  if (outcome != ScreenFileOutcome::kLoaded) fuzz::Check(EntryCount == 1, "a refused file leaves no objects");
  RedrawDesign();
  SearchEverywhere();
  EraseEverything();
  RedrawDesign();
  CheckTableShape();
  fuzz::Check(page_guard::BeyondThePage(buffer) == beyond, "nothing is written past the visible page");
  return 0;
}
