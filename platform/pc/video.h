// The PC's memory as the programs reach it: the video buffer of the display adapter and the
// BIOS data area, addressed by segment and offset, and the I/O ports of the adapter.
//
// The colour adapter's 16 KB buffer lies at B800h:0000h, the monochrome adapter's 4 KB at
// B000h:0000h; only the installed adapter's buffer exists. The visible page is the buffer's
// first 4000 bytes: cell (c, r) at offset (r - 1) * 160 + (c - 1) * 2, character then
// attribute. A write to an address that is not mapped lands nowhere; a read there gives 0xFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace pc {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr std::size_t kPageBytes = kScreenColumns * kScreenRows * 2;

constexpr uint16_t kMonoSegment = 0xB000;
constexpr uint16_t kColourSegment = 0xB800;
constexpr uint16_t kBiosDataSegment = 0x0040;
constexpr uint16_t kCrtModeControlOffset = 0x0065;  // 0040h:0065h, last value sent to the port
constexpr uint16_t kMonoModePort = 0x3B8;
constexpr uint16_t kColourModePort = 0x3D8;
constexpr uint8_t kVideoEnableBit = 0x08;

struct FarPtr {
  uint16_t segment = 0;
  uint16_t offset = 0;
  // Pointer arithmetic within the segment, as a 16-bit offset wraps.
  FarPtr operator+(uint32_t n) const {
    return FarPtr{segment, static_cast<uint16_t>(offset + n)};
  }
};

void Poke(FarPtr at, uint8_t value);
uint8_t Peek(FarPtr at);
// Block copies between host memory and the PC's memory, byte by byte through Poke and Peek.
void CopyToMemory(FarPtr to, const void* from, std::size_t count);
void CopyFromMemory(void* to, FarPtr from, std::size_t count);

void OutPort(uint16_t port, uint8_t value);

// What the display shows at a flush.
struct ScreenState {
  const uint8_t* page = nullptr;  // kPageBytes: the visible page
  int cursorColumn = 1;           // hardware cursor, screen coordinates 1..80
  int cursorRow = 1;              // 1..25
  bool cursorVisible = true;      // false when the cursor's start line is 0x10 or above
  uint8_t cursorStart = 6;        // scan lines of the cursor shape, as int 10h function 01h set them
  uint8_t cursorEnd = 7;
  bool pictureOn = true;          // bit 3 of the last value written to the mode-control port
  bool monochrome = false;
};

// The current state, for the display and for tests.
ScreenState CurrentScreen();

// Shows what the program made: standard output's block goes to the host (standard_output.h)
// and the installed display shows the current state. The backends call it when the program
// waits; program code never needs to.
void FlushScreen();

// Sets the hardware cursor (the console layer keeps it where its cursor is).
void SetHardwareCursor(int column, int row);

}  // namespace pc
