/*
 * Emulates the PC's text video buffer, BIOS data area and mode-control port in one shared state.
 * Poke, Peek and the block copies reach memory through Mapped, while OutPort switches the picture
 * on or off and tells an observer. FlushScreen hands out the queued standard output, then gives
 * the display what CurrentScreen gathers from that state.
 */
#include "platform/pc/video.h"

#include <array>
#include <utility>

#include "platform/pc/internal/emulated_state.h"
#include "platform/pc/internal/port_observer.h"
#include "platform/pc/machine.h"
#include "platform/pc/standard_output.h"

namespace pc {
namespace {

constexpr std::size_t kColourBufferBytes = 16 * 1024;
constexpr std::size_t kMonoBufferBytes = 4 * 1024;
constexpr uint32_t kBiosDataBytes = 256;

struct VideoState {
  // Sized for the larger adapter; `size` and `base` decide how much of it is mapped, and where.
  std::array<uint8_t, kColourBufferBytes> buffer{};
  std::size_t size = kColourBufferBytes;
  uint32_t base = uint32_t{kColourSegment} << 4;
  std::array<uint8_t, kBiosDataBytes> biosData{};
  int cursorColumn = 1;
  int cursorRow = 1;
  bool pictureOn = true;
  bool monochrome = false;
};

VideoState video;

// Different pairs can name the same byte: B800h:0010h and B801h:0000h both give B8010h.
uint32_t Linear(FarPtr at) { return (uint32_t{at.segment} << 4) + at.offset; }

uint8_t* Mapped(FarPtr at) {
  uint32_t linear = Linear(at);
  if (linear >= video.base && linear - video.base < video.size) return &video.buffer[linear - video.base];
  uint32_t bios = uint32_t{kBiosDataSegment} << 4;
  if (linear >= bios && linear - bios < kBiosDataBytes) return &video.biosData[linear - bios];
  return nullptr;
}

}  // namespace

void ResetVideo(bool monochrome) {
  // Replacing the whole state returns the cursor and the BIOS bytes to their defaults. The port
  // observer is kept elsewhere and survives.
  video = VideoState{};
  video.monochrome = monochrome;
  video.size = monochrome ? kMonoBufferBytes : kColourBufferBytes;
  video.base = uint32_t{monochrome ? kMonoSegment : kColourSegment} << 4;
  // A blank page in light grey on black, as the BIOS leaves it after a mode set.
  for (std::size_t i = 0; i < video.size; i += 2) {
    video.buffer[i] = ' ';
    video.buffer[i + 1] = 0x07;
  }
  // The mode-control value the BIOS sets for 80 x 25 text: video on.
  video.biosData[kCrtModeControlOffset] = monochrome ? 0x29 : 0x29;
  video.biosData[0x10] = monochrome ? 0x30 : 0x20;  // equipment list, low byte
  video.biosData[0x49] = monochrome ? 7 : 3;        // current video mode
  video.biosData[0x4A] = kScreenColumns;
  video.biosData[0x60] = monochrome ? 13 : 7;       // cursor end line
  video.biosData[0x61] = monochrome ? 12 : 6;       // cursor start line
}

void Poke(FarPtr at, uint8_t value) {
  if (uint8_t* cell = Mapped(at)) *cell = value;
}

uint8_t Peek(FarPtr at) {
  const uint8_t* cell = Mapped(at);
  return cell != nullptr ? *cell : 0xFF;
}

void CopyToMemory(FarPtr to, const void* from, std::size_t count) {
  const auto* bytes = static_cast<const uint8_t*>(from);
  // The offset wraps within the segment: four bytes copied to offset FFFEh land at FFFEh, FFFFh, 0
  // and 1. Each byte is mapped on its own, so a copy may be partly dropped.
  for (std::size_t i = 0; i < count; ++i) Poke(to + static_cast<uint32_t>(i), bytes[i]);
}

void CopyFromMemory(void* to, FarPtr from, std::size_t count) {
  auto* bytes = static_cast<uint8_t*>(to);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = Peek(from + static_cast<uint32_t>(i));
}

void OutPort(uint16_t port, uint8_t value) {
  uint16_t modePort = video.monochrome ? kMonoModePort : kColourModePort;
  // Only the installed adapter's port counts. A value of 0x29 has the enable bit set and shows the
  // picture; 0x21 blanks it, leaving the buffer untouched.
  if (port == modePort) video.pictureOn = (value & kVideoEnableBit) != 0;
  if (PortWriteObserver()) PortWriteObserver()(port, value);
}

std::function<void(uint16_t port, uint8_t value)>& PortWriteObserver() {
  // Returned by reference, so a caller installs an observer by assigning to the result; while it
  // is empty, OutPort calls nothing.
  static std::function<void(uint16_t port, uint8_t value)> observer;
  return observer;
}

ScreenState CurrentScreen() {
  ScreenState screen;
  // Points into the live buffer, so later writes show through it, while the other fields are
  // copies.
  screen.page = video.buffer.data();
  screen.cursorColumn = video.cursorColumn;
  screen.cursorRow = video.cursorRow;
  // The cursor's shape is read from the BIOS bytes, so a Poke to them changes it at the next
  // flush.
  screen.cursorStart = video.biosData[0x61];
  screen.cursorEnd = video.biosData[0x60];
  screen.cursorVisible = screen.cursorStart < 0x10;
  screen.pictureOn = video.pictureOn;
  screen.monochrome = video.monochrome;
  return screen;
}

void FlushScreen() {
  // The result is not used: the display is still flushed after standard output has lost a write.
  FlushStandardOutput();
  if (Display* display = CurrentMachine().display) display->Flush(CurrentScreen());
}

void SetHardwareCursor(int column, int row) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  video.cursorColumn = column;
  video.cursorRow = row;
  // The BIOS area counts from 0: column 80, row 25 is stored as 79 and 24.
  video.biosData[0x50] = static_cast<uint8_t>(column - 1);
  video.biosData[0x51] = static_cast<uint8_t>(row - 1);
}

}  // namespace pc
